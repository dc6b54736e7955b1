#pragma once
// Error classes of the run-time library. Every failure is an exception that
// carries the Japanese message shown to the user.
#include <QByteArray>
#include <QString>
#include <exception>

namespace rtl {

class Exception : public std::exception {
 public:
  explicit Exception(QString message);
  const QString& Message() const { return FMessage; }
  void SetMessage(const QString& message);
  const char* what() const noexcept override { return FUtf8.constData(); }

 private:
  QString FMessage;
  QByteArray FUtf8;
};

// The text to show for any exception: our own message, or what() of the others.
QString MessageOf(const std::exception& error);

#define RTL_ERROR_CLASS(Name, Base) \
  class Name : public Base {        \
   public:                          \
    using Base::Base;               \
  };

RTL_ERROR_CLASS(EComponentError, Exception)
RTL_ERROR_CLASS(EListError, Exception)
RTL_ERROR_CLASS(EConvertError, Exception)
RTL_ERROR_CLASS(ERangeError, Exception)
RTL_ERROR_CLASS(EIntOverflow, Exception)
RTL_ERROR_CLASS(EInvalidCast, Exception)
RTL_ERROR_CLASS(EStreamError, Exception)
RTL_ERROR_CLASS(EFilerError, EStreamError)
RTL_ERROR_CLASS(EReadError, EFilerError)
// The system failed a read: the disk, not the file's content.
RTL_ERROR_CLASS(EFileReadError, EReadError)
RTL_ERROR_CLASS(EClassNotFound, EFilerError)
RTL_ERROR_CLASS(EInvalidImage, EFilerError)
RTL_ERROR_CLASS(EWriteError, EFilerError)
RTL_ERROR_CLASS(EFOpenError, EStreamError)
RTL_ERROR_CLASS(EFCreateError, EStreamError)
RTL_ERROR_CLASS(EIniFileError, Exception)
RTL_ERROR_CLASS(EGeneralError, Exception)
RTL_ERROR_CLASS(EOutOfMemory, Exception)

#undef RTL_ERROR_CLASS

// The platform's own messages.
namespace msg {
inline constexpr const char* InvalidName = "コンポーネント名に ''%1'' は使えません";
inline constexpr const char* DuplicateName = "コンポーネント名 %1 はすでに使われています";
inline constexpr const char* ListIndexError = "リストのインデックスが範囲を超えています (%1)";
inline constexpr const char* InvalidInteger = "'%1' は整数値ではありません";
inline constexpr const char* RangeError = "範囲チェックエラー";
inline constexpr const char* IntOverflow = "整数オーバーフロー";
inline constexpr const char* InvalidCast = "無効なクラスキャストです";
inline constexpr const char* AssignError = "%1 を %2 に代入できません";
inline constexpr const char* ClassMismatch = "クラスが異なります";
inline constexpr const char* BadIndex = "Indexが不正です";
inline constexpr const char* InvalidStream = "ストリーム形式が無効です";
inline constexpr const char* ReadError = "ストリームからの読み取りエラー";
inline constexpr const char* WriteError = "ストリームへの書き込みエラー";
inline constexpr const char* ClassNotFound = "クラス %1 が見つかりません";
inline constexpr const char* AncestorNotFound = "継承元の '%1' が見つかりません";
inline constexpr const char* UnknownProperty = "プロパティ %1 が存在しません";
inline constexpr const char* InvalidPropertyValue = "プロパティ値が無効です";
inline constexpr const char* InvalidPropertyPath = "プロパティのパスが無効です";
inline constexpr const char* ReadOnlyProperty = "プロパティは書き込み禁止です";
inline constexpr const char* PropertyReadContext = "%1%2%3 の読み取り中のエラー : %4";
inline constexpr const char* FOpenError = "ファイル %1 は開けません。 %2 ";
inline constexpr const char* FCreateError = "ファイル \"%1\" を作成できません。%2";
inline constexpr const char* IniWriteError = "%1 に書き込めません";
}  // namespace msg

// Fills %1, %2, ... of a message in one pass, so that a value containing "%2" is never re-expanded.
QString Format(const char* pattern, std::initializer_list<QString> args);

[[noreturn]] void RaiseListIndexError(qint64 index);
[[noreturn]] void RaiseRangeError();
[[noreturn]] void RaiseIntOverflow();
[[noreturn]] void RaiseInvalidCast();

}  // namespace rtl
