#pragma once
// The pieces of the file layer that each system does its own way: files_posix.cpp and
// files_windows.cpp. Errors are the system's own codes (errno, or a Windows error code).
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>

#include "progress.h"

namespace rtl::native {

// Temporary files are named after their target: target + kTemporaryMark + random digits.
constexpr char kTemporaryMark[] = ".tmp";

using THandle = qintptr;
constexpr THandle kNoHandle = -1;

// The system's text for one of its error codes.
QString SystemMessage(int error);

// Asks the system to back a large block with huge pages where it can, so that filling it
// does not fault every 4 KB.
void AdviseHugePages(char* data, qsizetype size);

// The error a failing disk reports; the test seam injects it.
int IoError();

// A new, empty file beside the target (beside what a symbolic link points to), with the
// target's permissions. 0, or the error: a folder or a read-only file as target is refused.
struct TTemporary {
  QString Target;  // the file to be replaced
  QString Path;
  THandle Handle = kNoHandle;
};
int CreateBeside(const QString& target, TTemporary& temporary);

// Names the file from also as a temporary file beside the target (resolved as
// CreateBeside does) without copying it; 0, or the error (also when the file
// system has no such names).
int LinkBeside(const QString& from, const QString& target, TTemporary& temporary);

int WriteAll(THandle file, const char* data, qint64 size);
// Copies the whole source file into file; 0, or the error (also when source cannot be read).
// progress hears of the bytes copied.
int CopyAll(const QString& source, THandle file, const TProgressReport& progress);
// Forces the file's bytes to the disk.
int Flush(THandle file);
int Close(THandle file);
// Puts temporary in place of target in one step that survives a power cut.
int Replace(const QString& temporary, const QString& target);
// True for the errors of a file that another program holds open for a moment.
bool IsBusy(int error);
void Remove(const QString& path);
// Renames from to to, which must not exist yet; false on any error.
bool RenameNoReplace(const QString& from, const QString& to);

}  // namespace rtl::native
