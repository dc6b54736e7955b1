#pragma once
// The opponent screenshot from paste to names: the refusal of a screenshot the
// scans cannot read, the automatic size adjustment that brings its icon strip to
// the working width, and the recognition. The window runs these on its image
// controls, the command line on pictures in memory.
#include <QString>
#include <span>
#include <vector>

#include "analysis/GazouPara.h"
#include "analysis/Recognition.h"
#include "rtl/bitmap.h"

namespace records {
class TBook;
}

namespace analysis {

// Where the opponent screenshot lives: the working image at its current scale,
// which the scans mark; the width of the control that shows it (the scans use
// the control's width, not the picture's); and the hidden copy as pasted, from
// which every redraw starts.
class TTekiImages {
 public:
  virtual ~TTekiImages() = default;
  virtual const rtl::TBitmap& Picture() const = 0;
  virtual rtl::TBitmap& EditPicture() = 0;
  virtual qint32 ControlWidth() const = 0;
  virtual const rtl::TBitmap& PastedCopy() const = 0;
  // Empties the working image, then redraws it from the copy scaled by LRate
  // (ScaledPicture) and gives its control the new size.
  virtual void Redraw(double LRate) = 0;
  // Runs between the size adjustment and the recognition.
  virtual void Adjusted() {}
};

// The screenshot in memory as a paste leaves it: the working image and the copy
// are the same picture, and the control is as wide as the picture.
class TTekiShot final : public TTekiImages {
 public:
  explicit TTekiShot(const rtl::TBitmap& pasted)
      : FWorking(pasted), FPasted(pasted), FControlWidth(pasted.Width()) {}
  const rtl::TBitmap& Picture() const override { return FWorking; }
  rtl::TBitmap& EditPicture() override { return FWorking; }
  qint32 ControlWidth() const override { return FControlWidth; }
  const rtl::TBitmap& PastedCopy() const override { return FPasted; }
  void Redraw(double LRate) override;

 private:
  rtl::TBitmap FWorking;
  rtl::TBitmap FPasted;
  qint32 FControlWidth;
};

// A redraw: the source's width and height times LRate, truncated (the range
// error when not finite or too large), and a white picture of that size with the
// whole source stretched into it. A size that would need an enormous picture is
// refused with ERecognitionError.
struct TScaledPicture {
  qint32 LWidth = 0;
  qint32 LHeight = 0;
  rtl::TBitmap Picture;
};
TScaledPicture ScaledPicture(const rtl::TBitmap& source, double LRate);
// The size of that redraw, with the same refusals.
QSize ScaledSize(const rtl::TBitmap& source, double LRate);
QString EnormousScaleMessage();

// A picture large enough to measure in which the size adjustment's scans find
// no dark pixel at all: the icon row is not where a formation strip has it.
class ENoIconRowError : public ERecognitionError {
 public:
  using ERecognitionError::ERecognitionError;
};
QString NoIconRowMessage();

// False for a picture large enough to measure in which the edge scans find no
// dark pixel: its top rows hold no icon row (a cut remembered for a screen of
// another layout). Pictures too small to tell count as showing one.
bool ShowsIconRow(const rtl::TBitmap& picture);

// Refuses with ERecognitionError, before anything is marked or redrawn, a
// screenshot that the size adjustment cannot measure or that would leave the
// working image too small for the edge scans (TooSmallShotMessage), or whose
// adjustment would need an enormous picture (EnormousScaleMessage); with
// ENoIconRowError one wider than both scans in which they find nothing.
void CheckTekiShot(const TTekiImages& images);
// Measures the icon strip of the working image (marking what the scans find)
// and, unless the width lies in the band, redraws it at kTekiStripWidth / d.
void AdjustTekiShot(TTekiImages& images);
// The refusal check, the size adjustment, then Adjusted().
void PrepareTekiShot(TTekiImages& images);
// PrepareTekiShot, then the recognition of the working image.
TFormationMatch RecognizeTekiShot(TTekiImages& images, std::span<const TParaCandidate> candidates,
                                  const TIconSink& onIcon = {});

// What a formation slot shows for a match: the name when accepted, else "未登録".
QString SlotCaption(const TParaMatch& match);
// Name and parameter text of every character record, in book order.
std::vector<TParaCandidate> CharaCandidates(const records::TBook* book);

}  // namespace analysis
