#pragma once
// Run-time class information: each streamable class declares a table of its
// streamed properties, chained to its base class. The stream writer and reader
// are driven by these tables only.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

namespace rtl {

class TPersistent;
class TComponent;

enum class PropKind {
  Integer,       // signed 32-bit
  Cardinal,      // unsigned 32-bit, streamed with the bits of a signed one
  Enumeration,   // Booleans included; value names in enumNames
  String,
  Float,         // extended precision
  Object,        // a persistent object held by the property (collection, string list)
  ComponentRef,  // a reference to a component, streamed by name
};

struct PropInfo {
  QByteArray name;  // as streamed (ASCII)
  PropKind kind = PropKind::Integer;
  std::optional<qint64> defaultValue;  // integers and enumerations only
  bool stored = true;
  QStringList enumNames;

  std::function<qint64(const TPersistent&)> getOrd;
  std::function<void(TPersistent&, qint64)> setOrd;
  std::function<QString(const TPersistent&)> getStr;
  std::function<void(TPersistent&, const QString&)> setStr;
  std::function<long double(const TPersistent&)> getFloat;
  std::function<void(TPersistent&, long double)> setFloat;
  std::function<TPersistent*(const TPersistent&)> getObj;
  std::function<void(TPersistent&, TPersistent*)> setObj;

  bool IsWritable() const {
    switch (kind) {
      case PropKind::Integer:
      case PropKind::Cardinal:
      case PropKind::Enumeration:
        return static_cast<bool>(setOrd);
      case PropKind::String:
        return static_cast<bool>(setStr);
      case PropKind::Float:
        return static_cast<bool>(setFloat);
      case PropKind::Object:
      case PropKind::ComponentRef:
        return static_cast<bool>(setObj);
    }
    return false;
  }
};

struct ClassInfo {
  ClassInfo(QString className, const ClassInfo* baseClass, TComponent* (*factory)(TComponent*),
            std::vector<PropInfo> props)
      : name(std::move(className)), base(baseClass), create(factory), ownProps(std::move(props)) {}

  QString name;
  const ClassInfo* base = nullptr;
  TComponent* (*create)(TComponent* owner) = nullptr;  // null: not a component class
  std::vector<PropInfo> ownProps;

  // Every streamed property in stream order: the bases' first; a property that
  // a derived class declares again keeps the place of the first declaration.
  const std::vector<const PropInfo*>& AllProps() const { return FAllReady ? FAll : CollectProps(); }
  // Case-insensitive (ASCII) lookup in AllProps().
  const PropInfo* FindProp(QByteArrayView propName) const;
  bool InheritsFrom(const ClassInfo& other) const;
  bool IsComponentClass() const { return create != nullptr; }

 private:
  const std::vector<const PropInfo*>& CollectProps() const;
  mutable std::vector<const PropInfo*> FAll;
  mutable bool FAllReady = false;
};

// Property table helpers: C is the declaring class.
template <class C>
PropInfo IntegerProp(const char* name, qint32 (C::*get)() const, void (C::*set)(qint32),
                     std::optional<qint64> def = std::nullopt) {
  PropInfo p;
  p.name = name;
  p.kind = PropKind::Integer;
  p.defaultValue = def;
  p.getOrd = [get](const TPersistent& o) -> qint64 { return (static_cast<const C&>(o).*get)(); };
  if (set)
    p.setOrd = [set](TPersistent& o, qint64 v) { (static_cast<C&>(o).*set)(static_cast<qint32>(v)); };
  return p;
}

template <class C>
PropInfo CardinalProp(const char* name, quint32 (C::*get)() const, void (C::*set)(quint32)) {
  PropInfo p;
  p.name = name;
  p.kind = PropKind::Cardinal;
  p.getOrd = [get](const TPersistent& o) -> qint64 { return (static_cast<const C&>(o).*get)(); };
  p.setOrd = [set](TPersistent& o, qint64 v) { (static_cast<C&>(o).*set)(static_cast<quint32>(v)); };
  return p;
}

template <class C>
PropInfo BooleanProp(const char* name, bool (C::*get)() const, void (C::*set)(bool)) {
  PropInfo p;
  p.name = name;
  p.kind = PropKind::Enumeration;
  p.enumNames = {QStringLiteral("False"), QStringLiteral("True")};
  p.getOrd = [get](const TPersistent& o) -> qint64 { return (static_cast<const C&>(o).*get)() ? 1 : 0; };
  p.setOrd = [set](TPersistent& o, qint64 v) { (static_cast<C&>(o).*set)(v != 0); };
  return p;
}

template <class C, class E>
PropInfo EnumProp(const char* name, QStringList names, E (C::*get)() const, void (C::*set)(E)) {
  PropInfo p;
  p.name = name;
  p.kind = PropKind::Enumeration;
  p.enumNames = std::move(names);
  p.getOrd = [get](const TPersistent& o) -> qint64 {
    return static_cast<qint64>((static_cast<const C&>(o).*get)());
  };
  p.setOrd = [set](TPersistent& o, qint64 v) { (static_cast<C&>(o).*set)(static_cast<E>(v)); };
  return p;
}

template <class C>
PropInfo StringProp(const char* name, QString (C::*get)() const, void (C::*set)(const QString&),
                    bool stored = true) {
  PropInfo p;
  p.name = name;
  p.kind = PropKind::String;
  p.stored = stored;
  p.getStr = [get](const TPersistent& o) { return (static_cast<const C&>(o).*get)(); };
  if (set)
    p.setStr = [set](TPersistent& o, const QString& v) { (static_cast<C&>(o).*set)(v); };
  return p;
}

template <class C>
PropInfo FloatProp(const char* name, double (C::*get)() const, void (C::*set)(double)) {
  PropInfo p;
  p.name = name;
  p.kind = PropKind::Float;
  p.getFloat = [get](const TPersistent& o) -> long double { return (static_cast<const C&>(o).*get)(); };
  p.setFloat = [set](TPersistent& o, long double v) {
    (static_cast<C&>(o).*set)(static_cast<double>(v));
  };
  return p;
}

// An object property; a null setter makes it read-only (never streamed).
template <class C, class V>
PropInfo ObjectProp(const char* name, V* (C::*get)() const, void (C::*set)(V*)) {
  PropInfo p;
  p.name = name;
  p.kind = PropKind::Object;
  p.getObj = [get](const TPersistent& o) -> TPersistent* { return (static_cast<const C&>(o).*get)(); };
  if (set)
    p.setObj = [set](TPersistent& o, TPersistent* v) {
      (static_cast<C&>(o).*set)(v ? &dynamic_cast<V&>(*v) : nullptr);
    };
  return p;
}

template <class C, class V>
PropInfo ComponentRefProp(const char* name, V* (C::*get)() const, void (C::*set)(V*)) {
  PropInfo p = ObjectProp<C, V>(name, get, set);
  p.kind = PropKind::ComponentRef;
  return p;
}

// Factory for the virtual constructor of component classes.
template <class T>
TComponent* CreateComponent(TComponent* owner) {
  return new T(owner);
}

// The class registry of the component stream. Registering a class registers its
// bases; lookup ignores letter case.
void RegisterClass(const ClassInfo& info);
void RegisterClasses(std::initializer_list<const ClassInfo*> infos);
const ClassInfo* FindClass(const QString& name);
void UnregisterAllClasses();  // for tests

inline bool SameBytes(QByteArrayView a, QByteArrayView b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size()) == 0;
}

// Equal but for the letter case of A to Z; inline, as the reader compares
// property and class names with it all the time.
inline bool SameTextAscii(QByteArrayView a, QByteArrayView b) {
  if (a.size() != b.size()) return false;
  for (qsizetype i = 0; i < a.size(); ++i) {
    const char x = a[i];
    const char y = b[i];
    if (x == y) continue;
    // Letters of the two cases differ in the bit 0x20 alone.
    const char lower = char(x | 0x20);
    if ((x ^ y) != 0x20 || lower < 'a' || lower > 'z') return false;
  }
  return true;
}

}  // namespace rtl

// Declares the class information of a streamable class.
#define RTL_DECLARE_CLASS(Name)                 \
 public:                                        \
  static const ::rtl::ClassInfo& StaticClassInfo(); \
  const ::rtl::ClassInfo& GetClassInfo() const override { return StaticClassInfo(); }
