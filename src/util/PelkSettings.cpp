/*
 * Stores integers and control bounds in a per-base-path profile file and reads them back. Each
 * read or write resolves the file name again through IniFileName and works through the rtl profile
 * calls. Positions read back are wrapped onto the primary screen. The screen size comes from a
 * replaceable function held in one static slot that all calls share.
 */
#include "PelkSettings.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

#include "rtl/files.h"
#include "rtl/inifile.h"
#include "rtl/intconv.h"

namespace util {

namespace {

// A function-local static, so the replaceable source is built on first use and shared by every
// call in the program.
ScreenSizeSource& ScreenSource() {
  static ScreenSizeSource source;
  return source;
}

// Brings an edge beyond the screen back onto it; a screen of no size leaves it.
int Wrapped(int value, int screenExtent) {
  // For example, a left edge of 2000 on a screen 1920 wide becomes 80. A value equal to the
  // extent, any negative value, and any value on a zero-size screen are left as they are.
  return (screenExtent > 0 && value > screenExtent) ? value % screenExtent : value;
}

}  // namespace

// The file name is matched without regard to letter case, as the databases' are.
QString IniFileName(const QString& FileName) {
  const QFileInfo base(FileName);
  // The settings file sits in the base path's own folder, so "dir/Game.dat" resolves to
  // "dir/Game.dat.ini" or to that name in another letter case.
  return rtl::ResolveFileName(base.path(), base.fileName() + QStringLiteral(".ini"));
}

ScreenSizeSource SetScreenSizeSource(ScreenSizeSource source) {
  // The old source is moved out before the new one is moved in, so the caller gets back exactly
  // what was installed.
  ScreenSizeSource previous = std::move(ScreenSource());
  ScreenSource() = std::move(source);
  return previous;
}

QSize PrimaryScreenSize() {
  if (ScreenSource()) return ScreenSource()();
  // Without a QGuiApplication the primary screen cannot be asked for, so a bare core application
  // or no application at all yields 0 x 0.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return QSize(0, 0);
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->size() : QSize(0, 0);
}

qint32 IniTextToInt(const QString& text, qint32 Default) {
  QString s = text;
  // The size test leaves a lone "0x" unchanged, and it reaches StrToIntDef as written. For
  // example, "0x1F" is handed on as "$1F".
  if (s.size() > 2 && s[0] == u'0' && (s[1] == u'x' || s[1] == u'X'))
    s = QStringLiteral("$") + s.mid(2);
  return rtl::StrToIntDef(s, Default);
}

void WriteIniInteger(const QString& FileName, const QString& Section, const QString& Ident,
                     qint32 Value) {
  rtl::WriteProfileString(IniFileName(FileName), Section, Ident, QString::number(Value));
}

qint32 ReadIniInteger(const QString& FileName, const QString& Section, const QString& Ident,
                      qint32 Default) {
  const QString text = rtl::ReadProfileString(IniFileName(FileName), Section, Ident);
  // An empty text returns Default at once, whether the key was absent or present with no value.
  if (text.isEmpty()) return Default;
  return IniTextToInt(text, Default);
}

void WriteIniPosition(const QString& FileName, const QString& Section, const QString& CtrlName,
                      const TControlBounds& Ctrl) {
  WriteIniInteger(FileName, Section, CtrlName + QStringLiteral("_left"), Ctrl.Left());
  WriteIniInteger(FileName, Section, CtrlName + QStringLiteral("_top"), Ctrl.Top());
}

void ReadIniPosition(const QString& FileName, const QString& Section, const QString& CtrlName,
                     TControlBounds& Ctrl) {
  // The control's current edges are the defaults, so a missing key keeps the position. Wrapping
  // still applies to it afterwards.
  int dLeft = ReadIniInteger(FileName, Section, CtrlName + QStringLiteral("_left"), Ctrl.Left());
  int dTop = ReadIniInteger(FileName, Section, CtrlName + QStringLiteral("_top"), Ctrl.Top());
  const QSize screen = PrimaryScreenSize();
  dTop = Wrapped(dTop, screen.height());
  dLeft = Wrapped(dLeft, screen.width());
  Ctrl.SetLeft(dLeft);
  Ctrl.SetTop(dTop);
}

void WriteIniSize(const QString& FileName, const QString& Section, const QString& CtrlName,
                  const TControlBounds& Ctrl) {
  WriteIniInteger(FileName, Section, CtrlName + QStringLiteral("_Width"), Ctrl.Width());
  WriteIniInteger(FileName, Section, CtrlName + QStringLiteral("_Height"), Ctrl.Height());
}

void ReadIniSize(const QString& FileName, const QString& Section, const QString& CtrlName,
                 TControlBounds& Ctrl) {
  // No clamp is applied to sizes, unlike positions: stored values are set as read.
  const int dWidth =
      ReadIniInteger(FileName, Section, CtrlName + QStringLiteral("_Width"), Ctrl.Width());
  const int dHeight =
      ReadIniInteger(FileName, Section, CtrlName + QStringLiteral("_Height"), Ctrl.Height());
  Ctrl.SetWidth(dWidth);
  Ctrl.SetHeight(dHeight);
}

}  // namespace util
