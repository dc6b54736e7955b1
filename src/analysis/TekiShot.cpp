#include "TekiShot.h"

#include <algorithm>

#include "records/Book.h"

namespace analysis {

namespace {

constexpr qint64 kMaxScaledPixels = 64LL * 1024 * 1024;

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

TScaledPicture ScaledPicture(const rtl::TBitmap& source, double LRate) {
  TScaledPicture scaled;
  scaled.LWidth = ScaledExtent(source.Width(), LRate);
  scaled.LHeight = ScaledExtent(source.Height(), LRate);
  // A strip measured a few pixels wide asks for an enormous picture: refuse it
  // instead of running out of memory.
  if (qint64(scaled.LWidth) * scaled.LHeight > kMaxScaledPixels)
    throw ERecognitionError(EnormousScaleMessage());
  scaled.Picture = rtl::TBitmap(scaled.LWidth, scaled.LHeight, Qt::white);
  scaled.Picture.StretchDraw(QRect(0, 0, scaled.LWidth, scaled.LHeight), source);
  return scaled;
}

void CheckTekiShot(const TTekiImages& images) {
  const rtl::TBitmap& shot = images.Picture();
  const qint32 W = images.ControlWidth();
  if (shot.Empty() || shot.Height() < kMinMeasureHeight || W < kMinMeasureWidth) RefuseShot();
  rtl::TBitmap probe(shot);  // shares the pixels; the dry run marks nothing
  const qint32 d = ScanStripEdges(probe, W, false).Width();
  if (d <= 0) RefuseShot();
  qint32 width = shot.Width();
  qint32 height = shot.Height();
  if (!WithinTekiBand(d)) {
    const double LRate = double(kTekiStripWidth) / d;
    const rtl::TBitmap& pasted = images.PastedCopy();
    width = ScaledExtent(pasted.Width(), LRate);
    height = ScaledExtent(pasted.Height(), LRate);
  }
  if (width < kMinRecognitionWidth || height < kMinRecognitionHeight) RefuseShot();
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
  if (!book || !book->Items()) return candidates;
  const records::TKSNode* items = book->Items();
  candidates.reserve(items->Count());
  for (int i = 0; i < items->Count(); ++i) {
    const auto* record = dynamic_cast<const records::TDataItem*>(items->GetItem(i));
    if (!record) continue;
    candidates.push_back({record->GetStringByName(QStringLiteral("CharaName")),
                          record->GetStringByName(QStringLiteral("GazouPara"))});
  }
  return candidates;
}

}  // namespace analysis
