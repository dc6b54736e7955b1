#include "KSNode.h"

#include <algorithm>

#include "rtl/errors.h"

namespace records {

const rtl::ClassInfo& TKSNode::StaticClassInfo() {
  static const rtl::ClassInfo info{QStringLiteral("TKSNode"), &rtl::TComponent::StaticClassInfo(),
                                   &rtl::CreateComponent<TKSNode>, {}};
  return info;
}

TKSNode::TKSNode(rtl::TComponent* owner) : rtl::TComponent(owner) {}

TKSNode::~TKSNode() {
  if (FParent) FParent->Remove(this);
  if (FItems) {
    // Children leave the list one by one from the front; taking each out
    // before it is destroyed keeps this linear for large books.
    std::vector<TKSNode*>& items = *FItems;
    for (size_t i = 0; i < items.size(); ++i) {
      TKSNode* child = items[i];
      items[i] = nullptr;
      child->FParent = nullptr;
      delete child;
    }
    FItems.reset();
  }
}

void TKSNode::Assign(rtl::TPersistent* source) {
  if (!dynamic_cast<TKSNode*>(source))
    throw rtl::EGeneralError(QString::fromUtf8(rtl::msg::ClassMismatch));
}

TKSNode* TKSNode::GetItem(int index) const {
  if (!FItems) return nullptr;
  if (index < 0 || index >= GetCount()) rtl::RaiseListIndexError(index);
  return (*FItems)[index];
}

int TKSNode::IndexOf(const TKSNode* item) const {
  if (!FItems) return -1;
  // A node is in the list at most once; records are mostly destroyed newest
  // first, so looking from the end keeps a container's teardown linear.
  auto it = std::find(FItems->rbegin(), FItems->rend(), item);
  return it == FItems->rend() ? -1 : static_cast<int>(FItems->rend() - it - 1);
}

void TKSNode::Insert(int index, TKSNode* item) {
  if (item->FParent) return;
  if (!FItems) FItems = std::make_unique<std::vector<TKSNode*>>();
  if (index < 0 || index > GetCount()) rtl::RaiseListIndexError(index);
  FItems->insert(FItems->begin() + index, item);
  item->FParent = this;
}

void TKSNode::Add(TKSNode* item) { Insert(GetCount(), item); }

void TKSNode::Delete(int index) {
  if (!FItems || index < 0 || index >= GetCount()) return;
  TKSNode* removed = (*FItems)[index];
  FItems->erase(FItems->begin() + index);
  removed->FParent = nullptr;
}

void TKSNode::Remove(TKSNode* item) {
  const int index = IndexOf(item);
  if (index >= 0) Delete(index);
}

int TKSNode::GetItemIndex() const { return FParent ? FParent->IndexOf(this) : -1; }

void TKSNode::SetItemIndex(int value) {
  if (!FParent) return;
  const int n = FParent->GetCount();
  value = std::clamp(value, 0, n - 1);
  if (value == GetItemIndex()) return;
  TKSNode* parent = FParent;
  parent->Remove(this);
  parent->Insert(value, this);
}

void TKSNode::GetChildrenKS(const TGetChildProcKS& proc, rtl::TComponent* root) {
  for (int i = 0; i < GetCount(); ++i) proc((*FItems)[i], root);
}

void TKSNode::GetChildren(const GetChildProc& proc, rtl::TComponent*) {
  for (int i = 0; i < GetCount(); ++i) {
    TKSNode* child = (*FItems)[i];
    if (child->Owner()) proc(child);
  }
}

void TKSNode::SetChildOrder(rtl::TComponent* child, int order) {
  auto* node = dynamic_cast<TKSNode*>(child);
  if (!node) rtl::RaiseInvalidCast();
  node->SetItemIndex(order);
}

void TKSNode::SetParentComponent(rtl::TComponent* value) {
  if (FParent) FParent->Remove(this);
  if (auto* root = dynamic_cast<TKSRoot*>(value))
    root->Items()->Add(this);
  else if (auto* node = dynamic_cast<TKSNode*>(value))
    node->Add(this);
}

const rtl::ClassInfo& TKSCustomRoot::StaticClassInfo() {
  static const rtl::ClassInfo info{QStringLiteral("TKSCustomRoot"),
                                   &rtl::TComponent::StaticClassInfo(),
                                   &rtl::CreateComponent<TKSCustomRoot>, {}};
  return info;
}

TKSCustomRoot::TKSCustomRoot(rtl::TComponent* owner) : rtl::TComponent(owner) {
  FItems = CreateTopNode();
}

TKSCustomRoot::~TKSCustomRoot() { delete FItems; }

TKSNode* TKSCustomRoot::CreateTopNode() { return new TKSNode(this); }

void TKSCustomRoot::GetChildren(const GetChildProc& proc, rtl::TComponent* root) {
  FItems->GetChildren(proc, root);
}

void TKSCustomRoot::SetChildOrder(rtl::TComponent* child, int order) {
  FItems->SetChildOrder(child, order);
}

const rtl::ClassInfo& TKSRoot::StaticClassInfo() {
  static const rtl::ClassInfo info{
      QStringLiteral("TKSRoot"),
      &TKSCustomRoot::StaticClassInfo(),
      &rtl::CreateComponent<TKSRoot>,
      {rtl::ObjectProp<TKSCustomRoot, TKSNode>("Items", &TKSCustomRoot::Items, nullptr)}};
  return info;
}

}  // namespace records
