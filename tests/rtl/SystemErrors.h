#pragma once
// The system's error codes that the file tests expect, by meaning, and the system's message
// for them, so that the same tests hold on Linux and on Windows.
#include <cerrno>

#include "rtl/files_native.h"

namespace testerrors {

using rtl::native::SystemMessage;

#ifdef _WIN32
// ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND, ERROR_ACCESS_DENIED
constexpr int kNoSuchFile = 2;
constexpr int kNoSuchFolder = 3;
constexpr int kNotAFolder = 3;
constexpr int kAccessDenied = 5;
#else
constexpr int kNoSuchFile = ENOENT;
constexpr int kNoSuchFolder = ENOENT;
constexpr int kNotAFolder = ENOTDIR;
constexpr int kAccessDenied = EACCES;
#endif

}  // namespace testerrors
