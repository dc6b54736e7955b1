#include "files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "errors.h"

namespace rtl {

namespace {

FileFaultHook& FaultHook() {
  static FileFaultHook hook;
  return hook;
}

// 0, or the error that the test seam injects into this step.
int InjectedFault(FileStep step, const QString& path) {
  const FileFaultHook& hook = FaultHook();
  return hook && hook(step, path) ? EIO : 0;
}

QString JoinPath(const QString& folder, const QString& fileName) {
  if (folder.isEmpty()) return fileName;
  if (folder.endsWith(u'/')) return folder + fileName;
  return folder + u'/' + fileName;
}

QString FullPath(const QString& path) { return QFileInfo(path).absoluteFilePath(); }

QString SystemMessage(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

EFCreateError CreateError(const QString& path, int error) {
  return EFCreateError(Format(msg::FCreateError, {FullPath(path), SystemMessage(error)}));
}

EWriteError WriteError(int error) {
  return EWriteError(QString::fromUtf8(msg::WriteError) + QStringLiteral(": ") +
                     SystemMessage(error));
}

// 0 when all bytes went out, else the error.
int WriteAll(int fd, const char* data, qint64 size) {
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

// Copies the rest of in to out, in the kernel where it can; 0 or the error.
int CopyAll(int in, int out) {
  for (;;) {
    const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0);
    if (n == 0) return 0;
    if (n > 0) continue;
    if (errno == EINTR) continue;
    if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP) return errno;
    break;  // this file system cannot: copy through user space
  }
  static constexpr qint64 kChunk = 1 << 20;
  QByteArray buffer(kChunk, Qt::Uninitialized);
  for (;;) {
    const ssize_t n = ::read(in, buffer.data(), kChunk);
    if (n == 0) return 0;
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (const int error = WriteAll(out, buffer.constData(), n)) return error;
  }
}

// Makes a rename in the folder of path survive a power cut.
void SyncFolderOf(const QByteArray& path) {
  const int slash = path.lastIndexOf('/');
  const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
  const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);  // best effort: some file systems refuse it for folders
  ::close(fd);
}

// A new file beside the target that replaces it on Commit and disappears
// otherwise. Fill it through Fd().
constexpr char kTemporaryMark[] = ".tmp";

class TReplacement {
 public:
  explicit TReplacement(const QString& path) : FPath(path) {
    // Write through a symbolic link, as a plain create would.
    const QFileInfo info(path);
    FTarget = QFile::encodeName(info.isSymLink() ? info.symLinkTarget() : path);
    struct stat targetStat {};
    const bool exists = ::stat(FTarget.constData(), &targetStat) == 0;
    if (exists && S_ISDIR(targetStat.st_mode)) throw CreateError(path, EISDIR);
    // A file without any write permission is read-only, also for the superuser.
    if (exists && (targetStat.st_mode & 0222) == 0) throw CreateError(path, EACCES);
    for (int attempt = 0; FFd < 0; ++attempt) {
      FTemp = FTarget + kTemporaryMark + QByteArray::number(QRandomGenerator::global()->generate(), 36);
      FFd = ::open(FTemp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (FFd < 0 && (errno != EEXIST || attempt == 100)) throw CreateError(path, errno);
    }
    // A replaced file keeps its permissions.
    if (exists && ::fchmod(FFd, targetStat.st_mode & 07777) != 0) Fail(errno);
  }
  ~TReplacement() {
    if (FFd >= 0) ::close(FFd);
    if (!FCommitted) ::unlink(FTemp.constData());
  }
  TReplacement(const TReplacement&) = delete;
  TReplacement& operator=(const TReplacement&) = delete;

  int Fd() const { return FFd; }
  const QString& Path() const { return FPath; }

  // Raises the write error; the target keeps its old content.
  [[noreturn]] void Fail(int error) { throw WriteError(error); }

  void Commit() {
    if (int error = InjectedFault(FileStep::Sync, FPath); error || ::fsync(FFd) != 0)
      Fail(error ? error : errno);
    const int closed = ::close(FFd);
    FFd = -1;
    if (closed != 0) Fail(errno);
    if (int error = InjectedFault(FileStep::Rename, FPath);
        error || ::rename(FTemp.constData(), FTarget.constData()) != 0)
      Fail(error ? error : errno);
    FCommitted = true;
    SyncFolderOf(FTarget);
  }

 private:
  QString FPath;
  QByteArray FTarget;
  QByteArray FTemp;
  int FFd = -1;
  bool FCommitted = false;
};

}  // namespace

FileFaultHook SetFileFaultHook(FileFaultHook hook) {
  FileFaultHook previous = std::move(FaultHook());
  FaultHook() = std::move(hook);
  return previous;
}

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
  TReplacement file(path);
  int error = InjectedFault(FileStep::Write, path);
  if (!error) error = WriteAll(file.Fd(), bytes.constData(), bytes.size());
  if (error) file.Fail(error);
  file.Commit();
}

bool CopyFileOverwrite(const QString& from, const QString& to) noexcept {
  try {
    const int in = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    struct Closer {
      int fd;
      ~Closer() { ::close(fd); }
    } closeIn{in};
    TReplacement file(to);
    int error = InjectedFault(FileStep::Copy, to);
    if (!error) error = CopyAll(in, file.Fd());
    if (error) file.Fail(error);
    file.Commit();
    return true;
  } catch (...) {
    return false;
  }
}

bool RenameFileNoReplace(const QString& from, const QString& to) noexcept {
  const QByteArray target = QFile::encodeName(to);
  struct stat existing {};
  if (::lstat(target.constData(), &existing) == 0) return false;
  if (::rename(QFile::encodeName(from).constData(), target.constData()) != 0) return false;
  SyncFolderOf(target);
  return true;
}

void RemoveStaleTemporaries(const QString& path) noexcept {
  try {
    const QFileInfo target(path);
    const QString prefix = target.fileName() + QLatin1String(kTemporaryMark);
    QDir folder = target.absoluteDir();
    for (const QString& name : folder.entryList({prefix + u'*'}, QDir::Files | QDir::Hidden)) {
      const QStringView suffix = QStringView(name).mid(prefix.size());
      const bool ours = !suffix.isEmpty() && std::all_of(suffix.begin(), suffix.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z');
      });
      if (ours && name.startsWith(prefix)) folder.remove(name);
    }
  } catch (...) {
    // Left-overs cost only space.
  }
}

void ForceDirectories(const QString& path) {
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(path).toStdString()),
                                      error);
  if (error) throw CreateError(path, error.value());
}

}  // namespace rtl
