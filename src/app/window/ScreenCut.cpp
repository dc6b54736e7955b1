/*
 * Decides whether a screenshot needs cutting, and stores cut rectangles in an ini file as
 * "x,y,width,height" keyed by the picture's size and side. A stored cut is read back through
 * ParseCut, which checks it against the picture before use; forgetting writes an empty value.
 */
#include "ScreenCut.h"

#include <QStringList>

#include "rtl/inifile.h"

namespace app {

namespace {

// A formation strip at the working scale is about 345 x 100 pixels, margins
// included; a picture of a few strips side by side is still one to measure.
constexpr int kStripHeight = 100;

}  // namespace

// Example: 400x350 is tall (350 > 300) and not strip shaped (800 < 1750), so it needs a cut;
// 1750x350 is strip shaped (3500 >= 1750), so it needs none.
bool NeedsCut(QSize picture) {
  const bool tall = picture.height() > 3 * kStripHeight;
  const bool stripShaped = 2 * picture.width() >= 5 * picture.height();
  return tall && !stripShaped;
}

QString CutSection() { return QStringLiteral("Cut"); }

QString CutKey(QSize picture, TCutSide side) {
  const QString size = QString::number(picture.width()) + u'x' + QString::number(picture.height());
  // The prefix keeps the two sides' cuts apart when both pictures have the same size.
  return side == TCutSide::Mikata ? QStringLiteral("Mikata_") + size : size;
}

QString CutText(const QRect& cut) {
  return QStringLiteral("%1,%2,%3,%4").arg(cut.x()).arg(cut.y()).arg(cut.width()).arg(cut.height());
}

std::optional<QRect> ParseCut(const QString& text, QSize picture) {
  const QStringList fields = text.split(u',');
  // Anything other than exactly four fields, or a field that is not an integer, gives no cut.
  if (fields.size() != 4) return std::nullopt;
  int values[4];
  for (int i = 0; i < 4; ++i) {
    bool ok = false;
    values[i] = fields[i].trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
  }
  const QRect cut(values[0], values[1], values[2], values[3]);
  // A cut below the minimum size or reaching outside the picture is refused, as if nothing were
  // stored.
  if (cut.width() < kMinCutWidth || cut.height() < kMinCutHeight) return std::nullopt;
  if (!QRect(QPoint(0, 0), picture).contains(cut)) return std::nullopt;
  return cut;
}

std::optional<QRect> RememberedCut(const QString& iniFile, QSize picture, TCutSide side) {
  return ParseCut(rtl::ReadProfileString(iniFile, CutSection(), CutKey(picture, side)), picture);
}

void RememberCut(const QString& iniFile, QSize picture, const QRect& cut, TCutSide side) {
  rtl::WriteProfileString(iniFile, CutSection(), CutKey(picture, side), CutText(cut));
}

void ForgetCut(const QString& iniFile, QSize picture, TCutSide side) {
  // Nothing stored reads as the empty text, and then no write is made.
  if (rtl::ReadProfileString(iniFile, CutSection(), CutKey(picture, side)).isEmpty()) return;
  rtl::WriteProfileString(iniFile, CutSection(), CutKey(picture, side), QString());
}

QString CutLabelText(QSize picture) {
  return QStringLiteral("切り取り済み: %1×%2").arg(picture.width()).arg(picture.height());
}

QString CutToolTip(const QRect& cut) {
  return QStringLiteral(
             "左上 (%1, %2) から幅 %3、高さ %4 を切り取りました。"
             "「切り取り解除」で画像全体に戻します")
      .arg(cut.x())
      .arg(cut.y())
      .arg(cut.width())
      .arg(cut.height());
}

}  // namespace app
