// The character tree: every character of the character book under three
// levels of groups.
#include <QTreeWidget>

#include "app/VeldaUnit1.h"
#include "records/Book.h"
#include "rtl/datamodule.h"

namespace app {

namespace {

// A new last child of parent, or a new last top-level node without one; collapsed.
QTreeWidgetItem* AddNode(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& text) {
  auto* node = new QTreeWidgetItem(QStringList{text});
  if (parent)
    parent->addChild(node);
  else
    tree->addTopLevelItem(node);
  return node;
}

}  // namespace

void TForm1::MakeTreeViewByDfm() {
  records::TBook* book = FindBook(CharaContainer, QStringLiteral("Book_ID1"));
  if (!book) return;
  QString previous1, previous2, previous3;
  QTreeWidgetItem *node1 = nullptr, *node2 = nullptr, *node3 = nullptr;
  records::TKSNode* records = book->Items();
  for (int i = 0; i < records->GetCount(); ++i) {
    const auto* record = dynamic_cast<const records::TDataItem*>(records->GetItem(i));
    if (!record) continue;
    const QString g1 = record->GetStringByName(QStringLiteral("CharaIdx1"));
    const QString g2 = record->GetStringByName(QStringLiteral("CharaIdx2"));
    const QString g3 = record->GetStringByName(QStringLiteral("CharaIdx3"));
    const QString name = record->GetStringByName(QStringLiteral("CharaName"));
    // Each level is compared only with the same level of the record before.
    if (g1 != previous1) {
      node1 = AddNode(TreeView1, nullptr, g1);
      previous1 = g1;
    }
    if (g2 != previous2) {
      node2 = AddNode(TreeView1, node1, g2);
      previous2 = g2;
    }
    if (g3 != previous3) {
      node3 = AddNode(TreeView1, node2, g3);
      previous3 = g3;
    }
    AddNode(TreeView1, node3, name);
  }
}

void TForm1::Button10Click(QObject*) { TreeView1->collapseAll(); }

void TForm1::Button11Click(QObject*) { TreeView1->expandAll(); }

}  // namespace app
