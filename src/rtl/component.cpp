#include "component.h"

#include <QStringView>

#include "errors.h"
#include "filer.h"

namespace rtl {

const ClassInfo& TComponent::StaticClassInfo() {
  static const ClassInfo info{
      QStringLiteral("TComponent"),
      &TPersistent::StaticClassInfo(),
      &CreateComponent<TComponent>,
      {StringProp<TComponent>("Name", &TComponent::GetName, &TComponent::SetName, false),
       IntegerProp<TComponent>("Tag", &TComponent::Tag, &TComponent::SetTag, 0)}};
  return info;
}

TComponent::TComponent(TComponent* owner) {
  if (owner) owner->InsertComponent(this);
}

TComponent::~TComponent() {
  FDestroying = true;
  while (!FComponents.empty()) {
    TComponent* newest = FComponents.back();
    RemoveComponent(newest);
    delete newest;
  }
  if (FOwner) FOwner->RemoveComponent(this);
}

void TComponent::InsertComponent(TComponent* component) {
  if (!component->FName.isEmpty()) {
    const TComponent* holder = FindComponent(component->FName);
    if (holder && holder != component)
      throw EComponentError(Format(msg::DuplicateName, {component->FName}));
  }
  // A component has one owner: leave the old owner's list before joining this one.
  if (component->FOwner) component->FOwner->RemoveComponent(component);
  component->FOwner = this;
  component->FOwnerPos = FComponents.insert(FComponents.end(), component);
  if (!component->FName.isEmpty()) FNameIndex.insert({component->FName}, component);
}

void TComponent::RemoveComponent(TComponent* component) {
  if (component->FOwner != this) return;
  FComponents.erase(component->FOwnerPos);
  if (!component->FName.isEmpty()) {
    auto it = FNameIndex.find({component->FName});
    if (it != FNameIndex.end() && it.value() == component) FNameIndex.erase(it);
  }
  component->FOwner = nullptr;
}

void TComponent::AdoptComponents(TComponent& from) {
  if (&from == this) return;
  // The smaller index is looked up in and then merged into the larger one:
  // a built book of millions of records joins a container of a few components.
  const bool fromLarger = from.FNameIndex.size() > FNameIndex.size();
  const auto& smaller = fromLarger ? FNameIndex : from.FNameIndex;
  const auto& larger = fromLarger ? from.FNameIndex : FNameIndex;
  for (auto it = smaller.cbegin(); it != smaller.cend(); ++it) {
    const auto found = larger.constFind(it.key());
    if (found == larger.cend()) continue;
    const TComponent* incoming = fromLarger ? found.value() : it.value();
    throw EComponentError(Format(msg::DuplicateName, {incoming->FName}));
  }
  for (TComponent* component : from.FComponents) component->FOwner = this;
  // Splicing keeps each component's position iterator valid in its new list.
  FComponents.splice(FComponents.end(), from.FComponents);
  if (fromLarger) FNameIndex.swap(from.FNameIndex);
  FNameIndex.insert(from.FNameIndex);
  from.FNameIndex.clear();
}

TComponent* TComponent::FindComponent(const QString& name) const {
  if (name.isEmpty()) return nullptr;
  return FNameIndex.value({name}, nullptr);
}

namespace {

bool IsAscii(QStringView name) {
  for (const QChar c : name)
    if (c.unicode() >= 0x80) return false;
  return true;
}

char16_t AsciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c; }

}  // namespace

// Names are nearly always ASCII, whose folding is plain lower case; Qt's
// general folding costs more than the rest of naming a record.
bool operator==(const TComponentNameKey& a, const TComponentNameKey& b) {
  const QString& x = a.Name;
  const QString& y = b.Name;
  if (x.size() == y.size()) {
    for (qsizetype i = 0; i < x.size(); ++i) {
      const char16_t c = x[i].unicode();
      const char16_t d = y[i].unicode();
      if (c >= 0x80 || d >= 0x80) return x.toCaseFolded() == y.toCaseFolded();
      if (AsciiLower(c) != AsciiLower(d)) return false;
    }
    return true;
  }
  // Only folding beyond ASCII changes a length.
  return !(IsAscii(x) && IsAscii(y)) && x.toCaseFolded() == y.toCaseFolded();
}

size_t qHash(const TComponentNameKey& key, size_t seed) {
  static constexpr qsizetype kShort = 64;
  const qsizetype n = key.Name.size();
  if (n <= kShort) {
    char16_t folded[kShort];
    qsizetype i = 0;
    for (; i < n && key.Name[i].unicode() < 0x80; ++i)
      folded[i] = AsciiLower(key.Name[i].unicode());
    if (i == n) return qHash(QStringView(folded, n), seed);
  }
  return qHash(key.Name.toCaseFolded(), seed);
}

namespace {

bool IsAsciiIdent(const QString& name, bool& ascii) {
  ascii = true;
  for (qsizetype i = 0; i < name.size(); ++i) {
    const char16_t c = name[i].unicode();
    if (c >= 0x80) {
      ascii = false;
      return false;
    }
    const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
    if (!(letter || (i > 0 && c >= u'0' && c <= u'9'))) return false;
  }
  return true;
}

}  // namespace

bool TComponent::IsValidIdent(const QString& name) {
  if (name.isEmpty()) return false;
  bool ascii = true;
  const bool valid = IsAsciiIdent(name, ascii);
  if (ascii) return valid;
  bool first = true;
  for (char32_t c : QStringView(name).toUcs4()) {
    const bool letter = QChar::isLetter(c) || c == U'_';
    if (first ? !letter : !(letter || QChar::isDigit(c))) return false;
    first = false;
  }
  return true;
}

void TComponent::SetName(const QString& newName) {
  if (newName == FName) return;
  if (!newName.isEmpty() && !IsValidIdent(newName))
    throw EComponentError(Format(msg::InvalidName, {newName}));
  if (FOwner) {
    auto& index = FOwner->FNameIndex;
    const TComponentNameKey oldKey{FName};
    const TComponentNameKey newKey{newName};
    if (!FName.isEmpty() && newKey == oldKey) {
      // Its own name in other letters: the key takes the new spelling.
      index.remove(oldKey);
      index.insert(newKey, this);
    } else {
      if (!newName.isEmpty()) {
        // One lookup: the slot is new unless another component holds the name.
        const qsizetype before = index.size();
        TComponent*& slot = index[newKey];
        if (index.size() == before) throw EComponentError(Format(msg::DuplicateName, {newName}));
        slot = this;
      }
      if (!FName.isEmpty()) index.remove(oldKey);
    }
  }
  FName = newName;
}

void TComponent::GetChildren(const GetChildProc&, TComponent*) {}
void TComponent::SetChildOrder(TComponent*, int) {}
void TComponent::SetParentComponent(TComponent*) {}

void TComponent::DefineProperties(TFiler& filer) {
  const quint16 left = FDesignInfo & 0xFFFF;
  const quint16 top = FDesignInfo >> 16;
  filer.DefineProperty(
      "Left",
      [this](TReader& r) {
        FDesignInfo = (FDesignInfo & 0xFFFF0000u) | (quint32(r.ReadInteger()) & 0xFFFF);
      },
      [left](TWriter& w) { w.WriteInteger(left); }, left != 0);
  filer.DefineProperty(
      "Top",
      [this](TReader& r) {
        FDesignInfo = (FDesignInfo & 0xFFFFu) | (quint32(r.ReadInteger()) << 16);
      },
      [top](TWriter& w) { w.WriteInteger(top); }, top != 0);
}

}  // namespace rtl
