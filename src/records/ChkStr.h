/*
 * Declares a tree node that adds a caption and a checked flag, both plain stored fields, and a
 * root class for such nodes that adds nothing to TKSRoot.
 */
#pragma once
// Check-string nodes and their root.
#include "KSNode.h"

namespace records {

class TCheckStringItem : public TKSNode {
  RTL_DECLARE_CLASS(TCheckStringItem)
 public:
  using TKSNode::TKSNode;
  QString Caption() const { return FCaption; }
  void SetCaption(const QString& value) { FCaption = value; }
  bool Checked() const { return FChecked; }
  void SetChecked(bool value) { FChecked = value; }

 private:
  QString FCaption;
  bool FChecked = false;
};

class TCheckStrings : public TKSRoot {
  RTL_DECLARE_CLASS(TCheckStrings)
 public:
  using TKSRoot::TKSRoot;
};

}  // namespace records
