// The character tree: every character of the character book under three
// levels of groups.
#include <QTreeWidget>

#include "app/window/CharaTreeBuilder.h"
#include "app/window/VeldaUnit1.h"
#include "records/Book.h"
#include "rtl/datamodule.h"

namespace app {

// A new last child of parent, or a new last top-level node without one; collapsed.
QTreeWidgetItem* TCharaTreeBuilder::AddNode(QTreeWidgetItem* parent, const QString& text) {
  auto* node = new QTreeWidgetItem(QStringList{text});
  if (parent)
    parent->addChild(node);
  else
    FTree->addTopLevelItem(node);
  return node;
}

void TCharaTreeBuilder::Add(const QString& g1, const QString& g2, const QString& g3,
                            const QString& name) {
  const QString* groups[] = {&g1, &g2, &g3};
  for (int level = 0; level < 3; ++level) {
    // Each level is compared only with the same level of the character before.
    if (*groups[level] == FPrevious[level]) continue;
    FNodes[level] = AddNode(level > 0 ? FNodes[level - 1] : nullptr, *groups[level]);
    FPrevious[level] = *groups[level];
  }
  AddNode(FNodes[2], name);
}

void TForm1::MakeTreeViewByDfm() {
  records::TBook* book = records::FindBook(CharaContainer, QStringLiteral("Book_ID1"));
  if (!book) return;
  TCharaTreeBuilder builder(TreeView1);
  records::TKSNode* records = book->Items();
  for (int i = 0; i < records->GetCount(); ++i) {
    const auto* record = dynamic_cast<const records::TDataItem*>(records->GetItem(i));
    if (!record) continue;
    builder.Add(record->GetStringByName(QStringLiteral("CharaIdx1")),
                record->GetStringByName(QStringLiteral("CharaIdx2")),
                record->GetStringByName(QStringLiteral("CharaIdx3")),
                record->GetStringByName(QStringLiteral("CharaName")));
  }
}

void TForm1::Button10Click(QObject*) { TreeView1->collapseAll(); }

void TForm1::Button11Click(QObject*) { TreeView1->expandAll(); }

}  // namespace app
