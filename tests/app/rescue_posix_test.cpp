// Copies ended by one logout while their folders refuse the databases: each
// rescue gets a folder of its own, and each folder's next start finds its own.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDateTime>
#include <QThread>

#include "DatabaseTestSupport.h"

namespace {

using namespace apptest;

TEST(RescuePosix, TwoCopiesRescuedInTheSameSecondKeepTheirOwnFolders) {
  QTemporaryDir rescueBase;
  TAppFolder folders[2];
  std::unique_ptr<TTestForm> forms[2];
  const char* names[2] = {"A2", "B2"};
  for (int i = 0; i < 2; ++i) {
    RunProgram(folders[i], 1);
    forms[i] = std::make_unique<TTestForm>(folders[i].ExePath(), folders[i].ExePath(),
                                           QStringList{rescueBase.path()});
    (*forms[i])->show();
    AddRecord((*forms[i])->PartyContainer, (*forms[i])->BBook, kParty,
              QString::fromLatin1(names[i]));
  }
  int go[2];
  ASSERT_EQ(pipe(go), 0);
  pid_t children[2];
  for (int i = 0; i < 2; ++i) {
    children[i] = fork();
    ASSERT_GE(children[i], 0);
    if (children[i] == 0) {
      FolderRefusesWrites refuse(folders[i].Path());
      char byte;
      if (read(go[0], &byte, 1) != 1) _exit(3);
      _exit((*forms[i])->CloseForSignal().value_or(4));
    }
  }
  // Both at the start of one second, so that their times are the same.
  while (QDateTime::currentDateTime().time().msec() > 100) QThread::msleep(5);
  ASSERT_EQ(write(go[1], "xx", 2), 2);
  for (const pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);  // rescued
  }
  close(go[0]);
  close(go[1]);

  const QStringList rescues =
      QDir(rescueBase.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
  ASSERT_EQ(rescues.size(), 2) << rescues.join(u' ').toStdString();
  // The same second, yet two folders.
  EXPECT_EQ(rescues[0].section(u'-', 0, 3), rescues[1].section(u'-', 0, 3));
  for (int i = 0; i < 2; ++i) {
    forms[i].reset();
    TTestForm next(folders[i].ExePath(), folders[i].ExePath(), {rescueBase.path()});
    next.Dialogs->ConfirmAnswer = true;
    next->show();
    ASSERT_EQ(next.Dialogs->Confirmations.size(), 1u);
    EXPECT_EQ(BookTexts(next->BBook, kParty), (QStringList{"P1", names[i]}));
  }
}

}  // namespace
