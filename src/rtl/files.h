#pragma once
// The file layer: names resolved without regard to letter case, whole-file
// reads and atomic writes, with the platform's open and create errors.
#include <QByteArray>
#include <QString>

namespace rtl {

// The path of the entry of folder named fileName: the exact spelling when it
// exists, else an existing file whose name differs only in letter case, else
// folder + "/" + fileName.
QString ResolveFileName(const QString& folder, const QString& fileName);

// Raises EFOpenError (full path, system message) when the file cannot be opened
// and EReadError when reading it fails.
QByteArray ReadWholeFile(const QString& path);

// Writes to a temporary file beside the target, flushes it and renames it over
// the target, which stays untouched on failure. Raises EFCreateError when the
// file cannot be created and EWriteError when the write is refused.
void WriteFileAtomically(const QString& path, const QByteArray& bytes);

// Copies a file over its target; false on any error, never throws.
bool CopyFileOverwrite(const QString& from, const QString& to) noexcept;

// Creates the folder and every missing parent; raises EFCreateError on failure.
void ForceDirectories(const QString& path);

}  // namespace rtl
