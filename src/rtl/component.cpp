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
  if (!component->FName.isEmpty()) FNameIndex.insert(NameKey(component->FName), component);
}

void TComponent::RemoveComponent(TComponent* component) {
  if (component->FOwner != this) return;
  FComponents.erase(component->FOwnerPos);
  if (!component->FName.isEmpty()) {
    auto it = FNameIndex.find(NameKey(component->FName));
    if (it != FNameIndex.end() && it.value() == component) FNameIndex.erase(it);
  }
  component->FOwner = nullptr;
}

TComponent* TComponent::FindComponent(const QString& name) const {
  if (name.isEmpty()) return nullptr;
  return FNameIndex.value(NameKey(name), nullptr);
}

bool TComponent::IsValidIdent(const QString& name) {
  if (name.isEmpty()) return false;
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
  if (FOwner && !newName.isEmpty() && NameKey(newName) != NameKey(FName) &&
      FOwner->FindComponent(newName))
    throw EComponentError(Format(msg::DuplicateName, {newName}));
  if (FOwner) {
    if (!FName.isEmpty()) FOwner->FNameIndex.remove(NameKey(FName));
    if (!newName.isEmpty()) FOwner->FNameIndex.insert(NameKey(newName), this);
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
      [this](TReader& r) { FDesignInfo = (FDesignInfo & 0xFFFF0000u) | (quint32(r.ReadInteger()) & 0xFFFF); },
      [left](TWriter& w) { w.WriteInteger(left); }, left != 0);
  filer.DefineProperty(
      "Top",
      [this](TReader& r) { FDesignInfo = (FDesignInfo & 0xFFFFu) | (quint32(r.ReadInteger()) << 16); },
      [top](TWriter& w) { w.WriteInteger(top); }, top != 0);
}

}  // namespace rtl
