// Where the databases go when their folder refuses them: rescue folders that
// every copy of the program finds, that a failed rescue never leaves behind,
// and a start that ends on a signal while it asks about one.
#include "app/lifecycle/Rescue.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include "DatabaseTestSupport.h"
#include "app/lifecycle/SignalClose.h"

namespace {

using namespace apptest;

QStringList Entries(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

// A management copy (another executable name) and the ordinary program look
// for rescues in the same places.
TEST(Rescue, ThePlacesAreTheSameWhateverTheProgramIsCalled) {
  const QString name = QCoreApplication::applicationName();
  QCoreApplication::setApplicationName(QStringLiteral("VeldaProject1"));
  const QStringList ordinary = app::TFormEnvironment::FromProcess().RescueBases;
  QCoreApplication::setApplicationName(QStringLiteral("VeldaProject1_kanri_mode"));
  const QStringList management = app::TFormEnvironment::FromProcess().RescueBases;
  QCoreApplication::setApplicationName(name);
  EXPECT_EQ(management, ordinary);
  ASSERT_FALSE(ordinary.isEmpty());
  EXPECT_TRUE(ordinary[0].endsWith(QStringLiteral("/VeldaProject1"))) << ordinary[0].toStdString();
}

TEST(Rescue, AManagementCopysRescueIsOfferedToTheOrdinaryProgram) {
  TAppFolder folder;
  RunProgram(folder, 1);
  {
    TTestForm management(folder.File(QStringLiteral("VeldaProject1_kanri_mode")),
                         folder.File(QStringLiteral("VeldaProject1_kanri_mode")),
                         {folder.RescueBase()});
    management->show();
    AddRecord(management->PartyContainer, management->BBook, kParty, QStringLiteral("P2"));
    FolderRefusesWrites refuse(folder.Path());
    ASSERT_EQ(management->CloseForSignal(), std::optional<int>(1));
  }
  TTestForm ordinary(folder);
  ordinary.Dialogs->ConfirmAnswer = true;
  ordinary->show();
  EXPECT_EQ(ordinary.Dialogs->Confirmations.size(), 1u);
  EXPECT_EQ(BookTexts(ordinary->BBook, kParty), Upto("P", 2));
}

TEST(Rescue, AFailedRescueLeavesNothingBehind) {
  TAppFolder folder;
  RunProgram(folder, 1);
  {
    TTestForm form(folder);
    form->show();
    AddRecord(form->PartyContainer, form->BBook, kParty, QStringLiteral("P2"));
    // The data folder and the rescue's place both refuse the databases.
    const rtl::FileFaultHook previous =
        rtl::SetFileFaultHook([&](rtl::FileStep, const QString& path) {
          return path.startsWith(folder.Path()) || path.startsWith(folder.RescueBase());
        });
    EXPECT_EQ(form->CloseForSignal(), std::optional<int>(1));
    rtl::SetFileFaultHook(previous);
  }
  EXPECT_EQ(Entries(folder.RescueBase()), QStringList());
  EXPECT_EQ(PartyFile(folder, "Party.dfm"), Upto("P", 1));
}

TEST(Rescue, FreshFoldersAreNeverShared) {
  QTemporaryDir base;
  QStringList made;
  for (int i = 0; i < 3; ++i) made << app::MakeRescueFolder(base.path());
  made.removeDuplicates();
  EXPECT_EQ(made.size(), 3);
  EXPECT_EQ(Entries(base.path()).size(), 3);
}

// A question that waits in its own event loop, as a modal box does; the
// signal arrives while it is open.
class TBlockingQuestion : public TFakeDialogs {
 public:
  bool Confirm(QWidget*, const QString& text) override {
    Confirmations.push_back(text);
    RequestEnd();
    QEventLoop loop;
    FOpen = &loop;
    // A signal that is not heard leaves the box open: the person answers after a while.
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    FOpen = nullptr;
    return true;  // what the person would have answered, too late
  }
  void EndProcess(int status) {
    ExitStatus = status;
    if (FOpen) FOpen->quit();
  }
  std::optional<int> ExitStatus;

 private:
  QEventLoop* FOpen = nullptr;
};

TEST(Rescue, ASignalWhileTheQuestionIsOpenEndsTheProgramWritingNothing) {
  TAppFolder folder;
  RunProgram(folder, 1);
  {
    TTestForm form(folder);
    form->show();
    AddRecord(form->PartyContainer, form->BBook, kParty, QStringLiteral("P2"));
    FolderRefusesWrites refuse(folder.Path());
    ASSERT_EQ(form->CloseForSignal(), std::optional<int>(1));
  }
  std::map<QString, QByteArray> before;
  for (const QString& name : folder.Files()) before[name] = folder.Read(name);
  const QStringList rescues = Entries(folder.RescueBase());
  {
    auto dialogs = std::make_shared<TBlockingQuestion>();
    app::TForm1 form(
        app::TFormEnvironment{folder.ExePath(), folder.ExePath(), dialogs, {folder.RescueBase()}});
    app::TSignalCloser closer([&form] { return form.CloseForSignal(); },
                              [&dialogs](int status) { dialogs->EndProcess(status); });
    form.show();  // returns when the recorded end leaves the question's loop
    ASSERT_EQ(dialogs->ExitStatus, std::optional<int>(0));
    form.close();  // the process would have ended: nothing more is written
  }
  std::map<QString, QByteArray> after;
  for (const QString& name : folder.Files()) after[name] = folder.Read(name);
  EXPECT_EQ(after, before);
  EXPECT_EQ(Entries(folder.RescueBase()), rescues);
  // Still offered.
  TTestForm next(folder);
  next->show();
  EXPECT_EQ(next.Dialogs->Confirmations.size(), 1u);
}

}  // namespace
