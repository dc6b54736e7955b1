/*
 * Implements the portable part of the file layer on top of the per-system native functions: whole
 * and partial reads, atomic writes and copies. TReplacement owns a temporary beside the target.
 * Its constructor creates it, Commit flushes, closes and renames it over the target, and its
 * destructor closes it and deletes it unless committed. A copy first tries a second name of the
 * source and falls back to a TReplacement. A global hook lets tests make chosen steps fail with
 * the native I/O error.
 */
#include "files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <system_error>
#include <thread>

#include "busyretry.h"
#include "errors.h"
#include "files_native.h"

namespace rtl {

namespace {

FileFaultHook& FaultHook() {
  static FileFaultHook hook;
  return hook;
}

// 0, or the error that the test seam injects into this step.
int InjectedFault(FileStep step, const QString& path) {
  const FileFaultHook& hook = FaultHook();
  // An empty hook, or one that returns false, injects nothing.
  return hook && hook(step, path) ? native::IoError() : 0;
}

QString JoinPath(const QString& folder, const QString& fileName) {
  if (folder.isEmpty()) return fileName;
  if (folder.endsWith(u'/')) return folder + fileName;
  return folder + u'/' + fileName;
}

EFCreateError CreateError(const QString& path, int error) {
  return EFCreateError(Format(msg::FCreateError, {ShownPath(path), native::SystemMessage(error)}));
}

// Replaces the target, waiting a moment for a program that holds it open.
int ReplaceWhenFree(const QString& temporary, const QString& target) {
  // Hands RetryWhileBusy the replace, the busy test and a pause of kBusyPauseMs; on POSIX, IsBusy
  // is false for every error, so no error there counts as busy.
  return RetryWhileBusy(
      [&] { return native::Replace(temporary, target); }, native::IsBusy,
      [] { std::this_thread::sleep_for(std::chrono::milliseconds(kBusyPauseMs)); });
}

EWriteError WriteError(int error) {
  return EWriteError(QString::fromUtf8(msg::WriteError) + QStringLiteral(": ") +
                     native::SystemMessage(error));
}

// A new file beside the target that replaces it on Commit and disappears otherwise. Fill it
// through Handle().

class TReplacement {
 public:
  explicit TReplacement(const QString& path) : FPath(path) {
    if (const int error = native::CreateBeside(path, FFile)) {
      // CreateBeside may already have named or opened the temporary before failing, so it is
      // closed and deleted here, because no destructor runs for an object whose constructor
      // throws.
      Release();
      throw CreateError(path, error);
    }
  }
  ~TReplacement() { Release(); }
  TReplacement(const TReplacement&) = delete;
  TReplacement& operator=(const TReplacement&) = delete;

  native::THandle Handle() const { return FFile.Handle; }

  // Raises the write error; the target keeps its old content.
  [[noreturn]] void Fail(int error) { throw WriteError(error); }

  void Commit() {
    // An injected Sync fault takes the place of the flush; the real flush runs only when no fault
    // is injected.
    if (int error = InjectedFault(FileStep::Sync, FPath);
        error || (error = native::Flush(Handle())))
      Fail(error);
    const int closed = native::Close(Handle());
    // The handle is forgotten before its close result is checked, so Release never closes it a
    // second time.
    FFile.Handle = native::kNoHandle;
    if (closed != 0) Fail(closed);
    if (const int error = InjectedFault(FileStep::Rename, FPath)) Fail(error);
    // Uses the resolved target, so through a symbolic link the file it points to is replaced, not
    // the link.
    if (const int error = ReplaceWhenFree(FFile.Path, FFile.Target)) {
      // Still held open by another program: the file cannot be made now.
      if (native::IsBusy(error)) throw CreateError(FPath, error);
      Fail(error);
    }
    // Set only after the rename, so the destructor deletes the temporary after every earlier
    // failure.
    FCommitted = true;
  }

 private:
  void Release() noexcept {
    if (FFile.Handle != native::kNoHandle) native::Close(FFile.Handle);
    FFile.Handle = native::kNoHandle;
    if (!FCommitted && !FFile.Path.isEmpty()) native::Remove(FFile.Path);
  }

  QString FPath;
  native::TTemporary FFile;
  bool FCommitted = false;
};

}  // namespace

FileFaultHook SetFileFaultHook(FileFaultHook hook) {
  FileFaultHook previous = std::move(FaultHook());
  FaultHook() = std::move(hook);
  return previous;
}

QString ShownPath(const QString& path) { return ShownPath(path, QDir::separator()); }

QString ShownPath(const QString& path, QChar dirMark) {
  QString shown = QFileInfo(path).absoluteFilePath();
  shown.replace(u'/', dirMark);
  return shown;
}

QString ResolveFileName(const QString& folder, const QString& fileName) {
  // Listed, not just tested: on a file system that ignores letter case the test would pass
  // for any spelling, and the file must keep the one it has.
  const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
  const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
  // The exact name wins over a case variant: with both "Data.db" and "data.db" present, asking for
  // "data.db" returns that one.
  if (entries.contains(fileName)) return JoinPath(folder, fileName);
  for (const QString& entry : entries)
    if (entry.compare(fileName, Qt::CaseInsensitive) == 0) return JoinPath(folder, entry);
  return JoinPath(folder, fileName);
}

namespace {

void OpenForReading(QFile& file, const QString& path) {
  if (!file.open(QIODevice::ReadOnly))
    throw EFOpenError(Format(msg::FOpenError, {ShownPath(path), file.errorString()}));
}

// The system failed a read: the disk, not the file's content.
EFileReadError ReadFailed(const QFile& file) {
  return EFileReadError(QString::fromUtf8(msg::ReadError) + QStringLiteral(": ") +
                        file.errorString());
}

}  // namespace

QByteArray ReadWholeFile(const QString& path, const TProgressReport& progress) {
  QFile file(path);
  OpenForReading(file, path);
  auto failed = [&file] { return ReadFailed(file); };
  // An injected read fault raises the same class as a real failed read, with the system's message
  // for the injected error.
  if (const int error = InjectedFault(FileStep::Read, path))
    throw EFileReadError(QString::fromUtf8(msg::ReadError) + QStringLiteral(": ") +
                         native::SystemMessage(error));
  const qint64 size = file.size();
  // A pipe or a file that does not know its size is read as it comes.
  if (file.isSequential() || size <= 0) {
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) throw failed();
    return bytes;
  }
  // One block of the file's size, filled in pieces small enough to report often.
  constexpr qint64 kPiece = 4 << 20;
  // Uninitialized skips zeroing bytes that the reads overwrite; the truncate below keeps only the
  // filled part.
  QByteArray bytes(static_cast<qsizetype>(size), Qt::Uninitialized);
  native::AdviseHugePages(bytes.data(), bytes.size());
  qint64 done = 0;
  while (done < size) {
    const qint64 n = file.read(bytes.data() + done, std::min(kPiece, size - done));
    if (n < 0) throw failed();
    if (n == 0) break;  // the file shrank meanwhile
    done += n;
    Report(progress, done, size);
  }
  bytes.truncate(static_cast<qsizetype>(done));
  return bytes;
}

QByteArray ReadFilePart(const QString& path, qint64 offset, qint64 count) {
  QFile file(path);
  OpenForReading(file, path);
  if (!file.seek(offset)) throw ReadFailed(file);
  QByteArray bytes = file.read(count);
  if (file.error() != QFileDevice::NoError) throw ReadFailed(file);
  return bytes;
}

void WriteFileAtomically(const QString& path, const QByteArray& bytes) {
  const QByteArrayView piece(bytes);
  WriteFileAtomically(path, std::span<const QByteArrayView>(&piece, 1));
}

void WriteFileAtomically(const QString& path, std::span<const QByteArrayView> pieces,
                         const TProgressReport& progress) {
  TReplacement file(path);
  qint64 total = 0;
  for (QByteArrayView piece : pieces) total += piece.size();
  qint64 done = 0;
  // An injected write fault skips every piece and then fails as a real write would.
  int error = InjectedFault(FileStep::Write, path);
  for (auto piece = pieces.begin(); !error && piece != pieces.end(); ++piece) {
    error = native::WriteAll(file.Handle(), piece->data(), piece->size());
    // done grows by each piece: with pieces of 3 and 5 bytes the reports are 3 of 8, then 8 of 8.
    Report(progress, done += piece->size(), total);
  }
  // Fail throws, so the temporary is deleted and the target keeps its old bytes.
  if (error) file.Fail(error);
  file.Commit();
}

QString CopyFileOverwrite(const QString& from, const QString& to,
                          const TProgressReport& progress) noexcept {
  try {
    // A folder or a missing file is no source.
    if (!QFileInfo(from).isFile())
      return Format(msg::FOpenError, {ShownPath(from), native::SystemMessage(ENOENT)});
    if (const int error = InjectedFault(FileStep::Copy, to)) return native::SystemMessage(error);
    native::TTemporary link;
    // A failed link, real or injected, is not an error: control falls through to the byte copy.
    if (!InjectedFault(FileStep::Link, to) && native::LinkBeside(from, to, link) == 0) {
      int error = InjectedFault(FileStep::Sync, to);
      if (!error) error = InjectedFault(FileStep::Rename, to);
      // The linked name was never opened, so removing it is all the cleanup needed.
      if (error || (error = ReplaceWhenFree(link.Path, link.Target))) {
        native::Remove(link.Path);
        return native::SystemMessage(error);
      }
      const qint64 size = QFileInfo(from).size();
      Report(progress, size, size);
      return {};
    }
    TReplacement file(to);
    if (const int error = native::CopyAll(from, file.Handle(), progress)) file.Fail(error);
    file.Commit();
    return {};
  } catch (const std::exception& error) {
    return MessageOf(error);
  } catch (...) {
    return QString::fromUtf8(msg::WriteError);
  }
}

bool RenameFileNoReplace(const QString& from, const QString& to) noexcept {
  return native::RenameNoReplace(from, to);
}

void RemoveStaleTemporaries(const QString& path) noexcept {
  try {
    const QFileInfo target(path);
    // Temporaries are named target plus kTemporaryMark plus random base-36 digits, as CreateBeside
    // and LinkBeside name them on POSIX.
    const QString prefix = target.fileName() + QLatin1String(native::kTemporaryMark);
    QDir folder = target.absoluteDir();
    for (const QString& name : folder.entryList({prefix + u'*'}, QDir::Files | QDir::Hidden)) {
      const QStringView suffix = QStringView(name).mid(prefix.size());
      // Only a nonempty suffix of digits and lowercase letters counts as a leftover, so for "a.db"
      // both "a.db.tmp" and "a.db.tmpX" are kept.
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
  // create_directories reports no error for a folder that already exists, so only a real failure
  // throws.
  std::filesystem::create_directories(std::filesystem::path(path.toStdU16String()), error);
  if (error) throw CreateError(path, error.value());
}

}  // namespace rtl
