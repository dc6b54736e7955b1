// Components, properties, collections and references of the stream reader.
#include "reader.h"

#include <algorithm>
#include <cstring>
#include <typeinfo>

#include "readerdepth.h"
#include "rtl/collection.h"
#include "rtl/datamodule.h"
#include "rtl/memorystream.h"
#include "rtl/sharedbytes.h"

namespace persistence {

namespace {

// Wraps an error raised while a property is read with the object and the path.
void AddPropertyContext(rtl::Exception& error, const rtl::TPersistent& instance,
                        QByteArrayView path) {
  QString name;
  if (auto* component = dynamic_cast<const rtl::TComponent*>(&instance)) name = component->Name();
  if (name.isEmpty()) name = instance.ClassName();
  error.SetMessage(
      rtl::Format(rtl::msg::PropertyReadContext,
                  {name, QStringLiteral("."), QString::fromUtf8(path), error.Message()}));
}

// Property paths are a few bytes: a plain search beats the general one.
qsizetype IndexOfDot(QByteArrayView path) {
  const auto* dot = static_cast<const char*>(std::memchr(path.data(), '.', path.size()));
  return dot ? dot - path.data() : -1;
}

// Names are a few letters: compared in place, eight bytes at a time (the
// first and the last eight overlap), without a call.
bool SameName(const QByteArray& a, QByteArrayView b) {
  const qsizetype size = b.size();
  if (a.size() != size) return false;
  const char* x = a.constData();
  const char* y = b.data();
  auto same = [x, y](qsizetype at, auto word) {
    decltype(word) u, v;
    std::memcpy(&u, x + at, sizeof u);
    std::memcpy(&v, y + at, sizeof v);
    return u == v;
  };
  if (size >= 8 && size <= 16) return same(0, quint64()) && same(size - 8, quint64());
  if (size >= 4 && size < 8) return same(0, quint32()) && same(size - 4, quint32());
  return std::memcmp(x, y, size) == 0;
}

// Bytes between two progress reports: a few hundred microseconds of reading.
constexpr qint64 kProgressStep = 64 * 1024;

}  // namespace

// Objects write their properties in the order of their class table, leaving
// out the ones at their defaults: the search for a name starts after the
// property found last in the same class.
const rtl::PropInfo* TStreamReader::FindProp(const rtl::TPersistent& instance,
                                             QByteArrayView name) {
  const rtl::ClassInfo& info = instance.GetClassInfo();
  const std::vector<const rtl::PropInfo*>& props = info.AllProps();
  const size_t count = props.size();
  if (count == 0) return nullptr;
  // One place per class, found without a search; classes that share a place
  // take turns in it.
  PropHint& hint =
      FPropHints[(reinterpret_cast<quintptr>(&info) / alignof(rtl::ClassInfo)) % FPropHints.size()];
  if (hint.info != &info) hint = PropHint{&info, 0};
  for (size_t k = 0, i = hint.next; k < count; ++k, ++i) {
    if (i >= count) i = 0;
    if (SameName(props[i]->name, name)) {
      hint.next = i + 1;
      return props[i];
    }
  }
  return info.FindProp(name);  // other letter case
}

rtl::TComponent* ReadComponentStream(QByteArrayView data, rtl::TComponent* root,
                                     const QByteArray* owner) {
  TStreamReader reader(data, owner);
  return reader.ReadRootComponent(root);
}

void CheckStreamSignature(QByteArrayView head) {
  TStreamReader reader(head);
  reader.ReadSignature();
}

void TStreamReader::ReadSignature() {
  // Data that ends before four bytes is a read error, like any early end.
  if (std::memcmp(FIn.Take(4), kFilerSignature, 4) != 0) RaiseInvalidStream();
}

rtl::TComponent* TStreamReader::ReadRootComponent(rtl::TComponent* root) {
  ReadSignature();
  FRoot = root;
  root->SetLoading(true);
  try {
    // The root's flags are read and ignored.
    if (FIn.Peek() >= kFlagsMarker && (FIn.ReadByte() & ffChildPos)) ReadInteger();
    ReadShortBytes();
    const QByteArrayView name = ReadShortBytes();
    RenameRoot(QString::fromUtf8(name.data(), name.size()));
    ReadBody(root);
    ResolveReferences();
  } catch (...) {
    root->SetLoading(false);
    for (rtl::TComponent* component : root->Components()) component->SetLoading(false);
    throw;
  }
  root->Loaded();
  for (rtl::TComponent* component : FLoaded) component->Loaded();
  return root;
}

void TStreamReader::RenameRoot(const QString& name) {
  const QString current = FRoot->Name();
  auto inUse = [&current](const QString& candidate) {
    return candidate.compare(current, Qt::CaseInsensitive) == 0 ||
           rtl::TopLevelComponents::NameInUse(candidate);
  };
  QString candidate = name;
  for (int i = 1; inUse(candidate); ++i) candidate = name + u'_' + QString::number(i);
  FRoot->SetName(candidate);
}

void TStreamReader::ReadBody(rtl::TComponent* component) {
  while (!EndOfList()) ReadProperty(component);
  ReadValue();
  while (!EndOfList()) ReadChildComponent(component);
  ReadValue();
}

const rtl::ClassInfo* TStreamReader::FindComponentClass(QByteArrayView name) {
  for (const auto& [key, info] : FClassCache)
    if (rtl::SameTextAscii(key, name)) return info;
  const rtl::ClassInfo* info = rtl::FindClass(QString::fromUtf8(name.data(), name.size()));
  if (!info || !info->IsComponentClass()) return nullptr;
  // A handful of classes make a stream; hostile input must not grow the cache.
  if (FClassCache.size() < 32) FClassCache.emplace_back(name.toByteArray(), info);
  return info;
}

void TStreamReader::ReadChildComponent(rtl::TComponent* parent) {
  DepthGuard depth(*this);
  if (FProgress) {
    const qint64 done = FIn.Current() - FStart;
    if (done >= FNextReport) {
      FNextReport = done + kProgressStep;
      FProgress(done);
    }
  }
  quint8 flags = 0;
  qint32 position = 0;
  if (FIn.Peek() >= kFlagsMarker) {
    flags = FIn.ReadByte() & 0x0F;
    if (flags & ffChildPos) position = ReadInteger();
  }
  const QByteArrayView className = ReadShortBytes();
  const QString name = DecodeComponentName(ReadShortBytes());

  rtl::TComponent* component = nullptr;
  rtl::TComponent* orderParent = parent;
  if (flags & ffInherited) {
    component = FRoot->FindComponent(name);
    if (!component) {
      SkipComponent(false);
      throw rtl::EReadError(rtl::Format(rtl::msg::AncestorNotFound, {name}));
    }
    orderParent = component->GetParentComponent();
    if (!orderParent) orderParent = FRoot;
  } else {
    const rtl::ClassInfo* info = FindComponentClass(className);
    if (!info) {
      SkipComponent(false);
      throw rtl::EClassNotFound(rtl::Format(
          rtl::msg::ClassNotFound, {QString::fromUtf8(className.data(), className.size())}));
    }
    component = info->create(FRoot);
    try {
      component->SetLoading(true);
      if (flags & ffInline) component->SetInline(true);
      component->SetParentComponent(parent);
      component->SetName(name);
    } catch (...) {
      delete component;
      SkipComponent(false);
      throw;
    }
    FLoaded.push_back(component);
  }
  ReadBody(component);
  if (flags & ffChildPos) orderParent->SetChildOrder(component, position);
}

void TStreamReader::ReadProperty(rtl::TPersistent* instance) {
  const QByteArrayView path = ReadShortBytes();
  try {
    rtl::TPersistent* object = instance;
    QByteArrayView rest = path;
    for (qsizetype dot = IndexOfDot(rest); dot >= 0; dot = IndexOfDot(rest)) {
      const rtl::PropInfo* prop = FindProp(*object, rest.first(dot));
      if (!prop) {
        if (ReadDefinedProperty(object, path)) return;
        SkipValue();
        throw rtl::EReadError(rtl::Format(rtl::msg::UnknownProperty, {QString::fromUtf8(path)}));
      }
      rtl::TPersistent* next = nullptr;
      if (prop->kind == rtl::PropKind::Object || prop->kind == rtl::PropKind::ComponentRef)
        next = prop->getObj(*object);
      if (!next) {
        SkipValue();
        throw rtl::EReadError(QString::fromUtf8(rtl::msg::InvalidPropertyPath));
      }
      object = next;
      rest = rest.sliced(dot + 1);
    }
    if (const rtl::PropInfo* prop = FindProp(*object, rest)) {
      ReadPropertyValue(object, *prop);
    } else if (!ReadDefinedProperty(object, rest)) {
      SkipValue();
      throw rtl::EReadError(rtl::Format(rtl::msg::UnknownProperty, {QString::fromUtf8(rest)}));
    }
  } catch (rtl::Exception& error) {
    AddPropertyContext(error, *instance, path);
    throw;
  }
}

void TStreamReader::ReadPropertyValue(rtl::TPersistent* instance, const rtl::PropInfo& prop) {
  if (!prop.IsWritable()) {
    SkipValue();
    throw rtl::EReadError(QString::fromUtf8(rtl::msg::ReadOnlyProperty));
  }
  switch (prop.kind) {
    case rtl::PropKind::Integer:
      prop.setOrd(*instance, ReadInteger());
      return;
    case rtl::PropKind::Cardinal:
      prop.setOrd(*instance, static_cast<quint32>(ReadInteger()));
      return;
    case rtl::PropKind::Enumeration: {
      // Value names are matched exactly: letter case counts.
      const auto it = std::find(prop.enumNames.begin(), prop.enumNames.end(), ReadIdent());
      if (it == prop.enumNames.end()) RaiseInvalidValue();
      prop.setOrd(*instance, it - prop.enumNames.begin());
      return;
    }
    case rtl::PropKind::String: {
      QString text;
      prop.setStr(*instance, ReadPropertyText(text));
      return;
    }
    case rtl::PropKind::Float:
      prop.setFloat(*instance, ReadFloat());
      return;
    case rtl::PropKind::Object:
    case rtl::PropKind::ComponentRef:
      ReadObjectValue(instance, prop);
      return;
  }
}

void TStreamReader::ReadObjectValue(rtl::TPersistent* instance, const rtl::PropInfo& prop) {
  switch (NextValue()) {
    case TValueType::vaNil:
      ReadValue();
      prop.setObj(*instance, nullptr);
      return;
    case TValueType::vaCollection: {
      ReadValue();
      // The class table answers what a dynamic cast would, for a fraction of its cost.
      rtl::TPersistent* object = prop.getObj(*instance);
      if (!object || !object->GetClassInfo().InheritsFrom(rtl::TCollection::StaticClassInfo()))
        RaiseInvalidValue();
      auto* collection = static_cast<rtl::TCollection*>(object);
      ReadCollection(collection);
      return;
    }
    default: {
      const QString name = ReadIdent();
      // Only reference properties take a component by name; an object that is
      // not a component cannot be replaced by one.
      if (prop.kind != rtl::PropKind::ComponentRef) RaiseInvalidValue();
      FFixups.push_back(Fixup{instance, &prop, name, FItemStack});
      if (!FItemStack.empty()) ++FFixupsInItems;
      return;
    }
  }
}

void TStreamReader::ReadCollection(rtl::TCollection* collection) {
  DepthGuard depth(*this);
  // Refilling a collection that holds an item being read would destroy it.
  for (rtl::TCollectionItem* item : FItemStack)
    if (item->Collection() == collection) RaiseInvalidValue();
  if (EndOfList()) {
    ReadValue();  // an empty collection leaves the existing items alone
    return;
  }
  DropFixupsInside(*collection);
  collection->Clear();
  while (!EndOfList()) {
    const TValueType next = NextValue();
    if (next == TValueType::vaInt8 || next == TValueType::vaInt16 || next == TValueType::vaInt32)
      ReadInteger();
    ReadListBegin();
    rtl::TCollectionItem* item = collection->Add();
    FItemStack.push_back(item);
    while (!EndOfList()) ReadProperty(item);
    ReadValue();
    FItemStack.pop_back();
  }
  ReadValue();
}

void TStreamReader::DropFixupsInside(const rtl::TCollection& collection) {
  // Only references read inside collection items can lie in one; looking at
  // every other reference for each collection would be quadratic.
  if (FFixupsInItems == 0) return;
  std::vector<const rtl::TCollectionItem*> items;
  for (int i = 0; i < collection.Count(); ++i) items.push_back(collection.Items(i));
  std::erase_if(FFixups, [&](const Fixup& fixup) {
    return std::any_of(fixup.items.begin(), fixup.items.end(), [&](const rtl::TCollectionItem* it) {
      return std::find(items.begin(), items.end(), it) != items.end();
    });
  });
  FFixupsInItems = std::count_if(FFixups.begin(), FFixups.end(),
                                 [](const Fixup& fixup) { return !fixup.items.empty(); });
}

bool TStreamReader::PendingMatches(const char* name) const {
  if (FPendingTaken) return false;
  // Every defined property of a record's texts comes through here. Streams
  // spell names as declared: the same bytes are tried first.
  const qsizetype n = FPendingName.size();
  if (static_cast<qsizetype>(std::strlen(name)) != n) return false;
  return std::memcmp(name, FPendingName.data(), n) == 0 || rtl::SameTextAscii(name, FPendingName);
}

bool TStreamReader::ReadDefinedProperty(rtl::TPersistent* instance, QByteArrayView name) {
  FPendingName = name;
  FPendingTaken = false;
  struct Reset {
    TStreamReader& reader;
    ~Reset() { reader.FPendingName = QByteArrayView(); }
  } reset{*this};
  instance->DefineProperties(*this);
  return FPendingTaken;
}

void TStreamReader::DefineProperty(const char* name, const ReadProc& read, const WriteProc&, bool) {
  if (!read || !PendingMatches(name)) return;
  FPendingTaken = true;
  FPendingName = QByteArrayView();
  read(*this);
}

void TStreamReader::DefineBinaryProperty(const char* name, const StreamProc& read,
                                         const StreamProc&, bool) {
  if (!read || !PendingMatches(name)) return;
  FPendingTaken = true;
  FPendingName = QByteArrayView();
  const QByteArrayView bytes = ReadBinaryBytes();
  rtl::TMemoryStream stream(FOwner ? rtl::SharedSlice(*FOwner, bytes) : bytes.toByteArray());
  read(stream);
}

rtl::TComponent* TStreamReader::FindReference(const QString& name) const {
  rtl::TComponent* current = nullptr;
  for (const QString& part : name.split(u'.')) {
    if (!current && part.compare(QLatin1StringView("Owner"), Qt::CaseInsensitive) == 0)
      current = FRoot;
    else
      current = (current ? current : FRoot)->FindComponent(part);
    if (!current) return nullptr;
  }
  return current;
}

void TStreamReader::ResolveReferences() {
  for (const Fixup& fixup : FFixups) {
    rtl::TComponent* target = FindReference(fixup.name);
    if (!target) continue;  // a reference that finds nothing stays unset
    try {
      fixup.prop->setObj(*fixup.instance, target);
    } catch (const std::bad_cast&) {
      // A component of another class than the property holds: left unset.
    }
  }
  FFixups.clear();
  FFixupsInItems = 0;
}

}  // namespace persistence
