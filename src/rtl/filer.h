/*
 * Declares the abstract interfaces through which a component describes its stored properties.
 * DefineProperty and DefineBinaryProperty pair a read action with a write action for each named
 * property, and the writer and reader supply the typed values those actions use.
 */
#pragma once
// The services that defined properties use to write and read their values.
// The stream writer and reader implement them.
#include <QString>
#include <functional>

namespace rtl {

class TMemoryStream;
class TReader;
class TWriter;

class TFiler {
 public:
  using ReadProc = std::function<void(TReader&)>;
  using WriteProc = std::function<void(TWriter&)>;
  using StreamProc = std::function<void(TMemoryStream&)>;

  virtual ~TFiler() = default;
  // In TDataModule, hasData is false for a zero offset and for OldCreateOrder and the events,
  // whose write actions do nothing.
  virtual void DefineProperty(const char* name, const ReadProc& read, const WriteProc& write,
                              bool hasData) = 0;
  // The binary form hands each action a memory stream instead of typed values.
  virtual void DefineBinaryProperty(const char* name, const StreamProc& read,
                                    const StreamProc& write, bool hasData) = 0;
};

class TWriter : public TFiler {
 public:
  virtual void WriteInteger(qint32 value) = 0;
  virtual void WriteInt64(qint64 value) = 0;
  virtual void WriteString(const QString& value) = 0;
  virtual void WriteBoolean(bool value) = 0;
  virtual void WriteIdent(const QString& ident) = 0;
  virtual void WriteFloat(long double value) = 0;
  virtual void WriteListBegin() = 0;
  virtual void WriteListEnd() = 0;
};

class TReader : public TFiler {
 public:
  virtual qint32 ReadInteger() = 0;
  virtual qint64 ReadInt64() = 0;
  virtual QString ReadString() = 0;
  virtual bool ReadBoolean() = 0;
  virtual QString ReadIdent() = 0;
  virtual long double ReadFloat() = 0;
  virtual void ReadListBegin() = 0;
  virtual void ReadListEnd() = 0;
  virtual bool EndOfList() = 0;
};

}  // namespace rtl
