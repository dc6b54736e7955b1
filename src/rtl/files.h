#pragma once
// The file layer: names resolved without regard to letter case, whole-file
// reads and atomic writes, with the platform's open and create errors.
#include <QByteArray>
#include <QString>
#include <QByteArrayView>
#include <functional>
#include <span>

#include "progress.h"

namespace rtl {

// The path of the entry of folder named fileName: the exact spelling when it
// exists, else an existing file whose name differs only in letter case, else
// folder + "/" + fileName.
QString ResolveFileName(const QString& folder, const QString& fileName);

// A path as the user reads it: absolute, its folders separated by dirMark, by
// default the system's own separator.
QString ShownPath(const QString& path);
QString ShownPath(const QString& path, QChar dirMark);

// Raises EFOpenError (full path, system message) when the file cannot be opened
// and EFileReadError when the system fails a read; a std::bad_alloc when there is
// no memory for the bytes. None of these says anything about the file's content.
// Reports the bytes read so far.
QByteArray ReadWholeFile(const QString& path, const TProgressReport& progress = {});

// Up to count bytes of the file from offset on (fewer where it ends first),
// with the errors of ReadWholeFile.
QByteArray ReadFilePart(const QString& path, qint64 offset, qint64 count);

// Writes to a temporary file beside the target, flushes it, renames it over
// the target and flushes the folder entry; the target stays untouched on
// failure. Raises EFCreateError when the file cannot be created (a target
// without write permission, or one that another program keeps open for longer
// than about a second) and EWriteError when the write is refused.
void WriteFileAtomically(const QString& path, const QByteArray& bytes);
// The same, for bytes that lie in several pieces, written in order; progress
// hears of the bytes written.
void WriteFileAtomically(const QString& path, std::span<const QByteArrayView> pieces,
                         const TProgressReport& progress = {});

// Gives the target the bytes of the file from, atomically as above. Where the
// file system allows, the target becomes a second name of the same bytes:
// nothing is copied and no room is taken, and since every write here replaces
// a file by a new one, the two names never share a later change. Else the bytes
// are copied. The empty text, or why it failed (a missing source included);
// never throws.
QString CopyFileOverwrite(const QString& from, const QString& to,
                          const TProgressReport& progress = {}) noexcept;

// Renames a file to a name that does not exist yet; false on any error.
bool RenameFileNoReplace(const QString& from, const QString& to) noexcept;

// Deletes what a write to path that was cut short (a killed process, a power
// cut) left behind: the temporary files beside it that never replaced it.
void RemoveStaleTemporaries(const QString& path) noexcept;

// Creates the folder and every missing parent; raises EFCreateError on failure.
void ForceDirectories(const QString& path);

// The steps of a write or copy that can fail on a real disk.
// Link: the second name of a copy; when it fails the bytes are copied instead.
enum class FileStep { Read, Write, Sync, Rename, Copy, Link };
// Test seam: called before each step with the target's path; returning true
// makes that step fail as the disk would (EIO). Returns the previous hook.
using FileFaultHook = std::function<bool(FileStep step, const QString& path)>;
FileFaultHook SetFileFaultHook(FileFaultHook hook);

}  // namespace rtl
