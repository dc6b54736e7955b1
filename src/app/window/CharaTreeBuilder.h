#pragma once
// Builds the character tree: three levels of groups and the characters as leaves.
#include <QString>

class QTreeWidget;
class QTreeWidgetItem;

namespace app {

class TCharaTreeBuilder {
 public:
  explicit TCharaTreeBuilder(QTreeWidget* tree) : FTree(tree) {}
  // A level gets a new node only when its text differs from the same level of
  // the character before; the leaf goes under the current third-level node.
  void Add(const QString& g1, const QString& g2, const QString& g3, const QString& name);

 private:
  QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, const QString& text);

  QTreeWidget* FTree;
  QString FPrevious[3];
  QTreeWidgetItem* FNodes[3] = {nullptr, nullptr, nullptr};
};

}  // namespace app
