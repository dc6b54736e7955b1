#pragma once
// The component base: ownership, names, tag and the stream hooks.
#include <QString>
#include <functional>
#include <list>

#include "componentnames.h"
#include "persistent.h"

namespace rtl {

class TComponent : public TPersistent {
  RTL_DECLARE_CLASS(TComponent)
 public:
  using GetChildProc = std::function<void(TComponent*)>;

  explicit TComponent(TComponent* owner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* Owner() const { return FOwner; }
  const QString& Name() const { return FName; }
  QString GetName() const { return FName; }
  // Renames by the naming rules; on error the name is unchanged.
  void SetName(const QString& newName);
  qint32 Tag() const { return FTag; }
  void SetTag(qint32 value) { FTag = value; }

  int ComponentCount() const { return static_cast<int>(FComponents.size()); }
  const std::list<TComponent*>& Components() const { return FComponents; }
  // The owned component of that name, letter case ignored, or null.
  TComponent* FindComponent(const QString& name) const;
  void InsertComponent(TComponent* component);
  void RemoveComponent(TComponent* component);
  // Moves every component that `from` owns to this owner, in their order, in
  // one pass. A name this owner already gives to a component raises the
  // naming error before anything moves.
  void AdoptComponents(TComponent& from);
  // Makes room for count named components, for a caller about to add many.
  void ReserveComponents(qsizetype count) { FNames.Reserve(count); }

  // Design position, held for the defined properties "Left" and "Top".
  quint32 DesignInfo() const { return FDesignInfo; }
  void SetDesignInfo(quint32 value) { FDesignInfo = value; }

  bool IsLoading() const { return FLoading; }
  void SetLoading(bool loading) { FLoading = loading; }
  bool IsInline() const { return FInline; }
  void SetInline(bool value) { FInline = value; }

  // Stream hooks.
  virtual void GetChildren(const GetChildProc& proc, TComponent* root);
  virtual void SetChildOrder(TComponent* child, int order);
  virtual bool HasParent() const { return false; }
  virtual TComponent* GetParentComponent() const { return nullptr; }
  virtual void SetParentComponent(TComponent* value);
  virtual void Loaded() { FLoading = false; }
  void DefineProperties(TFiler& filer) override;

  static bool IsValidIdent(const QString& name);

 private:
  TComponent* FOwner = nullptr;
  std::list<TComponent*>::iterator FOwnerPos;
  std::list<TComponent*> FComponents;
  TComponentNames FNames;  // owned components by name
  QString FName;
  qint32 FTag = 0;
  quint32 FDesignInfo = 0;
  bool FLoading = false;
  bool FInline = false;
  bool FDestroying = false;
};

}  // namespace rtl
