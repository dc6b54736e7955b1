// What the keyboard and the window's context menu reach: the search, the undo
// of a delete, the cut of whole screenshots, and the tree without the mouse.
#include <QAction>
#include <QKeyEvent>
#include <QPushButton>
#include <QTreeWidget>

#include "app/window/VeldaUnit1.h"

namespace app {

bool TForm1::TreeKeyPressed(QKeyEvent* event) {
  const int key = event->key();
  if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Space) return false;
  if (event->modifiers() & ~Qt::KeypadModifier) return false;
  QTreeWidgetItem* item = TreeView1->currentItem();
  if (!item) return false;
  // Space would only toggle the selection; the pick needs the item selected.
  TreeView1->clearSelection();
  item->setSelected(true);
  Guard([this] { TreeView1Click(TreeView1); });
  return true;
}

void TForm1::ConnectActions() {
  using Handler = void (TForm1::*)(QObject*);
  // Window-wide keys: a text box that has the focus keeps its own Ctrl+Z.
  auto action = [this](const char* name, const QString& caption, QList<QKeySequence> keys,
                       Handler handler) {
    auto* a = new QAction(caption, FContent);
    a->setObjectName(QString::fromLatin1(name));
    a->setShortcuts(keys);
    connect(a, &QAction::triggered, this,
            [this, a, handler] { Guard([&] { (this->*handler)(a); }); });
    FContent->addAction(a);
    return a;
  };
  SearchKeys = action("SearchKeys", QStringLiteral("攻め編成 検索"),
                      {QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_Return),
                       QKeySequence(Qt::CTRL | Qt::Key_Enter)},
                      &TForm1::Button26Click);
  UndoDelete = action("UndoDelete", QStringLiteral("削除を元に戻す"), {QKeySequence::Undo},
                      &TForm1::UndoDeleteExecute);
  UndoDelete->setEnabled(false);
  CutAgain =
      action("CutAgain", QStringLiteral("アイコンの範囲を切り取る…"), {}, &TForm1::CutAgainExecute);
  PasteUncut = action("PasteUncut", QStringLiteral("切り取らずに相手編成画像を貼付"),
                      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V)}, &TForm1::PasteUncutExecute);
  FContent->setContextMenuPolicy(Qt::ActionsContextMenu);
  connect(ButtonCutClear, &QPushButton::clicked, this,
          [this] { Guard([this] { ButtonCutClearClick(ButtonCutClear); }); });
  TreeView1->installEventFilter(this);
}

}  // namespace app
