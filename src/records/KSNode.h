#pragma once
// Tree nodes with ordered children, and roots that own an invisible top node.
#include <memory>
#include <vector>

#include "rtl/changestamp.h"
#include "rtl/component.h"

namespace records {

class TKSNode;
using TGetChildProcKS = std::function<void(TKSNode* child, rtl::TComponent* root)>;

class TKSNode : public rtl::TComponent {
  RTL_DECLARE_CLASS(TKSNode)
 public:
  explicit TKSNode(rtl::TComponent* owner);
  ~TKSNode() override;

  void Assign(rtl::TPersistent* source) override;

  int GetCount() const;
  int Count() const { return GetCount(); }
  // Null when the node never had a child list.
  TKSNode* GetItem(int index) const;
  TKSNode* Items(int index) const { return GetItem(index); }
  int IndexOf(const TKSNode* item) const;
  void Insert(int index, TKSNode* item);
  virtual void Add(TKSNode* item);
  void Delete(int index);
  void Remove(TKSNode* item);
  int GetItemIndex() const;
  void SetItemIndex(int value);
  TKSNode* Parent() const { return FParent; }
  // A new stamp whenever a child comes, goes or moves.
  quint64 ChildStamp() const { return FChildStamp; }

  virtual void GetChildrenKS(const TGetChildProcKS& proc, rtl::TComponent* root);

  void GetChildren(const GetChildProc& proc, rtl::TComponent* root) override;
  void SetChildOrder(rtl::TComponent* child, int order) override;
  bool HasParent() const override { return true; }
  rtl::TComponent* GetParentComponent() const override { return FParent; }
  void SetParentComponent(rtl::TComponent* value) override;

 private:
  struct ChildList;
  // Applies recorded moves and closes holes, so that positions are slots.
  void Settle() const;
  // Records that the last child, just appended, moves to position.
  void RecordMove(int position);
  // The position of a last child that Settle need not compute, or -1.
  int LastChildPosition(const TKSNode* child) const;

  std::unique_ptr<ChildList> FItems;
  TKSNode* FParent = nullptr;
  int FSlot = -1;  // this node's slot in its parent's list
  quint64 FChildStamp = rtl::NewChangeStamp();
};

class TKSCustomRoot : public rtl::TComponent {
  RTL_DECLARE_CLASS(TKSCustomRoot)
 public:
  explicit TKSCustomRoot(rtl::TComponent* owner);
  ~TKSCustomRoot() override;

  TKSNode* Items() const { return FItems; }
  void GetChildren(const GetChildProc& proc, rtl::TComponent* root) override;
  void SetChildOrder(rtl::TComponent* child, int order) override;

 protected:
  virtual TKSNode* CreateTopNode();

 private:
  TKSNode* FItems = nullptr;
};

class TKSRoot : public TKSCustomRoot {
  RTL_DECLARE_CLASS(TKSRoot)
 public:
  using TKSCustomRoot::TKSCustomRoot;
};

}  // namespace records
