/*
 * Asks which character a slot's icon shows. The left column shows the icon enlarged along with the
 * slot's current caption; the right column has a filter line, the list of matching request
 * entries, and a checkable group for naming a new character with three groups. Refilter rebuilds
 * the list, storing each entry's index into the request in the item's data, so that Answer and
 * NewToggled find the entry whatever the filter shows. UpdateOk runs after every change: it
 * enables 登録 when a row is picked or, in new mode, when the name is non-blank and not refused.
 * Answer is meaningful only after an accept.
 */
#include "TeachDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace app {

namespace {

// A list line: the name, its groups, and whether it is taught already.
QString EntryText(const analysis::TTeachEntry& entry) {
  QStringList groups;
  for (const QString& group : entry.Groups)
    if (!group.isEmpty()) groups << group;
  QString text = entry.Name;
  if (!groups.isEmpty())
    text += QStringLiteral("　（") + groups.join(QStringLiteral(" / ")) + u'）';
  text += entry.Taught ? QStringLiteral("　✔ 登録済み") : QStringLiteral("　― 未登録");
  return text;
}

}  // namespace

TTeachDialog::TTeachDialog(QWidget* parent, const TTeachRequest& request)
    : QDialog(parent), FRequest(request) {
  setObjectName(QStringLiteral("TeachDialog"));
  setWindowTitle(QStringLiteral("アイコンを登録（スロット%1）").arg(request.Slot));
  auto* columns = new QHBoxLayout;

  // The icon as big as the eye needs it, without smoothing its pixels away.
  auto* left = new QVBoxLayout;
  auto* icon = new QLabel(this);
  icon->setObjectName(QStringLiteral("TeachIcon"));
  icon->setFrameShape(QFrame::Box);
  // Fast transformation copies whole pixels, so the enlarged icon keeps its hard edges.
  icon->setPixmap(QPixmap::fromImage(request.Icon.scaled(
      request.Icon.size() * kZoom, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
  left->addWidget(icon);
  auto* shown =
      new QLabel(QStringLiteral("いまの表示：") +
                     (request.Caption.isEmpty() ? QStringLiteral("（空）") : request.Caption),
                 this);
  shown->setWordWrap(true);
  left->addWidget(shown);
  left->addStretch();
  columns->addLayout(left);

  auto* right = new QVBoxLayout;
  auto* hint =
      new QLabel(QStringLiteral("このアイコンのキャラを一覧から選んで「登録」を押してください。"
                                "名前やグループの一部を入力すると絞り込めます。"),
                 this);
  hint->setWordWrap(true);
  right->addWidget(hint);
  FFilter = new QLineEdit(this);
  FFilter->setObjectName(QStringLiteral("TeachFilter"));
  FFilter->setPlaceholderText(QStringLiteral("名前・グループで絞り込み"));
  FFilter->setClearButtonEnabled(true);
  right->addWidget(FFilter);
  FList = new QListWidget(this);
  FList->setObjectName(QStringLiteral("TeachList"));
  FList->setMinimumSize(360, 240);
  // The stretch factor gives the list the space that the column has left over.
  right->addWidget(FList, 1);

  FNewBox = new QGroupBox(QStringLiteral("新しいキャラとして登録"), this);
  FNewBox->setObjectName(QStringLiteral("TeachNew"));
  // While the checkable group is unchecked, Qt disables the fields inside it.
  FNewBox->setCheckable(true);
  FNewBox->setChecked(false);
  auto* form = new QFormLayout(FNewBox);
  FNewName = new QLineEdit(FNewBox);
  FNewName->setObjectName(QStringLiteral("TeachNewName"));
  form->addRow(QStringLiteral("名前"), FNewName);
  // The three fields pair with Groups[0..2], which NewToggled and Answer index directly.
  for (int i = 0; i < 3; ++i) {
    FNewGroups[i] = new QLineEdit(FNewBox);
    FNewGroups[i]->setObjectName(QStringLiteral("TeachNewGroup%1").arg(i + 1));
    form->addRow(QStringLiteral("グループ%1").arg(i + 1), FNewGroups[i]);
  }
  FNewRefusal = new QLabel(FNewBox);
  FNewRefusal->setObjectName(QStringLiteral("TeachNewRefusal"));
  FNewRefusal->setWordWrap(true);
  form->addRow(FNewRefusal);
  right->addWidget(FNewBox);
  columns->addLayout(right, 1);

  auto* buttons = new QDialogButtonBox(this);
  FOk = buttons->addButton(QStringLiteral("登録"), QDialogButtonBox::AcceptRole);
  FOk->setObjectName(QStringLiteral("TeachOk"));
  // Enter presses 登録, but only while UpdateOk has enabled it.
  FOk->setDefault(true);
  QPushButton* cancel =
      buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
  cancel->setObjectName(QStringLiteral("TeachCancel"));
  cancel->setAutoDefault(false);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(columns, 1);
  layout->addWidget(buttons);

  connect(FFilter, &QLineEdit::textChanged, this, [this] { Refilter(); });
  connect(FList, &QListWidget::currentRowChanged, this, [this] { UpdateOk(); });
  // A double-click teaches only when 登録 itself would be allowed.
  connect(FList, &QListWidget::itemDoubleClicked, this, [this] {
    if (FOk->isEnabled()) accept();
  });
  connect(FNewBox, &QGroupBox::toggled, this, [this](bool on) { NewToggled(on); });
  connect(FNewName, &QLineEdit::textChanged, this, [this] { UpdateOk(); });
  Refilter();
  FFilter->setFocus();
}

void TTeachDialog::Refilter() {
  // Clearing drops the current row, so the choice must be made again after each change of the
  // filter.
  FList->clear();
  for (const int i : analysis::FilterTeachEntries(FRequest.Entries, FFilter->text())) {
    auto* item = new QListWidgetItem(EntryText(FRequest.Entries[i]), FList);
    // The index into FRequest.Entries, not the row, because filtering moves the rows.
    item->setData(Qt::UserRole, i);
  }
  // One character left: Enter teaches it.
  if (FList->count() == 1) FList->setCurrentRow(0);
  // Runs after the list is rebuilt so that the button follows the new current row.
  UpdateOk();
}

void TTeachDialog::NewToggled(bool on) {
  // Filter and list are disabled while new mode is on, so that the two ways of answering never
  // mix.
  FFilter->setEnabled(!on);
  FList->setEnabled(!on);
  if (on) {
    // Start from what the player typed and from the groups of the character picked.
    if (FNewName->text().isEmpty()) FNewName->setText(FFilter->text().trimmed());
    if (const QListWidgetItem* item = FList->currentItem()) {
      const analysis::TTeachEntry& entry = FRequest.Entries[item->data(Qt::UserRole).toInt()];
      for (int i = 0; i < 3; ++i)
        if (FNewGroups[i]->text().isEmpty()) FNewGroups[i]->setText(entry.Groups[i]);
    }
    FNewName->setFocus();
  }
  UpdateOk();
}

void TTeachDialog::UpdateOk() {
  if (!FNewBox->isChecked()) {
    FNewRefusal->clear();
    FOk->setEnabled(FList->currentItem() != nullptr);
    return;
  }
  // Without a RefuseName, every name is accepted; a non-empty text is the reason for refusing, and
  // it is shown under the fields.
  const QString refusal = FRequest.RefuseName ? FRequest.RefuseName(FNewName->text()) : QString();
  FNewRefusal->setText(refusal);
  // A name of only spaces is not enough, since Answer trims it.
  FOk->setEnabled(refusal.isEmpty() && !FNewName->text().trimmed().isEmpty());
}

TTeachAnswer TTeachDialog::Answer() const {
  TTeachAnswer answer;
  // In new mode the answer carries the trimmed name and groups, and Entry is not set here.
  if (FNewBox->isChecked()) {
    answer.Name = FNewName->text().trimmed();
    for (int i = 0; i < 3; ++i) answer.Groups[i] = FNewGroups[i]->text().trimmed();
    return answer;
  }
  // Without a current row the answer stays at its defaults; an accept with OK enabled always has
  // one.
  if (const QListWidgetItem* item = FList->currentItem()) {
    answer.Entry = item->data(Qt::UserRole).toInt();
    answer.Name = FRequest.Entries[answer.Entry].Name;
    answer.Groups = FRequest.Entries[answer.Entry].Groups;
  }
  return answer;
}

}  // namespace app
