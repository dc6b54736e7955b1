// A friend's taught icons taken into the window's character book, and the
// ways in that an empty character book offers; what reaches the disk is read
// back after the close.
#include <gtest/gtest.h>

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <optional>

#include "AnalysisWindowSupport.h"
#include "DatabaseTestSupport.h"
#include "analysis/SyntheticScreens.h"
#include "app/lifecycle/SignalClose.h"
#include "rtl/files.h"

namespace {

using namespace apptest;

// The document name under which each character's picture parameters are stored; the book's and the
// file's parameter texts are read back under the same name.
const QString kPara = QStringLiteral("GazouPara");

// Builds 27 comma-separated numbers, seed*100 + i*(seed%7+1), so each seed gives its own text:
// Para(1) steps by 2 (100,102,…,152), Para(4) by 5 (400,405,…,530), and Para(7) by 1 (700,…,726).
// Which file a kept parameter came from can then be told from the text alone.
QString Para(int seed) {
  QStringList values;
  for (int i = 0; i < 27; ++i) values << QString::number(seed * 100 + i * (seed % 7 + 1));
  return values.join(u',');
}

// name, parameter text (null: none), groups "G1/G2/G3".
struct TChara {
  QString Name;
  QString GazouPara;
  // Split on '/' into the three index documents; the first part is what the tree shows at the top
  // level, as the "A" and "B" expectations below rely on.
  QString Groups = QStringLiteral("A/X/P");
};

// Writes one book named bookName holding a record per character, in the order given, and saves the
// whole container as a component resource file at path. Groups must hold three parts, since
// groups[1] and groups[2] are indexed unchecked.
void WriteCharaFile(const QString& path, const std::vector<TChara>& characters,
                    const QString& bookName = QStringLiteral("Book_ID1")) {
  rtl::TDataModule container(nullptr);
  auto* book = new records::TBook(&container);
  book->SetName(bookName);
  for (const TChara& c : characters) {
    auto* record = new records::TRefItem(&container);
    book->Add(record);
    const QStringList groups = c.Groups.split(u'/');
    record->AddDocument("CharaIdx1", groups[0]);
    record->AddDocument("CharaIdx2", groups[1]);
    record->AddDocument("CharaIdx3", groups[2]);
    record->AddDocument(kCharaName, c.Name);
    // A null text leaves the parameter document out entirely, which is how a character without
    // taught icons is written; the book then reads back an empty text for it.
    if (!c.GazouPara.isNull()) record->AddDocument(kPara, c.GazouPara);
  }
  persistence::WriteComponentResFile(path, &container);
}

// Column-0 texts of the top-level items, in tree order, so group order is checked as well as
// content.
QStringList TopLevelTexts(const QTreeWidget* tree) {
  QStringList texts;
  for (int i = 0; i < tree->topLevelItemCount(); ++i) texts << tree->topLevelItem(i)->text(0);
  return texts;
}

// The player's folder with a character database, and a friend's file elsewhere.
class FriendImport : public ::testing::TestWithParam<bool> {
 protected:
  TAppFolder folder;
  QTemporaryDir elsewhere;
  // The friend's file does not carry the first mask's name "chara.dfm", so it is reached only
  // through the extra "*.dfm" type that the test checks the open dialog offers.
  QString friendFile = elsewhere.filePath("Chara (1).dfm");
  void SetUp() override {
    // The player's book has Alpha with Para(1), Beta with no parameter and Delta with Para(4). The
    // friend's repeats Alpha unchanged, fills Beta with Para(2), disagrees on Delta with Para(6)
    // and adds Zeta in a new group B. The expected counts follow: one parameter taken (Beta), one
    // character added (Zeta), and one conflict (Delta).
    WriteCharaFile(folder.File("Chara.dfm"),
                   {{"Alpha", Para(1)}, {"Beta", QString()}, {"Delta", Para(4), "A/X/Q"}});
    WriteCharaFile(friendFile, {{"Alpha", Para(1)},
                                {"Beta", Para(2)},
                                {"Delta", Para(6), "A/X/Q"},
                                {"Zeta", Para(7), "B/Y/R"}});
  }
};

TEST_P(FriendImport, TakesMissingParametersAddsNewCharactersAndAsksOnceAboutConflicts) {
  const bool takeFriends = GetParam();
  // The bytes from before the session; after the close they must reappear as chara.ba1, while
  // chara.bak matches the newly written file.
  const QByteArray before = folder.Read("Chara.dfm");
  {
    TTestForm form(folder);
    form->show();
    EXPECT_FALSE(form->StartPanel->isVisible());  // the book holds characters
    EXPECT_TRUE(form->Content()->actions().contains(form->ImportFriendIcons));
    EXPECT_EQ(form->ImportFriendIcons->objectName(), QStringLiteral("ImportFriendIconsAction"));
    // The fake open dialog returns this path, and the single conflict question is answered with
    // the test parameter.
    form.Dialogs->Answer = friendFile;
    form.Dialogs->ConfirmAnswer = takeFriends;
    form->ImportFriendIcons->trigger();

    ASSERT_EQ(form.Dialogs->OpenedDialogs.size(), 1u);
    const app::TOpenDialog& dialog = form.Dialogs->OpenedDialogs.front();
    EXPECT_EQ(dialog.FilterMask, QStringLiteral("chara.dfm"));
    ASSERT_EQ(dialog.MoreTypes.size(), 1u);
    EXPECT_EQ(dialog.MoreTypes.front().Mask, QStringLiteral("*.dfm"));
    // Only Delta conflicts; Alpha's equal text is no conflict and Beta's missing one is simply
    // filled, so exactly one question names Delta.
    ASSERT_EQ(form.Dialogs->Confirmations.size(), 1u);
    EXPECT_TRUE(form.Dialogs->Confirmations.front().contains("Delta"));
    ASSERT_EQ(form.Dialogs->Messages.size(), 1u);
    const QString message = form.Dialogs->Messages.front();
    EXPECT_TRUE(message.contains(QStringLiteral("パラメーターを取り込んだキャラ: 1 体")))
        << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("追加したキャラ: 1 体"))) << message.toStdString();
    // Declining keeps Delta's own parameter, so one character is counted as kept; taking the
    // friend's leaves none.
    EXPECT_TRUE(message.contains(QStringLiteral("残したキャラ: %1 体").arg(takeFriends ? 0 : 1)))
        << message.toStdString();
    EXPECT_TRUE(form.Dialogs->Errors.empty());
    // The tree is built anew: the new group follows the player's.
    EXPECT_EQ(TopLevelTexts(form->TreeView1), QStringList({"A", "B"}));
    // Nothing reaches the disk before the close.
    EXPECT_EQ(folder.Read("Chara.dfm"), before);
    // The earlier file's backup is made only at the close, like the write itself.
    EXPECT_FALSE(folder.Exists("chara.ba1"));
    ASSERT_TRUE(form->close());
  }
  EXPECT_EQ(CharaFile(folder, "Chara.dfm"), QStringList({"Alpha", "Beta", "Delta", "Zeta"}));
  EXPECT_EQ(FileTexts(folder.File("Chara.dfm"), "Book_ID1", kPara),
            QStringList({Para(1), Para(2), takeFriends ? Para(6) : Para(4), Para(7)}));
  EXPECT_EQ(folder.Read("chara.ba1"), before);
  EXPECT_EQ(folder.Read("chara.bak"), folder.Read("Chara.dfm"));
}

// Runs the import once declining and once taking the friend's conflicting parameters.
INSTANTIATE_TEST_SUITE_P(KeepOrTake, FriendImport, ::testing::Bool());

TEST_F(FriendImport, ABattleDatabaseChosenByMistakeIsRefusedAndChangesNothing) {
  const QString party = elsewhere.filePath("Party.dfm");
  // A book named Book_ID2 whose record name is a comma list, written with the same helper; the
  // import must refuse it by its content, since the file still has the .dfm type.
  WriteCharaFile(party, {{"A,B,C,D,E", QString()}}, QStringLiteral("Book_ID2"));
  TTestForm form(folder);
  form->show();
  form.Dialogs->Answer = party;
  form->ImportFriendIcons->trigger();
  ASSERT_EQ(form.Dialogs->Errors.size(), 1u);
  EXPECT_TRUE(form.Dialogs->Errors.front().contains(rtl::ShownPath(party)));
  EXPECT_TRUE(form.Dialogs->Errors.front().contains(QStringLiteral("編成データベース")));
  EXPECT_TRUE(form.Dialogs->Messages.empty());
  // The refused file leaves the book in memory exactly as loaded, Beta's missing parameter reading
  // as an empty text.
  EXPECT_EQ(BookTexts(form->DBook, kCharaName), QStringList({"Alpha", "Beta", "Delta"}));
  EXPECT_EQ(BookTexts(form->DBook, kPara), QStringList({Para(1), "", Para(4)}));
}

TEST_F(FriendImport, TheManagementModeHasAButtonAndLogsWhatWasTaken) {
  TTestForm form(folder, QStringLiteral("kanri_mode"));
  form->show();
  EXPECT_TRUE(form->ButtonFriendIcons->isVisible());
  EXPECT_FALSE(form->StartPanel->isVisible());
  form.Dialogs->Answer = friendFile;
  form->ButtonFriendIcons->click();
  ASSERT_EQ(form.Dialogs->Messages.size(), 1u);
  // In management mode the same summary shown in the box is also written to Memo1.
  EXPECT_TRUE(form->Memo1->toPlainText().contains(form.Dialogs->Messages.front()));
  TAppFolder other;
  TTestForm ordinary(other);
  // isVisibleTo checks the button against its own form, so the ordinary form need not be shown for
  // the check to hold.
  EXPECT_FALSE(ordinary->ButtonFriendIcons->isVisibleTo(ordinary.Form.get()));
}

// The end of the session asked for while the question is open: the import
// gives way, and the close writes the book as it was.
class EndDuringQuestion : public TFakeDialogs {
 public:
  // Asks for the end of the session, then spins the event loop for 300 ms so that the request is
  // handled while the question is still open, and only then records the confirmation and gives the
  // configured answer.
  bool Confirm(QWidget* parent, const QString& text) override {
    RequestEnd();
    QTest::qWait(300);  // the request is handled while the question is open
    return TFakeDialogs::Confirm(parent, text);
  }
};

TEST_F(FriendImport, AnEndRequestedDuringTheQuestionAbandonsTheImport) {
  auto dialogs = std::make_shared<EndDuringQuestion>();
  TTestForm window(folder, dialogs);
  app::TForm1& form = *window.Form;
  form.show();
  std::optional<int> exitStatus;
  // The first callback asks the form to close as on a signal; the second stores the exit status,
  // so a set exitStatus shows that the closer has finished.
  app::TSignalCloser closer([&form] { return form.CloseForSignal(); },
                            [&exitStatus](int status) { exitStatus = status; });
  dialogs->Answer = friendFile;
  dialogs->ConfirmAnswer = true;
  form.ImportFriendIcons->trigger();
  EXPECT_EQ(dialogs->Confirmations.size(), 1u);
  EXPECT_FALSE(exitStatus.has_value());  // not in the middle of the import
  // The close can only finish after the import has given way, so the test waits for it rather than
  // expecting it at once.
  ASSERT_TRUE(QTest::qWaitFor([&] { return exitStatus.has_value(); }, 5000));
  EXPECT_EQ(*exitStatus, 0);
  EXPECT_TRUE(dialogs->Errors.empty());
  EXPECT_TRUE(dialogs->Messages.empty());
  // Although the answer was yes, nothing of the friend's file reaches the disk: no Zeta, and
  // Beta's parameter still empty.
  EXPECT_EQ(CharaFile(folder, "Chara.dfm"), QStringList({"Alpha", "Beta", "Delta"}));
  EXPECT_EQ(FileTexts(folder.File("Chara.dfm"), "Book_ID1", kPara),
            QStringList({Para(1), "", Para(4)}));
}

// The end of the session asked for while the import's result is shown: the
// import is whole by then, and the close does not wait for the box's OK.
class EndDuringMessage : public TFakeDialogs {
 public:
  std::function<void()> WhileShown;
  // Asks for the end while the result box counts as open, waits as in EndDuringQuestion, then lets
  // the test sample the exit status before the message is recorded.
  void ShowMessage(QWidget* parent, const QString& text) override {
    RequestEnd();
    QTest::qWait(300);
    if (WhileShown) WhileShown();
    TFakeDialogs::ShowMessage(parent, text);
  }
};

TEST_F(FriendImport, AnEndRequestedWhileTheResultIsShownClosesWithTheImport) {
  auto dialogs = std::make_shared<EndDuringMessage>();
  TTestForm window(folder, dialogs);
  app::TForm1& form = *window.Form;
  form.show();
  std::optional<int> exitStatus;
  app::TSignalCloser closer([&form] { return form.CloseForSignal(); },
                            [&exitStatus](int status) { exitStatus = status; });
  std::optional<int> statusWhileShown;
  dialogs->WhileShown = [&] { statusWhileShown = exitStatus; };
  dialogs->Answer = friendFile;
  dialogs->ConfirmAnswer = true;
  form.ImportFriendIcons->trigger();
  ASSERT_EQ(dialogs->Messages.size(), 1u);
  ASSERT_TRUE(statusWhileShown.has_value());
  // An exit status already present while the box was showing proves that the close did not wait
  // for the box's OK.
  EXPECT_EQ(*statusWhileShown, 0);
  EXPECT_TRUE(dialogs->Errors.empty());
  // The import finished before the close, so the written file holds the friend's Beta, Delta and
  // Zeta parameters.
  EXPECT_EQ(CharaFile(folder, "Chara.dfm"), QStringList({"Alpha", "Beta", "Delta", "Zeta"}));
  EXPECT_EQ(FileTexts(folder.File("Chara.dfm"), "Book_ID1", kPara),
            QStringList({Para(1), Para(2), Para(6), Para(7)}));
}

// The recognition matches with the taken parameters at once.
TEST(FriendImportRecognition, TheNextRecognitionNamesTheTaughtCharacters) {
  TAppFolder folder;
  QTemporaryDir elsewhere;
  // Real parameters captured from the synthetic icons of characters 0 to 6; the player's own book
  // gets the same names with none.
  const std::vector<QString> paras = analysis::CaptureSyntheticGazouPara({0, 1, 2, 3, 4, 5, 6});
  std::vector<TChara> own, theirs;
  for (quint32 c = 0; c < paras.size(); ++c) {
    own.push_back({SynthName(c), QString()});
    theirs.push_back({SynthName(c), paras[c]});
  }
  WriteCharaFile(folder.File("Chara.dfm"), own);
  WriteCharaFile(elsewhere.filePath("chara.dfm"), theirs);
  TTestForm form(folder);
  form->show();
  form->PasteTekiImage(analysis::SyntheticFormationShot({1, 2, 3, 4, 5}).Image());
  // The recognition run: with no parameters in the book, every slot of the shot reads 未登録.
  form->Button26->click();
  const battles::Slots unknown = form->SlotCaptions();
  for (const QString& slot : unknown) EXPECT_EQ(slot, QStringLiteral("未登録"));
  form.Dialogs->Answer = elsewhere.filePath("chara.dfm");
  // The player's records hold no parameters, so nothing conflicts and no question is needed before
  // the recognition is run again.
  form->ImportFriendIcons->trigger();
  form->Button26->click();
  const battles::Slots captions = form->SlotCaptions();
  QStringList named(captions.begin(), captions.end());
  // Sorted because slots are not captioned in the order the shot was built with.
  named.sort();
  EXPECT_EQ(named,
            QStringList({SynthName(1), SynthName(2), SynthName(3), SynthName(4), SynthName(5)}));
  EXPECT_TRUE(form.Dialogs->Errors.empty());
}

// ------------------------------------------------------------ the ways in

TEST(WaysIn, AreOfferedOnlyWhileTheCharacterBookIsEmptyInTheOrdinaryMode) {
  // A null csv writes no chara.csv; an empty one writes an empty file, which still leaves the book
  // empty and the panel offered.
  struct {
    const char* label;
    const char* csv;  // null: none
    const char* arguments;
    bool offered;
  } const cases[] = {
      {"first start", nullptr, "", true},
      {"first start with a list", "a,b,c,Alpha\n", "", false},
      {"an empty list", "", "", true},
      {"management mode", nullptr, "kanri_mode", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // A fresh folder for each case, so no database written by an earlier case is read.
    TAppFolder folder;
    if (c.csv) folder.Write("chara.csv", c.csv);
    TTestForm form(folder, QString::fromLatin1(c.arguments));
    form->show();
    EXPECT_EQ(form->StartPanel->isVisible(), c.offered);
    EXPECT_EQ(form->StartPanel->objectName(), QStringLiteral("StartPanel"));
    EXPECT_TRUE(form.Dialogs->Messages.empty());
  }
}

TEST(WaysIn, AChosenListIsCopiedBesideTheProgramAndImportedAsTheFirstStartDoes) {
  TAppFolder folder;
  QTemporaryDir elsewhere;
  // CRLF line ends, and a path with a space in another folder; the copy beside the program must
  // equal these bytes exactly.
  const QByteArray list = "g1,g2,g3,Alpha\r\ng1,g2,g4,Beta\r\n";
  const QString chosen = elsewhere.filePath("my list.csv");
  {
    QFile file(chosen);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(list);
  }
  {
    TTestForm form(folder);
    form->show();
    ASSERT_TRUE(form->StartPanel->isVisible());
    form.Dialogs->Answer = chosen;
    form->StartCsvButton->click();
    EXPECT_TRUE(form.Dialogs->Errors.empty());
    EXPECT_EQ(folder.Read("chara.csv"), list);
    EXPECT_EQ(BookTexts(form->DBook, kCharaName), QStringList({"Alpha", "Beta"}));
    // As at a first start, only the names: the tree lists them without groups.
    EXPECT_EQ(TopLevelTexts(form->TreeView1), QStringList({"Alpha", "Beta"}));
    EXPECT_FALSE(form->StartPanel->isVisible());
    ASSERT_EQ(form.Dialogs->Messages.size(), 1u);
    EXPECT_TRUE(form.Dialogs->Messages.front().contains(QStringLiteral("2 体")));
    EXPECT_FALSE(folder.Exists("Chara.dfm"));  // nothing before the close
    ASSERT_TRUE(form->close());
  }
  EXPECT_EQ(CharaFile(folder, "Chara.dfm"), QStringList({"Alpha", "Beta"}));
  // The next start reads its database: no more ways in.
  TTestForm again(folder);
  again->show();
  EXPECT_FALSE(again->StartPanel->isVisible());
}

TEST(WaysIn, AChosenListThatStopsAtABadLineAddsNothingAndCanBeChosenAgainOnceMended) {
  TAppFolder folder;
  QTemporaryDir elsewhere;
  const QString chosen = elsewhere.filePath("list.csv");
  // Truncate makes the mended list replace the whole earlier content, not just its start.
  auto writeList = [&chosen](const QByteArray& bytes) {
    QFile file(chosen);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
  };
  writeList("g1,g2,g3,Alpha\r\ng1,g2,g4,Beta\r\nGamma\r\n");
  {
    TTestForm form(folder);
    form->show();
    form.Dialogs->Answer = chosen;
    form->StartCsvButton->click();
    ASSERT_EQ(form.Dialogs->Errors.size(), 1u);
    EXPECT_TRUE(form.Dialogs->Errors.front().contains(QStringLiteral("3 行目")))
        << form.Dialogs->Errors.front().toStdString();
    EXPECT_EQ(BookTexts(form->DBook, kCharaName), QStringList());
    EXPECT_TRUE(form->StartPanel->isVisible());
    writeList("g1,g2,g3,Alpha\r\ng1,g2,g4,Beta\r\ng1,g2,g4,Gamma\r\n");
    form.Dialogs->ConfirmAnswer = true;  // the mended list replaces the copy beside the program
    form->StartCsvButton->click();
    // Only the second, successful choice asks a question, because the earlier copy beside the
    // program is already there.
    EXPECT_EQ(form.Dialogs->Confirmations.size(), 1u);
    EXPECT_EQ(BookTexts(form->DBook, kCharaName), QStringList({"Alpha", "Beta", "Gamma"}));
    EXPECT_FALSE(form->StartPanel->isVisible());
    ASSERT_TRUE(form->close());
  }
  EXPECT_EQ(CharaFile(folder, "Chara.dfm"), QStringList({"Alpha", "Beta", "Gamma"}));
}

TEST(WaysIn, AFriendsDatabaseGivesTheWholeListWithItsIcons) {
  TAppFolder folder;
  QTemporaryDir elsewhere;
  const QString friendFile = elsewhere.filePath("Chara.dfm");
  // Beta gets no parameter and its own group, so both the grouped tree and the empty parameter are
  // checked after the close.
  WriteCharaFile(friendFile, {{"Alpha", Para(1)}, {"Beta", QString(), "B/Y/R"}});
  {
    TTestForm form(folder);
    form->show();
    form.Dialogs->Answer = friendFile;
    form->StartFriendButton->click();
    EXPECT_TRUE(form.Dialogs->Errors.empty());
    // The book was empty, so there is nothing to conflict and no question is asked.
    EXPECT_TRUE(form.Dialogs->Confirmations.empty());
    EXPECT_FALSE(form->StartPanel->isVisible());
    EXPECT_EQ(TopLevelTexts(form->TreeView1), QStringList({"A", "B"}));
    EXPECT_FALSE(folder.Exists("Chara.dfm"));
    ASSERT_TRUE(form->close());
  }
  EXPECT_EQ(CharaFile(folder, "Chara.dfm"), QStringList({"Alpha", "Beta"}));
  EXPECT_EQ(FileTexts(folder.File("Chara.dfm"), "Book_ID1", kPara), QStringList({Para(1), ""}));
}

TEST(WaysIn, StartingEmptyHidesThePanelAndTheCloseWritesAnEmptyBook) {
  TAppFolder folder;
  {
    TTestForm form(folder);
    form->show();
    // The empty start opens no dialog at all, and the close still writes a database, so the next
    // start would not offer the panel.
    form->StartEmptyButton->click();
    EXPECT_FALSE(form->StartPanel->isVisible());
    EXPECT_TRUE(form.Dialogs->OpenedDialogs.empty());
    ASSERT_TRUE(form->close());
  }
  EXPECT_EQ(CharaFile(folder, "Chara.dfm"), QStringList());
  EXPECT_FALSE(folder.Exists("chara.csv"));
}

}  // namespace
