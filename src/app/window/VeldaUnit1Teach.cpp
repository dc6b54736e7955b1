// Teaching the icon of a formation slot: a double click on the slot, or its
// right-click entry, asks which character the icon shows; that character (or a
// new one) gets the icon's parameter text, and the screenshot is recognised again.
#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>

#include "analysis/TeachIcon.h"
#include "app/window/VeldaUnit1.h"
#include "records/Book.h"
#include "rtl/datamodule.h"

namespace app {

namespace {

// Opens the teach dialog when its slot is double-clicked.
class TSlotDoubleClick final : public QObject {
 public:
  TSlotDoubleClick(TForm1& form, int k, QObject* parent) : QObject(parent), FForm(form), FK(k) {}

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::MouseButtonDblClick ||
        static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
      return false;
    FForm.Guard([this] { FForm.TeachSlot(FK); });
    return true;
  }

 private:
  TForm1& FForm;
  int FK;
};

QString NoIconMessage() {
  return QStringLiteral(
      "このスロットには読み取ったアイコンがありません。相手編成の画像を貼り付けて"
      "「攻め編成 検索」を押してから、もう一度選んでください。");
}

QString ReplaceQuestion(const QString& name) {
  return QStringLiteral(
             "「%1」にはすでにアイコンが登録されています。このアイコンで置き換えますか？")
      .arg(name);
}

}  // namespace

void TForm1::ConnectTeach() {
  for (int k = 1; k <= 5; ++k) {
    QLabel* slot = Slot(k);
    auto* action = new QAction(QStringLiteral("このアイコンを登録…"), slot);
    action->setObjectName(QStringLiteral("TeachSlot%1").arg(k));
    connect(action, &QAction::triggered, this, [this, k] { Guard([this, k] { TeachSlot(k); }); });
    slot->addAction(action);
    slot->setContextMenuPolicy(Qt::ActionsContextMenu);
    slot->installEventFilter(new TSlotDoubleClick(*this, k, slot));
    TeachSlotActions[k - 1] = action;
  }
}

void TForm1::TeachSlot(int k) {
  if (SlotIcons[k - 1].Empty()) {
    Dialogs().ShowMessage(this, NoIconMessage());
    return;
  }
  if (!DBook || !CharaContainer) return;
  // The text the recognition made of the same square.
  const QString para = SlotParams[k - 1];
  TTeachRequest request;
  request.Icon = SlotIcons[k - 1].Image();
  request.Slot = k;
  request.Caption = Slot(k)->text();
  request.Entries = analysis::TeachEntries(DBook);
  request.RefuseName = [this](const QString& name) {
    return analysis::NewCharaRefusal(DBook, name);
  };
  const std::optional<TTeachAnswer> answer = Dialogs().AskTeach(this, request);
  // A close for a signal may have run while the dialog was open.
  if (!answer || !DBook || !CharaContainer) return;
  if (answer->Entry >= 0) {
    const records::TDataItem* chosen = analysis::TeachRecord(DBook, answer->Entry, answer->Name);
    if (!chosen) return;
    if (analysis::IsTaughtPara(chosen->GetStringByName(QStringLiteral("GazouPara"))) &&
        !Dialogs().Confirm(this, ReplaceQuestion(answer->Name)))
      return;
    // Looked up again: the question, too, lets a close run.
    records::TDataItem* record = analysis::TeachRecord(DBook, answer->Entry, answer->Name);
    if (!record) return;
    analysis::StoreIconPara(*record, para);
  } else {
    if (const QString refusal = analysis::NewCharaRefusal(DBook, answer->Name);
        !refusal.isEmpty()) {
      Dialogs().ShowMessage(this, refusal);
      return;
    }
    analysis::AddTaughtChara(*DBook, *CharaContainer, answer->Name, answer->Groups, para);
    CharaBookGrew();
  }
  if (Image1->HasPicture())
    Button26Click(Button26);
  else
    Slot(k)->setText(answer->Name);
}

}  // namespace app
