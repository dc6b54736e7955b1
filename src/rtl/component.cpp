/*
 * Implements the component base. An owner keeps its owned components in insertion order in a list
 * and, for those with names, in a case-insensitive name index, while each component holds its
 * owner and its position in that list. InsertComponent, RemoveComponent, SetName and
 * AdoptComponents keep the list, the index and the owner pointers in step. They check for
 * duplicate names and reserve index room before changing anything, so a throw leaves everything as
 * it was. Destruction deletes owned components newest first. Left and Top stream the two halves of
 * the design position.
 */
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
  // With the index empty, each RemoveComponent below returns from the index removal at once
  // instead of searching it.
  FNames.Clear();  // no owned component is looked up by name any more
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
    // A component already held by this owner under its own name does not count as a duplicate.
    if (holder && holder != component)
      throw EComponentError(Format(msg::DuplicateName, {component->FName}));
  }
  // Room is reserved before the component leaves its old owner, so an allocation failure leaves it
  // where it was.
  if (!component->FName.isEmpty()) FNames.Reserve(FNames.Size() + 1);
  // A component has one owner: leave the old owner's list before joining this one.
  if (component->FOwner) component->FOwner->RemoveComponent(component);
  component->FOwner = this;
  // The stored list iterator lets RemoveComponent erase the entry in constant time.
  component->FOwnerPos = FComponents.insert(FComponents.end(), component);
  if (!component->FName.isEmpty()) FNames.Insert(component);
}

void TComponent::RemoveComponent(TComponent* component) {
  if (component->FOwner != this) return;
  FComponents.erase(component->FOwnerPos);
  if (!component->FName.isEmpty()) FNames.Remove(component);
  component->FOwner = nullptr;
}

void TComponent::AdoptComponents(TComponent& from) {
  if (&from == this) return;
  // The smaller index is looked up in and then merged into the larger one:
  // a built book of millions of records joins a container of a few components.
  const bool fromLarger = from.FNames.Size() > FNames.Size();
  const TComponentNames& smaller = fromLarger ? FNames : from.FNames;
  TComponentNames& larger = fromLarger ? from.FNames : FNames;
  smaller.ForEach([&](TComponent* component) {
    const TComponent* found = larger.Find(component->FName);
    if (found)
      throw EComponentError(Format(msg::DuplicateName, {(fromLarger ? found : component)->FName}));
  });
  // The reservation covers both sizes before the swap, and after the swap FNames is this same
  // table, so the inserts below never need to grow it.
  larger.Reserve(FNames.Size() + from.FNames.Size());  // may throw: nothing has moved yet
  if (fromLarger) FNames.Swap(from.FNames);
  from.FNames.ForEach([this](TComponent* component) { FNames.Insert(component); });
  from.FNames.Clear();
  for (TComponent* component : from.FComponents) component->FOwner = this;
  // Splicing keeps each component's position iterator valid in its new list.
  FComponents.splice(FComponents.end(), from.FComponents);
}

TComponent* TComponent::FindComponent(const QString& name) const {
  if (name.isEmpty()) return nullptr;
  return FNames.Find(name);
}

namespace {

// Decides ASCII names directly. ascii turns false at the first code of 0x80 or more, and the
// caller then decides those names by Unicode letters and digits.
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
  // toUcs4 combines surrogate pairs, so a letter beyond the basic plane counts as one character.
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
  if (!FOwner) {
    FName = newName;
    return;
  }
  TComponentNames& names = FOwner->FNames;
  // The hash is computed once and used for both the duplicate lookup and the insert.
  const quint32 hash = newName.isEmpty() ? 0 : TComponentNames::Hash(newName);
  if (!newName.isEmpty()) {
    const TComponent* holder = names.Find(newName, hash);
    if (holder && holder != this) throw EComponentError(Format(msg::DuplicateName, {newName}));
    names.Reserve(names.Size() + 1);  // may throw: nothing has changed yet
  }
  if (!FName.isEmpty()) names.Remove(this);
  FName = newName;
  if (!FName.isEmpty()) names.Insert(this, hash);
}

void TComponent::GetChildren(const GetChildProc&, TComponent*) {}
void TComponent::SetChildOrder(TComponent*, int) {}
void TComponent::SetParentComponent(TComponent*) {}

void TComponent::DefineProperties(TFiler& filer) {
  // The low 16 bits hold Left and the high 16 bits hold Top, so 0x00200010 gives Left 16 and Top
  // 32.
  const quint16 left = FDesignInfo & 0xFFFF;
  const quint16 top = FDesignInfo >> 16;
  filer.DefineProperty(
      "Left",
      [this](TReader& r) {
        // Only the low half is replaced, and the value read is cut to 16 bits.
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
