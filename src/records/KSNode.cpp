#include "KSNode.h"

#include <algorithm>

#include "rtl/errors.h"

namespace records {

const rtl::ClassInfo& TKSNode::StaticClassInfo() {
  static const rtl::ClassInfo info{QStringLiteral("TKSNode"), &rtl::TComponent::StaticClassInfo(),
                                   &rtl::CreateComponent<TKSNode>, {}};
  return info;
}

// The children in order. A child that leaves makes a hole that the next access
// by position closes, so that records leaving a large list one by one, in any
// order, cost a constant each. A child position read from a stream moves the
// child that was just appended; such moves are recorded and applied in one pass
// that gives the order of moving them one by one.
struct TKSNode::ChildList {
  std::vector<TKSNode*> entries;
  int holes = 0;
  // Slots from settled on came in since the last pass; positions[i] is the
  // position slot settled + i was put at among the children before it.
  size_t settled = 0;
  std::vector<int> positions;
  bool Moving() const { return !positions.empty(); }
};

namespace {

size_t LowBit(size_t i) { return i & (~i + 1); }

// The order of a list whose first base entries stay in order while each later
// entry k is put at positions[k] among the entries before it: the last one
// takes its position among all places, each earlier one its position among the
// places that later ones leave free (found in a tree of free-place counts).
std::vector<TKSNode*> PlaceInOrder(const std::vector<TKSNode*>& entries, size_t base,
                                   const std::vector<int>& positions) {
  const size_t n = entries.size();
  std::vector<int> freeCounts(n + 1);
  for (size_t i = 1; i <= n; ++i) freeCounts[i] = static_cast<int>(LowBit(i));
  size_t top = 1;
  while (top * 2 <= n) top *= 2;
  std::vector<TKSNode*> out(n, nullptr);
  for (size_t k = positions.size(); k-- > 0;) {
    int wanted = positions[k] + 1;
    size_t place = 0;
    for (size_t step = top; step > 0; step /= 2) {
      if (place + step <= n && freeCounts[place + step] < wanted) {
        place += step;
        wanted -= freeCounts[place];
      }
    }
    out[place] = entries[base + k];
    for (size_t i = place + 1; i <= n; i += LowBit(i)) --freeCounts[i];
  }
  size_t next = 0;
  for (TKSNode*& entry : out)
    if (!entry) entry = entries[next++];
  return out;
}

}  // namespace

TKSNode::TKSNode(rtl::TComponent* owner) : rtl::TComponent(owner) {}

TKSNode::~TKSNode() {
  if (FParent) FParent->Remove(this);
  if (FItems) {
    Settle();
    // Each child is taken out before it is destroyed, so it does not look
    // itself up in this list.
    std::vector<TKSNode*>& items = FItems->entries;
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

int TKSNode::GetCount() const {
  return FItems ? static_cast<int>(FItems->entries.size()) - FItems->holes : 0;
}

void TKSNode::Settle() const {
  if (!FItems) return;
  ChildList& list = *FItems;
  if (list.Moving()) {
    list.entries = PlaceInOrder(list.entries, list.settled, list.positions);
    list.positions = {};
  } else if (list.holes > 0) {
    std::erase(list.entries, nullptr);
    list.holes = 0;
  } else {
    return;
  }
  for (size_t i = 0; i < list.entries.size(); ++i) list.entries[i]->FSlot = static_cast<int>(i);
}

TKSNode* TKSNode::GetItem(int index) const {
  if (!FItems) return nullptr;
  if (index < 0 || index >= GetCount()) rtl::RaiseListIndexError(index);
  Settle();
  return FItems->entries[index];
}

int TKSNode::IndexOf(const TKSNode* item) const {
  if (!FItems || !item || item->FParent != this) return -1;
  Settle();
  return item->FSlot;
}

void TKSNode::Insert(int index, TKSNode* item) {
  if (item->FParent) return;
  if (!FItems) FItems = std::make_unique<ChildList>();
  const int count = GetCount();
  if (index < 0 || index > count) rtl::RaiseListIndexError(index);
  ChildList& list = *FItems;
  if (index == count) {
    if (list.Moving()) list.positions.push_back(count);
    item->FSlot = static_cast<int>(list.entries.size());
    list.entries.push_back(item);
  } else {
    Settle();
    list.entries.insert(list.entries.begin() + index, item);
    for (size_t i = index; i < list.entries.size(); ++i) list.entries[i]->FSlot = static_cast<int>(i);
  }
  item->FParent = this;
  FChildStamp = rtl::NewChangeStamp();
}

void TKSNode::Add(TKSNode* item) { Insert(GetCount(), item); }

void TKSNode::Delete(int index) {
  if (!FItems || index < 0 || index >= GetCount()) return;
  Remove(GetItem(index));
}

void TKSNode::Remove(TKSNode* item) {
  if (!FItems || !item || item->FParent != this) return;
  ChildList& list = *FItems;
  if (list.Moving()) Settle();
  if (static_cast<size_t>(item->FSlot) + 1 == list.entries.size()) {
    list.entries.pop_back();
  } else {
    list.entries[item->FSlot] = nullptr;
    ++list.holes;
  }
  if (list.holes == static_cast<int>(list.entries.size())) {
    list.entries.clear();
    list.holes = 0;
  }
  item->FParent = nullptr;
  item->FSlot = -1;
  FChildStamp = rtl::NewChangeStamp();
}

int TKSNode::GetItemIndex() const { return FParent ? FParent->IndexOf(this) : -1; }

int TKSNode::LastChildPosition(const TKSNode* child) const {
  const ChildList& list = *FItems;
  if (list.entries.empty() || list.entries.back() != child) return -1;
  return list.Moving() ? list.positions.back() : GetCount() - 1;
}

void TKSNode::RecordMove(int position) {
  FChildStamp = rtl::NewChangeStamp();
  ChildList& list = *FItems;
  if (!list.Moving()) {
    Settle();
    list.settled = list.entries.size() - 1;
    list.positions.push_back(position);
  } else {
    // Moving the last child again is putting it at the new position instead.
    list.positions.back() = position;
  }
}

void TKSNode::SetItemIndex(int value) {
  if (!FParent) return;
  const int n = FParent->GetCount();
  value = std::clamp(value, 0, n - 1);
  // The child just appended (as a stream reads it) is moved by recording it.
  if (const int last = FParent->LastChildPosition(this); last >= 0) {
    if (value != last) FParent->RecordMove(value);
    return;
  }
  if (value == GetItemIndex()) return;
  TKSNode* parent = FParent;
  parent->Remove(this);
  parent->Insert(value, this);
}

void TKSNode::GetChildrenKS(const TGetChildProcKS& proc, rtl::TComponent* root) {
  for (int i = 0; i < GetCount(); ++i) proc(GetItem(i), root);
}

void TKSNode::GetChildren(const GetChildProc& proc, rtl::TComponent*) {
  for (int i = 0; i < GetCount(); ++i) {
    TKSNode* child = GetItem(i);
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
  if (!value) return;
  // The class table answers what a dynamic cast would, for a fraction of its
  // cost: every record is read through here.
  const rtl::ClassInfo& info = value->GetClassInfo();
  if (info.InheritsFrom(TKSRoot::StaticClassInfo()))
    static_cast<TKSRoot*>(value)->Items()->Add(this);
  else if (info.InheritsFrom(TKSNode::StaticClassInfo()))
    static_cast<TKSNode*>(value)->Add(this);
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
