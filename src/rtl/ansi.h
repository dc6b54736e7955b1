#pragma once
// Text in the system's ANSI code page: Japanese code page 932, through each system's own
// converter (ansi_posix.cpp, ansi_windows.cpp). Both give the same text for the code page's
// characters; they differ in what stands for invalid bytes and for characters outside it.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace rtl {

QString DecodeAnsi(QByteArrayView bytes);

// A character outside the code page becomes the converter's substitute.
QByteArray EncodeAnsi(QStringView text);

}  // namespace rtl
