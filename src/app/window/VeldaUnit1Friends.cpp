// A friend's taught icons, and the ways in that the window offers while the
// character book is empty: a friend's character database, a character list
// chosen as a file, or an empty start.
#include <QAction>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/lifecycle/Progress.h"
#include "app/window/VeldaUnit1.h"
#include "records/Book.h"
#include "rtl/datamodule.h"
#include "rtl/files.h"
#include "tools/FriendIcons.h"

namespace app {

namespace {

const QString kCharaCsv = QStringLiteral("chara.csv");
const QString kFriendFolderKey = QStringLiteral("Friend");
const QString kCsvFolderKey = QStringLiteral("CharaList");

const TOpenDialog kFriendDialog{
    QStringLiteral("キャラDB"),
    QStringLiteral("chara.dfm"),
    {},
    // A friend's file keeps the name it was saved under ("Chara (1).dfm").
    {{QStringLiteral("すべてのデータベース"), QStringLiteral("*.dfm")}}};
const TOpenDialog kCsvDialog{QStringLiteral("キャラクター一覧"),
                             kCharaCsv,
                             {},
                             {{QStringLiteral("CSV ファイル"), QStringLiteral("*.csv")}}};

}  // namespace

void TForm1::CreateFriendControls() {
  ImportFriendIcons =
      new QAction(QStringLiteral("友達のキャラDBからアイコンを取り込む…"), FContent);
  ImportFriendIcons->setObjectName(QStringLiteral("ImportFriendIconsAction"));
  connect(ImportFriendIcons, &QAction::triggered, this,
          [this] { Guard([this] { ImportFriendIconsExecute(ImportFriendIcons); }); });
  FContent->addAction(ImportFriendIcons);

  // Beside the management tools; shown by the management switch.
  ButtonFriendIcons = new QPushButton(QStringLiteral("友達のキャラDBから取り込む"), FContent);
  ButtonFriendIcons->setObjectName(QStringLiteral("ImportFriendIconsButton"));
  ButtonFriendIcons->setGeometry(238, 764, 220, 24);
  ButtonFriendIcons->hide();
  connect(ButtonFriendIcons, &QPushButton::clicked, ImportFriendIcons, &QAction::trigger);

  // Over the empty tree, so that nothing else moves.
  StartPanel = new QFrame(FContent);
  StartPanel->setObjectName(QStringLiteral("StartPanel"));
  StartPanel->setGeometry(7, 39, 225, 442);
  StartPanel->setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
  StartPanel->setAutoFillBackground(true);
  StartPanel->setBackgroundRole(QPalette::Base);
  auto* layout = new QVBoxLayout(StartPanel);
  StartPanelText = new QLabel(StartPanel);
  StartPanelText->setObjectName(QStringLiteral("StartPanelText"));
  StartPanelText->setTextFormat(Qt::PlainText);
  StartPanelText->setWordWrap(true);
  StartPanelText->setText(
      QStringLiteral("キャラクターがまだ登録されていません。次のどれかで始めてください。\n\n"
                     "・友達のキャラDB: 友達の Chara.dfm から、キャラクターと登録済みのアイコンを"
                     "取り込みます。\n"
                     "・chara.csv: キャラクターの一覧（1 行に 1 体: 分類1,分類2,分類3,名前）を"
                     "取り込みます。ファイルはこのフォルダーに chara.csv としてコピーします。\n"
                     "・空のまま: あとから右クリックメニューで友達のキャラDBを取り込めます。\n\n"
                     "データベースは、ウィンドウを閉じるときに保存します。"));
  layout->addWidget(StartPanelText);
  layout->addStretch();
  auto button = [this, layout](const char* name, const QString& caption,
                               void (TForm1::*handler)(QObject*)) {
    auto* b = new QPushButton(caption, StartPanel);
    b->setObjectName(QString::fromLatin1(name));
    connect(b, &QPushButton::clicked, this,
            [this, b, handler] { Guard([&] { (this->*handler)(b); }); });
    layout->addWidget(b);
    return b;
  };
  StartFriendButton = button("StartFriendButton", QStringLiteral("友達のキャラDBを取り込む…"),
                             &TForm1::ImportFriendIconsExecute);
  StartCsvButton =
      button("StartCsvButton", QStringLiteral("chara.csv を選ぶ…"), &TForm1::StartCsvButtonClick);
  StartEmptyButton =
      button("StartEmptyButton", QStringLiteral("空のまま始める"), &TForm1::StartEmptyButtonClick);
  StartPanel->hide();
  SetTabOrderByLayout();
}

void TForm1::OfferWaysIn() {
  StartPanel->setVisible(!FManagementMode && CharaContainer && records::RecordCount(DBook) == 0);
}

void TForm1::DropCharasFrom(int first) {
  if (!DBook) return;
  records::TKSNode* items = DBook->Items();
  for (int i = records::RecordCount(DBook) - 1; i >= first; --i) {
    if (DChara == items->GetItem(i)) DChara = nullptr;
    delete items->GetItem(i);
  }
}

void TForm1::CharaBookGrew() {
  TreeView1->clear();
  MakeTreeViewByDfm();
  if (records::RecordCount(DBook) > 0) StartPanel->hide();
}

void TForm1::ImportFriendIconsExecute(QObject*) {
  const std::optional<QString> fileName = ChooseFile(kFriendDialog, kFriendFolderKey, QString());
  if (!fileName || !DBook || !CharaContainer) return;
  tools::TFriendIconsCounts counts;
  {
    // Reading the file and the question may give way to a close; the changes may not.
    TWork work(TWork::TOnClose::Abandon);
    std::unique_ptr<rtl::TDataModule> theirs;
    {
      TProgress progress(this, QFileInfo(*fileName).fileName(), TProgress::TUnit::Bytes, 0);
      theirs = tools::ReadFriendCharaFile(*fileName, progress.Reporter(TProgress::TUnit::Bytes));
    }
    const tools::TFriendIconsPlan plan = tools::PlanFriendIcons(
        *DBook, *records::FindBook(theirs.get(), QStringLiteral("Book_ID1")));
    // The player's own parameters stay unless the player says otherwise.
    const bool takeFriends =
        !plan.Conflicts.empty() && Dialogs().Confirm(this, tools::FriendConflictQuestion(plan));
    TWork::CheckAbandon();
    work.MustFinish();
    counts = tools::ApplyFriendIcons(plan, *DBook, *CharaContainer, takeFriends);
    if (counts.Added > 0) CharaBookGrew();
  }
  // Told once the work has ended, so that a close never waits for the player's OK.
  const QString message = tools::FriendIconsMessage(*fileName, counts);
  if (FManagementMode) Memo1->AppendLine(message);
  Dialogs().ShowMessage(this, message);
}

void TForm1::StartCsvButtonClick(QObject* Sender) {
  const std::optional<QString> chosen = ChooseFile(kCsvDialog, kCsvFolderKey, QString());
  if (!chosen || !CharaContainer) return;
  const QString target = DatabasePath(kCharaCsv);
  const QFileInfo source(*chosen);
  if (source.size() == 0) {
    Dialogs().ShowMessage(
        this, QStringLiteral("%1 は空のファイルです。キャラクターを 1 行に 1 体"
                             "（分類1,分類2,分類3,名前）書いたファイルを選んでください。")
                  .arg(rtl::ShownPath(*chosen)));
    return;
  }
  if (source.canonicalFilePath() != QFileInfo(target).canonicalFilePath()) {
    // The list the first start reads from: a different one already there is replaced only when
    // asked.
    if (QFileInfo::exists(target) &&
        !Dialogs().Confirm(this, QStringLiteral("このフォルダーの %1 を %2 で置き換えますか？")
                                     .arg(rtl::ShownPath(target), rtl::ShownPath(*chosen))))
      return;
    rtl::WriteFileAtomically(target, rtl::ReadWholeFile(*chosen));
  }
  const int before = records::RecordCount(DBook);
  try {
    AddExampleItem(Sender);
  } catch (...) {
    // A list that stops at a bad line adds nothing: the panel stays, and the player mends the
    // file and chooses it again without getting its first lines twice.
    DropCharasFrom(before);
    throw;
  }
  CharaBookGrew();
  Dialogs().ShowMessage(this, QStringLiteral("%1 から %2 体のキャラクターを取り込みました。"
                                             "データベースはウィンドウを閉じるときに保存します。")
                                  .arg(rtl::ShownPath(target))
                                  .arg(records::RecordCount(DBook) - before));
}

void TForm1::StartEmptyButtonClick(QObject*) { StartPanel->hide(); }

}  // namespace app
