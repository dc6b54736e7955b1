#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>

#include "files_native.h"

namespace rtl::native {

namespace {

QByteArray Name(const QString& path) { return QFile::encodeName(path); }

// Makes a rename in the folder of path survive a power cut.
void SyncFolderOf(const QByteArray& path) {
  const int slash = path.lastIndexOf('/');
  const QByteArray folder = slash < 0    ? QByteArray(".")
                            : slash == 0 ? QByteArray("/")
                                         : path.left(slash);
  const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);  // best effort: some file systems refuse it for folders
  ::close(fd);
}

}  // namespace

QString SystemMessage(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

void AdviseHugePages(char* data, qsizetype size) {
  constexpr quintptr kHuge = 2 << 20;
  if (size < qsizetype(4 * kHuge)) return;
  const quintptr begin = (reinterpret_cast<quintptr>(data) + kHuge - 1) & ~(kHuge - 1);
  const quintptr end = (reinterpret_cast<quintptr>(data) + size) & ~(kHuge - 1);
  if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

int IoError() { return EIO; }

namespace {

// Resolves the target that a replacement goes to and refuses what may not be
// replaced; 0, or the error. exists and targetStat describe the target.
int CheckTarget(const QString& target, TTemporary& temporary, bool& exists,
                struct stat& targetStat) {
  // Write through a symbolic link, as a plain create would.
  const QFileInfo info(target);
  temporary.Target = info.isSymLink() ? info.symLinkTarget() : target;
  exists = ::stat(Name(temporary.Target).constData(), &targetStat) == 0;
  if (exists && S_ISDIR(targetStat.st_mode)) return EISDIR;
  // A file without any write permission is read-only, also for the superuser.
  if (exists && (targetStat.st_mode & 0222) == 0) return EACCES;
  return 0;
}

}  // namespace

int CreateBeside(const QString& target, TTemporary& temporary) {
  bool exists = false;
  struct stat targetStat {};
  if (const int error = CheckTarget(target, temporary, exists, targetStat)) return error;
  int fd = -1;
  for (int attempt = 0; fd < 0; ++attempt) {
    temporary.Path = temporary.Target + QLatin1String(kTemporaryMark) +
                     QString::number(QRandomGenerator::global()->generate(), 36);
    fd = ::open(Name(temporary.Path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && (errno != EEXIST || attempt == 100)) return errno;
  }
  temporary.Handle = fd;
  // A replaced file keeps its permissions.
  if (exists && ::fchmod(fd, targetStat.st_mode & 07777) != 0) return errno;
  return 0;
}

int LinkBeside(const QString& from, const QString& target, TTemporary& temporary) {
  bool exists = false;
  struct stat targetStat {};
  if (const int error = CheckTarget(target, temporary, exists, targetStat)) return error;
  for (int attempt = 0;; ++attempt) {
    temporary.Path = temporary.Target + QLatin1String(kTemporaryMark) +
                     QString::number(QRandomGenerator::global()->generate(), 36);
    if (::linkat(AT_FDCWD, Name(from).constData(), AT_FDCWD, Name(temporary.Path).constData(),
                 AT_SYMLINK_FOLLOW) == 0)
      return 0;
    if (errno != EEXIST || attempt == 100) {
      temporary.Path.clear();
      return errno;
    }
  }
}

int WriteAll(THandle file, const char* data, qint64 size) {
  const int fd = static_cast<int>(file);
  for (qint64 done = 0; done < size;) {
    const ssize_t n = ::write(fd, data + done, static_cast<size_t>(size - done));
    if (n > 0)
      done += n;
    else if (n == 0)
      return EIO;
    else if (errno != EINTR)
      return errno;
  }
  return 0;
}

int CopyAll(const QString& source, THandle file, const TProgressReport& progress) {
  const int in = ::open(Name(source).constData(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return errno;
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closeIn{in};
  struct stat sourceStat {};
  const qint64 total = ::fstat(in, &sourceStat) == 0 ? sourceStat.st_size : 0;
  const int out = static_cast<int>(file);
  static constexpr qint64 kChunk = 1 << 20;
  qint64 done = 0;
  // In the kernel where the file system can, in pieces so that the progress moves.
  for (;;) {
    const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, 16 * kChunk, 0);
    if (n == 0) return 0;
    if (n > 0) {
      Report(progress, done += n, total);
      continue;
    }
    if (errno == EINTR) continue;
    if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP) return errno;
    break;  // this file system cannot: copy through user space
  }
  QByteArray buffer(kChunk, Qt::Uninitialized);
  for (;;) {
    const ssize_t n = ::read(in, buffer.data(), kChunk);
    if (n == 0) return 0;
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (const int error = WriteAll(file, buffer.constData(), n)) return error;
    Report(progress, done += n, total);
  }
}

int Flush(THandle file) { return ::fsync(static_cast<int>(file)) == 0 ? 0 : errno; }

int Close(THandle file) { return ::close(static_cast<int>(file)) == 0 ? 0 : errno; }

int Replace(const QString& temporary, const QString& target) {
  const QByteArray targetName = Name(target);
  if (::rename(Name(temporary).constData(), targetName.constData()) != 0) return errno;
  SyncFolderOf(targetName);
  return 0;
}

// A rename here does not care who holds the file open.
bool IsBusy(int) { return false; }

void Remove(const QString& path) { ::unlink(Name(path).constData()); }

bool RenameNoReplace(const QString& from, const QString& to) {
  const QByteArray target = Name(to);
  struct stat existing {};
  if (::lstat(target.constData(), &existing) == 0) return false;
  if (::rename(Name(from).constData(), target.constData()) != 0) return false;
  SyncFolderOf(target);
  return true;
}

}  // namespace rtl::native
