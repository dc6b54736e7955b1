#include "TekiShot.h"

#include <algorithm>

#include "analysis/ParaCache.h"
#include "records/Book.h"

namespace analysis {

namespace {

[[noreturn]] void RefuseShot() { throw ERecognitionError(TooSmallShotMessage()); }
[[noreturn]] void RefuseShortShot() { throw ERecognitionError(ShortShotMessage()); }

// Whether the recognition's edge scans can read the adjusted picture: the left
// edge reads rows 30 to 40, the top edge rows 0 to 50 until more than ten dark
// pixels are counted. Marks only blacken dark pixels, so a dry run decides
// as the marking scans will.
bool EdgeScansRead(const rtl::TBitmap& adjusted) {
  if (adjusted.Height() < kMinMeasureHeight) return false;
  if (adjusted.Height() > 50) return true;
  rtl::TBitmap probe(adjusted);
  try {
    ScanTopEdge(probe, false);
  } catch (const rtl::EInvalidGraphicOperation&) {
    return false;
  }
  return true;
}

}  // namespace

void TTekiShot::Redraw(double LRate) {
  FWorking = rtl::TBitmap();
  TScaledPicture scaled = ScaledPicture(FPasted, LRate);
  FControlWidth = std::max(scaled.LWidth, 0);
  FWorking = std::move(scaled.Picture);
}

QString EnormousScaleMessage() {
  return QStringLiteral("画像の拡大率が大きすぎるため、サイズを変更できません");
}

QString NoIconRowMessage() {
  return QStringLiteral(
      "画像の上端近くにアイコンの列が見つかりません（枠の外側に余白や別の画面があります）");
}

QString ShortShotMessage() {
  return rtl::ScanLineErrorMessage() +
         QStringLiteral(
             "\n相手編成の画像が貼り付けられていないか、高さが足りないため解析できま"
             "せん。5つのアイコンが上下とも欠けずに入った画像を貼り付けてください");
}

QSize ScaledSize(const rtl::TBitmap& source, double LRate) {
  const QSize size(ScaledExtent(source.Width(), LRate), ScaledExtent(source.Height(), LRate));
  // A strip measured a few pixels wide asks for an enormous picture: refuse it
  // instead of running out of memory.
  if (qint64(size.width()) * size.height() > rtl::kMaxPicturePixels)
    throw ERecognitionError(EnormousScaleMessage());
  return size;
}

TScaledPicture ScaledPicture(const rtl::TBitmap& source, double LRate) {
  TScaledPicture scaled;
  const QSize size = ScaledSize(source, LRate);
  scaled.LWidth = size.width();
  scaled.LHeight = size.height();
  scaled.Picture = rtl::TBitmap(scaled.LWidth, scaled.LHeight, Qt::white);
  scaled.Picture.StretchDraw(QRect(0, 0, scaled.LWidth, scaled.LHeight), source);
  return scaled;
}

bool ShowsIconRow(const rtl::TBitmap& picture) {
  if (picture.Height() < kMinMeasureHeight || picture.Width() <= 2 * kMinMeasureWidth + 2)
    return true;
  rtl::TBitmap probe(picture);  // shares the pixels; the dry run marks nothing
  return ScanStripEdges(probe, picture.Width(), false).Hits > 0;
}

bool CheckTekiShot(const TTekiImages& images) {
  const rtl::TBitmap& shot = images.Picture();
  const qint32 W = images.ControlWidth();
  if (shot.Empty() || shot.Height() < kMinMeasureHeight) RefuseShortShot();
  if (W < kMinMeasureWidth) RefuseShot();
  rtl::TBitmap probe(shot);  // shares the pixels; the dry run marks nothing
  const TStripEdges edges = ScanStripEdges(probe, W, false);
  const qint32 d = edges.Width();
  if (d <= 0) RefuseShot();
  if (WithinTekiBand(d)) {
    if (shot.Width() < kMinRecognitionWidth) RefuseShot();
    if (!EdgeScansRead(shot)) RefuseShortShot();
  } else {
    const double LRate = StripRate(kTekiStripWidth, d);
    const QSize size = ScaledSize(images.PastedCopy(), LRate);
    if (size.width() < kMinRecognitionWidth) RefuseShot();
    // Only a short result needs the redraw to tell.
    if (size.height() <= 50 && !EdgeScansRead(ScaledPicture(images.PastedCopy(), LRate).Picture))
      RefuseShortShot();
  }
  return edges.Hits > 0;
}

void AdjustTekiShot(TTekiImages& images) {
  const qint32 d = ScanStripEdges(images.EditPicture(), images.ControlWidth(), true).Width();
  if (WithinTekiBand(d)) return;
  images.Redraw(StripRate(kTekiStripWidth, d));
}

bool PrepareTekiShot(TTekiImages& images) {
  const bool edgesFound = CheckTekiShot(images);
  AdjustTekiShot(images);
  images.Adjusted();
  return edgesFound;
}

TFormationMatch RecognizeTekiShot(TTekiImages& images, std::span<const TParaCandidate> candidates,
                                  const TIconSink& onIcon) {
  const bool edgesFound = PrepareTekiShot(images);
  TFormationMatch formation = RecognizeFormation(images.EditPicture(), candidates, onIcon);
  formation.NoIconRow = formation.NoIconRow || !edgesFound;
  return formation;
}

QString SlotCaption(const TParaMatch& match) {
  return AcceptsCorrel(match.BestCorrel) ? match.BestName : QStringLiteral("未登録");
}

std::vector<TParaCandidate> CharaCandidates(const records::TBook* book) {
  std::vector<TParaCandidate> candidates;
  for (const records::TDataItem* record : CharaRecords(book))
    candidates.push_back({record->GetStringByName(QStringLiteral("CharaName")),
                          record->GetStringByName(QStringLiteral("GazouPara"))});
  return candidates;
}

}  // namespace analysis
