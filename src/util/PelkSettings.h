#pragma once
// Settings functions of PelkUnit: one integer, or a control's position or size,
// in the private profile file FileName + ".ini". Every call opens and closes the
// file by itself.
#include <QSize>
#include <QString>
#include <functional>

namespace util {

// What the position and size functions need of a control: its edges and size.
class TControlBounds {
 public:
  virtual ~TControlBounds() = default;
  virtual int Left() const = 0;
  virtual int Top() const = 0;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual void SetLeft(int value) = 0;
  virtual void SetTop(int value) = 0;
  virtual void SetWidth(int value) = 0;
  virtual void SetHeight(int value) = 0;
};

// The settings file of a base path: FileName + ".ini", or the file of that
// name in another letter case where one exists.
QString IniFileName(const QString& FileName);

// Raises rtl::EIniFileError when the file cannot be written.
void WriteIniInteger(const QString& FileName, const QString& Section, const QString& Ident,
                     qint32 Value);
// Default when the file, section or key is absent or the text is not an integer.
qint32 ReadIniInteger(const QString& FileName, const QString& Section, const QString& Ident,
                      qint32 Default);
// The value text as ReadIniInteger converts it: "0x" + more becomes "$" + the rest.
qint32 IniTextToInt(const QString& text, qint32 Default);

void WriteIniPosition(const QString& FileName, const QString& Section, const QString& CtrlName,
                      const TControlBounds& Ctrl);
// A left edge beyond the primary screen's width (a top edge beyond its height)
// is taken modulo that width (height).
void ReadIniPosition(const QString& FileName, const QString& Section, const QString& CtrlName,
                     TControlBounds& Ctrl);
void WriteIniSize(const QString& FileName, const QString& Section, const QString& CtrlName,
                  const TControlBounds& Ctrl);
void ReadIniSize(const QString& FileName, const QString& Section, const QString& CtrlName,
                 TControlBounds& Ctrl);

// The primary screen's size in pixels (0 x 0 without a screen). Tests replace
// the source; an empty function restores the real screen. Returns the previous one.
using ScreenSizeSource = std::function<QSize()>;
ScreenSizeSource SetScreenSizeSource(ScreenSizeSource source);
QSize PrimaryScreenSize();

}  // namespace util
