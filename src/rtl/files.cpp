#include "files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "errors.h"

namespace rtl {

namespace {

QString JoinPath(const QString& folder, const QString& fileName) {
  if (folder.isEmpty()) return fileName;
  if (folder.endsWith(u'/')) return folder + fileName;
  return folder + u'/' + fileName;
}

QString FullPath(const QString& path) { return QFileInfo(path).absoluteFilePath(); }

QString SystemMessage(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

}  // namespace

QString ResolveFileName(const QString& folder, const QString& fileName) {
  const QString exact = JoinPath(folder, fileName);
  if (QFileInfo::exists(exact)) return exact;
  const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
  const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
  for (const QString& entry : entries)
    if (entry.compare(fileName, Qt::CaseInsensitive) == 0) return JoinPath(folder, entry);
  return exact;
}

QByteArray ReadWholeFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw EFOpenError(Format(msg::FOpenError, {FullPath(path), file.errorString()}));
  QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError)
    throw EReadError(QString::fromUtf8(msg::ReadError) + QStringLiteral(": ") + file.errorString());
  return bytes;
}

void WriteFileAtomically(const QString& path, const QByteArray& bytes) {
  // Write through a symbolic link, as a plain create would.
  const QFileInfo info(path);
  const QString target = info.isSymLink() ? info.symLinkTarget() : path;
  const QByteArray targetName = QFile::encodeName(target);
  auto createError = [&](int error) {
    return EFCreateError(Format(msg::FCreateError, {FullPath(path), SystemMessage(error)}));
  };
  struct stat targetStat {};
  const bool exists = ::stat(targetName.constData(), &targetStat) == 0;
  if (exists && S_ISDIR(targetStat.st_mode)) throw createError(EISDIR);

  QByteArray tempName;
  int fd = -1;
  for (int attempt = 0; fd < 0; ++attempt) {
    tempName = targetName + ".tmp" + QByteArray::number(QRandomGenerator::global()->generate(), 36);
    fd = ::open(tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && (errno != EEXIST || attempt == 100)) throw createError(errno);
  }
  int error = 0;
  // A replaced file keeps its permissions.
  if (exists && ::fchmod(fd, targetStat.st_mode & 07777) != 0) error = errno;
  for (qint64 done = 0; done < bytes.size() && !error;) {
    const ssize_t n =
        ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
    if (n > 0)
      done += n;
    else if (n == 0)
      error = EIO;
    else if (errno != EINTR)
      error = errno;
  }
  if (!error && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && !error) error = errno;
  if (!error && ::rename(tempName.constData(), targetName.constData()) != 0) error = errno;
  if (error) {
    // The target keeps its old content.
    ::unlink(tempName.constData());
    throw EWriteError(QString::fromUtf8(msg::WriteError) + QStringLiteral(": ") +
                      SystemMessage(error));
  }
}

bool CopyFileOverwrite(const QString& from, const QString& to) noexcept {
  try {
    WriteFileAtomically(to, ReadWholeFile(from));
    return true;
  } catch (...) {
    return false;
  }
}

void ForceDirectories(const QString& path) {
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(path).toStdString()),
                                      error);
  if (error)
    throw EFCreateError(Format(msg::FCreateError, {FullPath(path), SystemMessage(error.value())}));
}

}  // namespace rtl
