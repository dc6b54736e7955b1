# Debian's MinGW-w64 GCC 12 (posix thread model) for 64-bit Windows.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(VELDA_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VELDA_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VELDA_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${VELDA_MINGW}-windres)
set(CMAKE_AR /usr/bin/${VELDA_MINGW}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB /usr/bin/${VELDA_MINGW}-gcc-ranlib-posix CACHE FILEPATH "")
# Libraries, headers and packages from the MinGW sysroot and CMAKE_PREFIX_PATH only; programs
# (the host Qt's moc, rcc, uic found through QT_HOST_PATH) from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${VELDA_MINGW})
list(APPEND CMAKE_FIND_ROOT_PATH ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
