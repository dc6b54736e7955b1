#include "TekiShot.h"

#include <algorithm>

#include "analysis/ParaCache.h"
#include "records/Book.h"

namespace analysis {

namespace {

[[noreturn]] void RefuseShot() { throw ERecognitionError(TooSmallShotMessage()); }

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

void CheckTekiShot(const TTekiImages& images) {
  const rtl::TBitmap& shot = images.Picture();
  const qint32 W = images.ControlWidth();
  if (shot.Empty() || shot.Height() < kMinMeasureHeight || W < kMinMeasureWidth) RefuseShot();
  rtl::TBitmap probe(shot);  // shares the pixels; the dry run marks nothing
  const TStripEdges edges = ScanStripEdges(probe, W, false);
  // Narrower than both scans, the fallback edges cross: too small, as before.
  if (edges.Hits == 0 && W > 2 * kMinMeasureWidth + 2) throw ENoIconRowError(NoIconRowMessage());
  const qint32 d = edges.Width();
  if (d <= 0) RefuseShot();
  const QSize size = WithinTekiBand(d)
                         ? QSize(shot.Width(), shot.Height())
                         : ScaledSize(images.PastedCopy(), double(kTekiStripWidth) / d);
  if (size.width() < kMinRecognitionWidth || size.height() < kMinRecognitionHeight) RefuseShot();
}

void AdjustTekiShot(TTekiImages& images) {
  const qint32 d = ScanStripEdges(images.EditPicture(), images.ControlWidth(), true).Width();
  if (WithinTekiBand(d)) return;
  images.Redraw(double(kTekiStripWidth) / d);
}

void PrepareTekiShot(TTekiImages& images) {
  CheckTekiShot(images);
  AdjustTekiShot(images);
  images.Adjusted();
}

TFormationMatch RecognizeTekiShot(TTekiImages& images, std::span<const TParaCandidate> candidates,
                                  const TIconSink& onIcon) {
  PrepareTekiShot(images);
  return RecognizeFormation(images.EditPicture(), candidates, onIcon);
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
