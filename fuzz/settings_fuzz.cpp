// Feeds arbitrary bytes to the settings file: as the content of the file that the
// window reads its position and size from and writes them back to, and to the
// in-memory rules directly. A written key must read back as written.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "rtl/errors.h"
#include "rtl/inifile.h"
#include "util/PelkSettings.h"

namespace {

class TFakeBounds : public util::TControlBounds {
 public:
  int Left() const override { return FLeft; }
  int Top() const override { return FTop; }
  int Width() const override { return FWidth; }
  int Height() const override { return FHeight; }
  void SetLeft(int value) override { FLeft = value; }
  void SetTop(int value) override { FTop = value; }
  void SetWidth(int value) override { FWidth = value; }
  void SetHeight(int value) override { FHeight = value; }

 private:
  int FLeft = 200, FTop = 100, FWidth = 947, FHeight = 795;
};

const QString kSection = QStringLiteral("Ap");
const QString kCtrlName = QStringLiteral("MainForm");

void CheckWrite(const QByteArray& content, const QString& section, const QString& key,
                const QString& value) {
  const QByteArray written = rtl::WithProfileValue(content, section, key, value);
  if (rtl::ProfileValue(written, section, key) != value.trimmed()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  util::SetScreenSizeSource([] { return QSize(1920, 1080); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The writes flush the file to disk; in memory that costs nothing.
  static QTemporaryDir folder(QDir(QStringLiteral("/dev/shm")).exists()
                                  ? QStringLiteral("/dev/shm/velda-settings-XXXXXX")
                                  : QDir::tempPath() + QStringLiteral("/velda-settings-XXXXXX"));
  const QByteArray content(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const QString base = folder.filePath(QStringLiteral("VeldaProject1"));
  {
    QFile file(base + QStringLiteral(".ini"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(content) != content.size())
      std::abort();
  }
  TFakeBounds bounds;
  util::ReadIniPosition(base, kSection, kCtrlName, bounds);
  util::ReadIniSize(base, kSection, kCtrlName, bounds);
  try {
    util::WriteIniPosition(base, kSection, kCtrlName, bounds);
    util::WriteIniSize(base, kSection, kCtrlName, bounds);
  } catch (const rtl::EIniFileError&) {
    std::abort();  // the folder is writable
  }
  TFakeBounds again;
  util::ReadIniPosition(base, kSection, kCtrlName, again);
  util::ReadIniSize(base, kSection, kCtrlName, again);
  if (again.Left() != bounds.Left() || again.Top() != bounds.Top() ||
      again.Width() != bounds.Width() || again.Height() != bounds.Height())
    std::abort();

  // Names and a value taken from the input itself: its first line as
  // "section,key,value", each blank-free.
  const QString first = QString::fromUtf8(content.left(content.indexOf('\n'))).simplified();
  QStringList parts = first.split(u',');
  for (QString& part : parts) part = part.trimmed();
  if (parts.size() == 3 && !parts[0].contains(u']') && !parts[1].contains(u'=') &&
      !parts[0].isEmpty() && !parts[1].isEmpty() && !parts[0].startsWith(u'[') &&
      !parts[1].startsWith(u'['))
    CheckWrite(content, parts[0], parts[1], parts[2]);
  util::IniTextToInt(first, -1);
  return 0;
}
