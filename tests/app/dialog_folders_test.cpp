// The file dialogs open where the player chose a file last, remembered in the
// settings file; the merge dialog offers every database file beside its own type.
#include <gtest/gtest.h>

#include <QPushButton>

#include "AnalysisWindowSupport.h"
#include "rtl/inifile.h"

namespace {

using apptest::TAppFolder;
using apptest::TFakeDialogs;

class DialogFolders : public ::testing::Test {
 protected:
  TAppFolder folder;    // the program's
  TAppFolder pictures;  // stands for the user's pictures folder
  TAppFolder shots;     // where the player keeps screenshots
  TAppFolder friends;   // where a friend's battle file was saved
  std::shared_ptr<TFakeDialogs> dialogs = std::make_shared<TFakeDialogs>();
  std::unique_ptr<app::TForm1> form;

  void Start() {
    app::TFormEnvironment environment{folder.ExePath(), folder.ExePath(), dialogs};
    environment.PicturesFolder = pictures.Path();
    form = std::make_unique<app::TForm1>(std::move(environment));
    form->show();
  }
  void Restart() {
    ASSERT_TRUE(form->close());
    form.reset();
    Start();
  }
  // Clicks the button with the dialog answering `answer`; the folder the dialog opened in.
  QString OpenedIn(QPushButton* button, std::optional<QString> answer = std::nullopt) {
    dialogs->Answer = std::move(answer);
    const size_t before = dialogs->OpenedDialogs.size();
    button->click();
    if (dialogs->OpenedDialogs.size() != before + 1) {
      ADD_FAILURE() << "no dialog";
      return {};
    }
    return dialogs->OpenedDialogs.back().InitialDir;
  }
  QString Screenshot(const TAppFolder& in) {
    analysis::SyntheticFormationShot({1, 2, 3, 4, 5}).Image().save(in.File("shot.png"), "PNG");
    return in.File("shot.png");
  }
  QString Setting(const QString& key) const {
    return rtl::ReadProfileString(folder.File("VeldaProject1.ini"), "Folders", key);
  }
};

TEST_F(DialogFolders, ScreenshotDialogsOpenWhereTheLastScreenshotWasChosen) {
  Start();
  EXPECT_EQ(OpenedIn(form->ButtonTekiFile), pictures.Path());
  EXPECT_EQ(OpenedIn(form->ButtonMikataFile), pictures.Path());
  // A cancelled dialog remembers nothing.
  EXPECT_FALSE(folder.Exists("VeldaProject1.ini"));

  EXPECT_EQ(OpenedIn(form->ButtonTekiFile, Screenshot(shots)), pictures.Path());
  EXPECT_TRUE(form->Image1->HasPicture());
  EXPECT_EQ(Setting("Screenshots"), shots.Path());
  // Both screenshot dialogs share the folder; the merge dialog keeps its own.
  EXPECT_EQ(OpenedIn(form->ButtonMikataFile), shots.Path());
  EXPECT_EQ(OpenedIn(form->ButtonDBOpen), QString());

  Restart();
  EXPECT_EQ(OpenedIn(form->ButtonTekiFile), shots.Path());
  EXPECT_TRUE(dialogs->Errors.empty());
}

TEST_F(DialogFolders, TheMergeDialogRemembersItsFolderAndOffersEveryDatabaseFile) {
  Start();
  friends.Write("Party (1).dfm", "not a database");
  EXPECT_EQ(OpenedIn(form->ButtonDBOpen, friends.File("Party (1).dfm")), QString());
  EXPECT_EQ(dialogs->Errors.size(), 1u);  // the file was taken, and could not be read
  const app::TOpenDialog& merge = dialogs->OpenedDialogs.back();
  EXPECT_EQ(merge.FilterName, "VeldaDB");
  EXPECT_EQ(merge.FilterMask, "party.dfm");
  ASSERT_EQ(merge.MoreTypes.size(), 1u);
  EXPECT_EQ(merge.MoreTypes[0].Mask, "*.dfm");
  EXPECT_FALSE(merge.MoreTypes[0].Name.isEmpty());

  EXPECT_EQ(Setting("Merge"), friends.Path());
  EXPECT_EQ(OpenedIn(form->ButtonDBOpen), friends.Path());
  EXPECT_EQ(OpenedIn(form->ButtonTekiFile), pictures.Path());
}

TEST_F(DialogFolders, AFolderThatIsGoneGivesTheFirstOneAgain) {
  const QString gone = shots.Path() + QStringLiteral("/gone");
  rtl::WriteProfileString(folder.File("VeldaProject1.ini"), "Folders", "Screenshots", gone);
  Start();
  EXPECT_EQ(OpenedIn(form->ButtonTekiFile), pictures.Path());
}

}  // namespace
