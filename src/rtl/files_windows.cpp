/*
 * Windows versions of the native file calls: create a uniquely named temporary next to a target,
 * fill it by writing or by copying another file, flush and close it, and move it over the target.
 * Each call returns 0 on success or else the Windows error code, which SystemMessage turns into
 * system text and IsBusy checks.
 */
#include <windows.h>

#include <QDir>
#include <QRandomGenerator>
#include <algorithm>
#include <string>

#include "files_native.h"

namespace rtl::native {

namespace {

// Qt paths use "/", but the wide-character Windows calls get backslashes and UTF-16.
std::wstring Native(const QString& path) { return QDir::toNativeSeparators(path).toStdWString(); }

HANDLE Win(THandle file) { return reinterpret_cast<HANDLE>(file); }

// Call this right after the failing call, since later system calls on the same thread may
// overwrite the code.
int LastError() { return static_cast<int>(GetLastError()); }

}  // namespace

QString SystemMessage(int error) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(error), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  // The system text ends with a line break, which trimmed drops; if the lookup fails, the length
  // is 0 and the message is empty.
  const QString message = QString::fromWCharArray(text, static_cast<qsizetype>(length)).trimmed();
  LocalFree(text);
  return message;
}

// Large pages need a privilege that a player's account does not have.
void AdviseHugePages(char*, qsizetype) {}

int IoError() { return ERROR_IO_DEVICE; }

int CreateBeside(const QString& target, TTemporary& temporary) {
  const DWORD attributes = GetFileAttributesW(Native(target).c_str());
  // Creating over a folder or a read-only file is refused, as a plain create would be.
  if (attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)))
    return ERROR_ACCESS_DENIED;
  temporary.Target = target;
  HANDLE file = INVALID_HANDLE_VALUE;
  // CREATE_NEW fails when the name exists, so a collision draws another random base-36 suffix; any
  // other error, or a collision on attempt 100, returns at once. Share mode 0 keeps others from
  // opening the temporary while it is held.
  for (int attempt = 0; file == INVALID_HANDLE_VALUE; ++attempt) {
    temporary.Path = target + QLatin1String(kTemporaryMark) +
                     QString::number(QRandomGenerator::global()->generate(), 36);
    file = CreateFileW(Native(temporary.Path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE && (GetLastError() != ERROR_FILE_EXISTS || attempt == 100))
      return LastError();
  }
  temporary.Handle = reinterpret_cast<THandle>(file);
  return 0;
}

// Backups are copied: a file held open by a scanner would keep a second name from
// being replaced.
int LinkBeside(const QString&, const QString&, TTemporary&) { return ERROR_NOT_SUPPORTED; }

int WriteAll(THandle file, const char* data, qint64 size) {
  for (qint64 done = 0; done < size;) {
    // WriteFile takes a DWORD count, so sizes go in pieces of at most 2^30 bytes; a zero-byte
    // write is reported rather than looping forever.
    const DWORD piece = static_cast<DWORD>(std::min<qint64>(size - done, 1 << 30));
    DWORD written = 0;
    if (!WriteFile(Win(file), data + done, piece, &written, nullptr)) return LastError();
    if (written == 0) return ERROR_WRITE_FAULT;
    done += written;
  }
  return 0;
}

int CopyAll(const QString& source, THandle file, const TProgressReport& progress) {
  // Others may read the source meanwhile, not write it.
  HANDLE in = CreateFileW(Native(source).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                          OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (in == INVALID_HANDLE_VALUE) return LastError();
  static constexpr DWORD kPiece = 1 << 20;
  QByteArray buffer(kPiece, Qt::Uninitialized);
  LARGE_INTEGER size{};
  const qint64 total = GetFileSizeEx(in, &size) ? size.QuadPart : 0;
  qint64 done = 0;
  int error = 0;
  for (;;) {
    DWORD read = 0;
    if (!ReadFile(in, buffer.data(), kPiece, &read, nullptr)) {
      error = LastError();
      break;
    }
    // Zero bytes read means end of file; the source is closed on every path once it has opened.
    if (read == 0) break;
    if ((error = WriteAll(file, buffer.constData(), read))) break;
    Report(progress, done += read, total);
  }
  CloseHandle(in);
  return error;
}

int Flush(THandle file) { return FlushFileBuffers(Win(file)) ? 0 : LastError(); }

int Close(THandle file) { return CloseHandle(Win(file)) ? 0 : LastError(); }

int Replace(const QString& temporary, const QString& target) {
  // This overwrites an existing target and returns only after the move is written through to disk.
  return MoveFileExW(Native(temporary).c_str(), Native(target).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
             ? 0
             : LastError();
}

bool IsBusy(int error) {
  return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
         error == ERROR_ACCESS_DENIED;
}

void Remove(const QString& path) { DeleteFileW(Native(path).c_str()); }

bool RenameNoReplace(const QString& from, const QString& to) {
  // Without MOVEFILE_REPLACE_EXISTING, the move fails if to exists; on false the reason stays in
  // GetLastError.
  return MoveFileExW(Native(from).c_str(), Native(to).c_str(), MOVEFILE_WRITE_THROUGH);
}

}  // namespace rtl::native
