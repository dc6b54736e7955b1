#pragma once
// A small JSON emitter that keeps keys in the order they are written.
#include <QByteArray>
#include <QString>
#include <vector>

namespace persistence {

class JsonOut {
 public:
  void BeginObject() { Open('{'); }
  void EndObject() { Close('}'); }
  void BeginArray() { Open('['); }
  void EndArray() { Close(']'); }
  // The key of the next value inside an object.
  void Key(const QString& key);
  void String(const QString& value);
  void Number(qint64 value);
  void Number(double value);  // not-a-number and infinities become null
  void Bool(bool value);
  void Null();

  const QByteArray& Text() const { return FOut; }

 private:
  void Open(char bracket);
  void Close(char bracket);
  void BeforeValue();
  void Indent();
  void Quoted(const QString& text);

  QByteArray FOut;
  std::vector<bool> FHasItems;  // per open container: whether it has an item yet
  bool FAfterKey = false;
};

}  // namespace persistence
