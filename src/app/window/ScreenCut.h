#pragma once
// Whole screenshots of a phone or a desktop hold the row of five icons
// somewhere inside them: the player marks it once, and the rectangle is
// remembered per picture size in the settings file.
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>

namespace app {

// Smallest rectangle a cut may have: the recognition reads at least this much.
inline constexpr int kMinCutWidth = 60;
inline constexpr int kMinCutHeight = 20;

// True for a picture far larger than a formation strip: taller than three
// strips and less than two and a half times as wide as it is tall.
bool NeedsCut(QSize picture);

// Whose screenshot is cut: the opponent's, or the player's own attack
// formation, whose screen may show the icons elsewhere.
enum class TCutSide { Teki, Mikata };

// The settings file's section and the key of a picture size ("1170x2532",
// "Mikata_1170x2532").
QString CutSection();
QString CutKey(QSize picture, TCutSide side = TCutSide::Teki);
// "x,y,width,height".
QString CutText(const QRect& cut);
// The rectangle of that text when it lies within the picture and is not too
// small; nothing otherwise.
std::optional<QRect> ParseCut(const QString& text, QSize picture);

// The cut remembered in the settings file iniFile for pictures of that size.
std::optional<QRect> RememberedCut(const QString& iniFile, QSize picture,
                                   TCutSide side = TCutSide::Teki);
// Raises rtl::EIniFileError when the file cannot be written.
void RememberCut(const QString& iniFile, QSize picture, const QRect& cut,
                 TCutSide side = TCutSide::Teki);
void ForgetCut(const QString& iniFile, QSize picture, TCutSide side = TCutSide::Teki);

// What a picture brought in shows: its Cut, or the whole picture; Remember
// when the player has just chosen that cut.
struct TCutIntake {
  std::optional<QRect> Cut;
  bool Remember = false;
};

// What the window's label near the opponent screenshot says about a cut, and
// its tool tip.
QString CutLabelText(QSize picture);
QString CutToolTip(const QRect& cut);

}  // namespace app
