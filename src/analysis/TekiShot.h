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

// Why the names are most likely "未登録" when the scans found no icon row near
// the top: the recognition went on with the fallback edges.
QString NoIconRowMessage();
// A picture too short for the scans: the row-index error where the scans fail,
// then what the player can do.
QString ShortShotMessage();

// False for a picture large enough to measure in which the edge scans find no
// dark pixel: its top rows hold no icon row (a cut remembered for a screen of
// another layout). Pictures too small to tell count as showing one.
bool ShowsIconRow(const rtl::TBitmap& picture);

// Refuses with ERecognitionError, before anything is marked or redrawn, a
// screenshot on which the scans would fail: none or too short (ShortShotMessage,
// where the size adjustment or the edge scans of the adjusted picture would
// reach a missing row), too narrow or measured without width
// (TooSmallShotMessage), or one whose adjustment would need an enormous picture
// (EnormousScaleMessage). Returns false when the size adjustment's scans find no
// dark pixel at all in a picture wider than both: the fallback edges are used.
bool CheckTekiShot(const TTekiImages& images);
// Measures the icon strip of the working image (marking what the scans find)
// and, unless the width lies in the band, redraws it at kTekiStripWidth / d.
void AdjustTekiShot(TTekiImages& images);
// The refusal check, the size adjustment, then Adjusted(); the check's result.
bool PrepareTekiShot(TTekiImages& images);
// PrepareTekiShot, then the recognition of the working image; NoIconRow also
// when the size adjustment found no dark pixel.
TFormationMatch RecognizeTekiShot(TTekiImages& images, std::span<const TParaCandidate> candidates,
                                  const TIconSink& onIcon = {});

// What a formation slot shows for a match: the name when accepted, else "未登録".
QString SlotCaption(const TParaMatch& match);
// Name and parameter text of every character record, in book order.
std::vector<TParaCandidate> CharaCandidates(const records::TBook* book);

}  // namespace analysis
