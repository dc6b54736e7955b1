#pragma once
// Shared helpers of the component stream tests.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "records/Book.h"
#include "rtl/datamodule.h"
#include "rtl/errors.h"

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QByteArray& b, std::ostream* os) { *os << b.toHex(' ').toStdString(); }
QT_END_NAMESPACE

namespace persistence_test {

// Bytes from hex pairs, spaces ignored: "54 50 46 30".
QByteArray Hex(const char* text);
QString U(const char* utf8);

// The classes the program registers: the record store's, TDataModule, TImageList.
void RegisterProgramClasses();

// A new unnamed container, released with the test.
std::unique_ptr<rtl::TDataModule> NewContainer();

// The worked example: container holding the book "Book_ID1" with one record
// added through the book, "CharaName" = Alpha and Selected = true.
records::TRefItem* BuildWorkedExample(rtl::TDataModule& container);
extern const char* const kWorkedExampleHex;

// Stream pieces for hand-made inputs.
QByteArray SS(QByteArrayView text);  // short string
QByteArray Prop(const char* path, const QByteArray& value);
QByteArray Int8(int value);            // 02 xx
QByteArray Str(QByteArrayView ascii);  // vaString
QByteArray Comp(const char* cls, const char* name, const QByteArray& props = {},
                const QByteArray& children = {});
// "TPF0", then an unnamed TDataModule with these properties and children.
QByteArray Stream(const QByteArray& rootProps, const QByteArray& children);
// A book "Book_ID1" with counter 1 holding these records.
QByteArray BookOf(const QByteArray& records);

// Runs fn and returns the message of the rtl error it raises ("" when none).
QString ErrorOf(const std::function<void()>& fn);

// The lines of a record's named text, or an empty list.
QStringList LinesOf(const records::TDataItem& item, const QString& name);

}  // namespace persistence_test
