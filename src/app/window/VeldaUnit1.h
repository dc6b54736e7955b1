#pragma once
// VeldaUnit1: the main window TForm1, its controls, the state that its
// operations share, and the operations themselves. The methods are defined in
// app/window/, one file per concern; the window-free cores they call live in
// analysis/, battles/ and tools/.
#include <QImage>
#include <QMargins>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

#include "analysis/ParaCache.h"
#include "app/dialogs/Dialogs.h"
#include "app/lifecycle/Work.h"
#include "app/window/Controls.h"
#include "app/window/ScreenCut.h"
#include "battles/BattleEdits.h"
#include "battles/BattleIndex.h"
#include "battles/Formation.h"
#include "rtl/component.h"
#include "rtl/errors.h"
#include "rtl/progress.h"
#include "rtl/textfile.h"

class QAction;
class QFrame;
class QKeyEvent;
class QLabel;
class QScrollArea;
class QPlainTextEdit;
class QLineEdit;
class QPushButton;
class QSlider;
class QTreeWidget;
class QTreeWidgetItem;

namespace rtl {
class TDataModule;
class TStringList;
class TStrings;
}  // namespace rtl

namespace records {
class TBook;
class TRefItem;
}  // namespace records

namespace app {

class TImageControl;
class TEdit;
class TClickLineEdit;

// The files of one database in the executable's folder.
struct TDatabaseFiles {
  QString Main;          // read at start, written at close
  QString Copy;          // the second copy, written right after Main
  QStringList Rotation;  // the backups of earlier closes, newest first
  // Where a damaged Main is recovered from, newest first.
  QStringList Backups() const { return QStringList{Copy} + Rotation; }
  // The copies (from, to) of a backup rotation, in the order they are made:
  // each backup moves one place back, then Main becomes the newest.
  std::vector<std::pair<QString, QString>> RotationCopies() const {
    std::vector<std::pair<QString, QString>> copies;
    for (qsizetype i = Rotation.size() - 1; i > 0; --i)
      copies.emplace_back(Rotation[i - 1], Rotation[i]);
    copies.emplace_back(Main, Rotation.front());
    return copies;
  }
};

inline const TDatabaseFiles kCharaFiles{QStringLiteral("Chara.dfm"),
                                        QStringLiteral("chara.bak"),
                                        {QStringLiteral("chara.ba1"), QStringLiteral("chara.ba2")}};
inline const TDatabaseFiles kPartyFiles{
    QStringLiteral("Party.dfm"),
    QStringLiteral("Party.bak"),
    {QStringLiteral("party.ba1"), QStringLiteral("party.ba2"), QStringLiteral("party.ba3")}};

// Where a database in memory came from at its last load; it decides what the
// close may overwrite.
enum class TDatabaseOrigin {
  File,      // its own file
  NoFile,    // neither the file nor a backup existed (a first start)
  Backup,    // the file was damaged or missing; a backup read
  Fallback,  // nothing could be read
  // The disk refused the file (not its content): it stays as it is, and this
  // database is never written in this session.
  Unreadable,
};

struct TDatabaseState {
  TDatabaseOrigin Origin = TDatabaseOrigin::File;
  // Backups the disk would not give at the load: kept as they are, never
  // written over in this session.
  QStringList UnreadableBackups;
};

// What a load tells the user: plain words, and the reader's technical reasons
// as the box's details.
struct TLoadNote {
  QString Text;
  QString Details = {};
};

// The backup rotation of one database in this session. It runs once, before
// the database file is first replaced (by a close or by a build), so that the
// database of the last close stays among the backups however often the file
// is replaced; a close tried again goes on where the rotation stopped.
struct TRotation {
  size_t StepsDone = 0;       // copies of TDatabaseFiles::RotationCopies made, in order
  bool MainReplaced = false;  // from now on the database file no longer holds the last close
};

// The disk refused to read a database file twice.
class EDiskReadError : public rtl::Exception {
 public:
  using Exception::Exception;
};

// What the window takes from its process. Tests give their own, so that no
// window of theirs touches the real executable's folder or shows a real box.
struct TFormEnvironment {
  QString ExePath;      // the executable's full path; its folder holds the databases
                        // unless DataFolder names another
  QString CommandLine;  // the process's full command line, program path included
  std::shared_ptr<TDialogs> Dialogs;
  // Where a close for a signal may put the databases that the folder refuses,
  // in the order they are tried (UserRescueBases).
  QStringList RescueBases = {};
  // Where the databases and the settings file live instead of the executable's folder.
  QString DataFolder = {};
  // The window works on the demo's copy: its title says so.
  bool Demo = false;
  // Where the screenshot dialogs open before the player has chosen a folder.
  QString PicturesFolder = {};

  static TFormEnvironment FromProcess();
  // arguments: the program path as typed, then the arguments; exePath: the
  // executable's resolved path. No dialogs.
  static TFormEnvironment FromArguments(const QStringList& arguments, const QString& exePath);
};

class TForm1 : public QWidget, public rtl::TComponent {
  RTL_DECLARE_CLASS(TForm1)

 public:
  explicit TForm1(TFormEnvironment environment = TFormEnvironment::FromProcess());
  ~TForm1() override;

  // ---------------------------------------------------------------- controls
  // Left column: the character tree and the paste buttons.
  QPushButton* Button10 = nullptr;  // "折りたたみ"
  QPushButton* Button11 = nullptr;  // "展開"
  QTreeWidget* TreeView1 = nullptr;
  QPushButton* Button14 = nullptr;
  QPushButton *Button15 = nullptr, *Button16 = nullptr, *Button17 = nullptr, *Button18 = nullptr,
              *Button19 = nullptr;
  // Middle column: the five formation slots.
  QLabel* Label5 = nullptr;
  QLabel *Panel1 = nullptr, *Panel2 = nullptr, *Panel3 = nullptr, *Panel4 = nullptr,
         *Panel5 = nullptr;
  QPushButton *Button3 = nullptr, *Button4 = nullptr, *Button5 = nullptr, *Button6 = nullptr,
              *Button7 = nullptr;
  QPushButton *Button8 = nullptr, *Button9 = nullptr, *Button2 = nullptr;
  // Right area: the screenshots, the formation line, the remarks and the database buttons.
  TImageControl* Image1 = nullptr;
  QPushButton *Button25 = nullptr, *Button26 = nullptr;
  QPushButton* ButtonTekiFile = nullptr;  // an opponent screenshot from a file
  TImageControl* Image4 = nullptr;
  QPushButton *Button28 = nullptr, *Button29 = nullptr, *Button35 = nullptr;
  QSlider* TrackBar2 = nullptr;
  QLabel* Label6 = nullptr;
  QPushButton* ButtonMikataFile = nullptr;  // an attack screenshot from a file
  QLabel* Label1 = nullptr;
  QLabel* Panel6 = nullptr;
  QLabel* Label4 = nullptr;  // inside Panel6
  QPushButton* Button13 = nullptr;
  QLabel* Label2 = nullptr;
  TMemo* Memo2 = nullptr;
  QPushButton *Button12 = nullptr, *Button24 = nullptr, *ButtonDBOpen = nullptr;
  // Bottom: the list memo and the home-page line.
  TMemo* Memo3 = nullptr;
  QLabel* Label8 = nullptr;
  TClickLineEdit* Edit4 = nullptr;
  // Never shown.
  QLabel* Label3 = nullptr;
  QSlider* TrackBar1 = nullptr;
  QPushButton* Button34 = nullptr;
  // Management tools, shown by the management switch.
  TMemo* Memo1 = nullptr;
  TImageControl *Image2 = nullptr, *Image3 = nullptr, *Image5 = nullptr;
  QLabel* Label7 = nullptr;
  TEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr;
  QPushButton *Button21 = nullptr, *Button22 = nullptr, *Button23 = nullptr, *Button1 = nullptr,
              *Button30 = nullptr, *Button31 = nullptr, *Button27 = nullptr, *Button32 = nullptr,
              *Button33 = nullptr, *Button20 = nullptr;
  // Non-visual components.
  QObject* ActionList1 = nullptr;
  QAction *DmfOpenDialog = nullptr, *SearchParty = nullptr, *Loading = nullptr,
          *FormCreating = nullptr, *FormShowing = nullptr, *UpDateDB = nullptr;
  TOpenDialog OpenDialog1;

  // ------------------------------------------------------------ shared state
  rtl::TDataModule* CharaContainer = nullptr;  // owned by the window
  rtl::TDataModule* PartyContainer = nullptr;  // owned by the window
  records::TBook* DBook = nullptr;             // "Book_ID1" in CharaContainer
  records::TBook* BBook = nullptr;             // "Book_ID2" in PartyContainer
  records::TRefItem* DChara = nullptr;         // the character last picked in the tree
  QString AppPath;                             // ends with a directory separator
  QString DirMark;
  QString MyCharaDfm;
  QString MyPartyDfm;
  QString FIniFileName;
  QMargins FSettingsFrame;           // the window's frame when the settings were read
  battles::BattleIndex BattleIndex;  // DTekiList and DMikataList

  // ------------------------------------------- lifecycle (app/VeldaUnit1.cpp)
  void FormCreate(QObject* Sender);
  void FormCreatingExecute(QObject* Sender);
  void FormShow(QObject* Sender);
  void FormShowingExecute(QObject* Sender);
  // Writes both databases and the settings; raises when a database write fails.
  void FormClose(QObject* Sender);
  // The close asked for by the user: when the writes fail, the user chooses to
  // try again, to save elsewhere or, after a confirmation, to lose the changes.
  // False when the window stays open.
  bool CloseWithChoices();
  // The close asked for by a signal, without asking anybody and without a
  // box: when the executable's folder refuses the databases they go to a
  // rescue folder, whose path is printed on standard error and announced at
  // the next start. The exit status (0, or 1 after a rescue or a failure), or
  // nothing while other work is under way and the close must wait for it.
  std::optional<int> CloseForSignal() noexcept;
  // The rescue folders of this folder's databases newer than its database
  // files, newest first.
  QStringList PendingRescues() const;
  // A message for the user: a box, or standard error during a close for a signal.
  void Tell(const QString& text);
  void KaigyouButton(QPushButton* DButton, const QString& DS1, const QString& DS2);
  void VisibleOn(const rtl::TStrings* CtrlList);
  void Edit4Click(QObject* Sender);
  void Memo1Change(QObject* Sender);
  void Button20Click(QObject* Sender);
  void Image2Click(QObject* Sender);
  // The control of the window with this name, letter case ignored, or null.
  QWidget* FindControl(const QString& name) const;
  bool ManagementMode() const { return FManagementMode; }

  // -------------------------------------------- settings (app/VeldaUnit1Settings.cpp)
  void ReadFormsetting(QWidget* Ctrl);
  void WriteFormsetting(QWidget* Ctrl);
  // The settings file that every section goes to: the one beside the databases
  // in whatever letter case it has, "VeldaProject1.ini" while there is none.
  QString SettingsFile() const;
  // The folder a file dialog chose a file in last, by the dialog's key; empty when none.
  QString ReadDialogFolder(const QString& key) const;
  void WriteDialogFolder(const QString& key, const QString& folder);

  // ---------------------------------------- database files (app/VeldaUnit1Databases.cpp)
  void CreateCharaContainer(QObject* Sender);
  void CreatePartyContainer(QObject* Sender);
  void LoadingExecute(QObject* Sender);
  // The two halves of LoadingExecute: each replaces one container by its file.
  void LoadCharaDatabase(QObject* Sender);
  void LoadPartyDatabase(QObject* Sender);
  void AddExampleItem(QObject* Sender);
  void SaveChara(QObject* Sender);
  void SaveParty(QObject* Sender);
  // Writes each database that is in memory to the folder under its own file
  // name, without backups: the way out when the executable's folder refuses them.
  void WriteDatabasesTo(const QString& folder);
  // Rotates the character backups as a close does, once per session, so that
  // the database of the last close stays among them whatever a build writes.
  void KeepCharaDatabaseAsBackup();
  // The character database file was replaced by a build.
  void CharaDatabaseReplaced() { FCharaRotation.MainReplaced = true; }
  const TDatabaseState& CharaState() const { return FCharaState; }
  const TDatabaseState& PartyState() const { return FPartyState; }
  // The database file's path in the executable's folder, letter case ignored.
  QString DatabasePath(const QString& fileName) const;

  // ---------------------------------------- character tree (app/VeldaUnit1CharaTree.cpp)
  void MakeTreeViewByDfm();
  void Button10Click(QObject* Sender);
  void Button11Click(QObject* Sender);

  // -------------------------------------------------- formation slots (app/VeldaUnit1Battles.cpp)
  void Button2Click(QObject* Sender);
  void Button3Click(QObject* Sender);
  void Button4Click(QObject* Sender);
  void Button5Click(QObject* Sender);
  void Button6Click(QObject* Sender);
  void Button7Click(QObject* Sender);
  void Button8Click(QObject* Sender);
  void Button9Click(QObject* Sender);
  void Button14Click(QObject* Sender);
  void Button15Click(QObject* Sender);
  void Button16Click(QObject* Sender);
  void Button17Click(QObject* Sender);
  void Button18Click(QObject* Sender);
  void Button19Click(QObject* Sender);
  void TreeView1Click(QObject* Sender);
  QLabel* Slot(int k) const;  // Panel1 to Panel5
  battles::Slots SlotCaptions() const;
  void SetSlotCaptions(const battles::Slots& captions);
  // The selection of Memo3, split with the strict split, from slot start on (0: all five).
  void PasteSelection(int start);

  // ------------------------------------------- battle index and search (app/VeldaUnit1Battles.cpp)
  void ReadBattleDB();
  void SearchPartyExecute(QObject* Sender);
  void Button13Click(QObject* Sender);

  // --------------------------------- recording, deleting, merging (app/VeldaUnit1Battles.cpp)
  void UpDateDBExecute(QObject* Sender);
  void Button12Click(QObject* Sender);
  void Button24Click(QObject* Sender);
  void DmfOpenDialogExecute(QObject* Sender);
  // Shows the screenshot stored with a battle (a BMP file image; empty bytes: no picture).
  void ShowStoredScreenshot(const QByteArray& bytes);
  // Whether Image4 still shows the stored screenshot shown last, as shown or as
  // "サイズ調整" redrew it from that screenshot.
  bool ShowsStoredScreenshot() const;
  // Redraws Image4 from the stored screenshot shown last, scaled by LRate.
  void RedrawStoredScreenshot(double LRate);
  // A notice of the program in Memo2, in place of its text or as a new line;
  // recording leaves such lines out of the remarks.
  void ShowMemo2Notice(const QString& text);
  void AppendMemo2Notice(const QString& line);
  // Words to be recorded in Memo2, in place of its text.
  void ShowRemarks(const QString& text);

  // ------------------------------------------------- screenshots (app/VeldaUnit1Analysis.cpp)
  void Button25Click(QObject* Sender);
  void Button26Click(QObject* Sender);
  void Button28Click(QObject* Sender);
  void Button29Click(QObject* Sender);
  void Button34Click(QObject* Sender);
  void Button35Click(QObject* Sender);
  void TrackBar1Change(QObject* Sender);
  void TrackBar2Change(QObject* Sender);
  void Button22Click(QObject* Sender);
  void Button23Click(QObject* Sender);
  bool CorrelImage(qint32 LWidth, qint32 LHeight, qint32 CN, double& LCorrel, QString& RCharaName);
  // Outside the management mode, tells once per run which characters' parameter
  // texts the matching left out.
  void TellRejectedParas(const QStringList& CharaNames);
  // Beside the slots while the last recognition found no icon row near the top
  // and went on with the fallback edges: why, and how to cut the row out.
  QLabel* LabelNoIconRow = nullptr;
  bool CopyImageTo(TImageControl* LImage1);
  bool ImageSizeChange(TImageControl* LImage1, TImageControl* LImage2, double LRate);
  // The same with the picture to redraw from given as such.
  bool ImageSizeChange(TImageControl* LImage1, const rtl::TBitmap& source, double LRate);
  // What the opponent's and the attack screenshot's paste buttons do, with this
  // picture in place of the clipboard's; a null image stands for no bitmap.
  void PasteTekiImage(const QImage& image);
  void PasteMikataImage(const QImage& image);
  // The parameter text of the icon that filled each slot at the last
  // recognition, slot 1 first; a click on a slot in the management mode puts it
  // into Edit2 so that a character can be taught from the user's own screenshot.
  std::array<QString, 5> SlotParams;
  void SlotClick(int k);

  // ------------------------------------ teaching a slot's icon (app/VeldaUnit1Teach.cpp)
  // The icon square each slot was read from at the last recognition, slot 1 first.
  std::array<rtl::TBitmap, 5> SlotIcons;
  // "このアイコンを登録…" in each slot's right-click menu.
  std::array<QAction*, 5> TeachSlotActions{};
  // Asks which character the icon of slot k shows, stores its parameter text
  // for that character (or a new one) and recognises the screenshot again.
  void TeachSlot(int k);

  // --------------------------------------- screenshots from files (app/)
  // Loads an image file and does what the paste of that screenshot does.
  void LoadTekiImageFile(const QString& fileName);
  void LoadMikataImageFile(const QString& fileName);
  void ButtonTekiFileClick(QObject* Sender);
  void ButtonMikataFileClick(QObject* Sender);
  // Shows the file dialog in the folder that the dialog of this key chose a file in
  // last (the first time in firstFolder), and remembers the chosen file's folder.
  std::optional<QString> ChooseFile(TOpenDialog dialog, const QString& folderKey,
                                    const QString& firstFolder);

  // ------------------------------- whole screenshots cut to the icon row (app/VeldaUnit1Cut.cpp)
  QLabel* LabelCut = nullptr;             // says that the opponent screenshot was cut
  QPushButton* ButtonCutClear = nullptr;  // forgets that cut and shows the whole picture
  QAction* CutAgain = nullptr;            // marks the icon row of the last picture again
  QAction* PasteUncut = nullptr;          // the clipboard's picture as it is
  // What to show of a picture brought in for a side: a remembered cut whose
  // rows hold an icon row, else what the player chooses in the cut dialog;
  // nothing when the player cancels it.
  std::optional<TCutIntake> CutOnIntake(const QImage& picture, TCutSide side);
  // Shows the picture for the opponent as the paste does: cut to this rectangle,
  // or whole.
  void ShowTekiPicture(const QImage& whole, const std::optional<QRect>& cut);
  void CutAgainExecute(QObject* Sender);
  void PasteUncutExecute(QObject* Sender);
  void ButtonCutClearClick(QObject* Sender);

  // ------------------------------------ keyboard and context menu (app/VeldaUnit1Keyboard.cpp)
  QAction* UndoDelete = nullptr;  // Ctrl+Z outside text boxes
  QAction* SearchKeys = nullptr;  // F5, Ctrl+Enter: what Button26 does
  // Brings back the battle that Button24 deleted last, until the close.
  void UndoDeleteExecute(QObject* Sender);
  // The scrolled widget that holds every control at its place in the layout.
  QWidget* Content() const { return FContent; }

  // ---------------------------------------------------- CSV builds (app/VeldaUnit1Tools.cpp)
  void Button1Click(QObject* Sender);
  void Button21Click(QObject* Sender);
  void Button27Click(QObject* Sender);
  void Button30Click(QObject* Sender);
  void Button31Click(QObject* Sender);
  void Button32Click(QObject* Sender);
  void Button33Click(QObject* Sender);
  void MakeTreeViewByCSV();
  std::optional<rtl::TCsvLines> ReadBuildLines(const QString& fileName);

  // ------- a friend's icons, the ways in for an empty book (app/window/VeldaUnit1Friends.cpp)
  QAction* ImportFriendIcons = nullptr;      // in the context menu
  QPushButton* ButtonFriendIcons = nullptr;  // the same, in the management mode
  QFrame* StartPanel = nullptr;              // over the tree while the character book is empty
  QLabel* StartPanelText = nullptr;
  QPushButton *StartFriendButton = nullptr, *StartCsvButton = nullptr, *StartEmptyButton = nullptr;
  void CreateFriendControls();
  // Shows the ways in when the character book is empty in the ordinary mode.
  void OfferWaysIn();
  // Rebuilds the tree after characters were added; the ways in go once there are some.
  void CharaBookGrew();
  // Deletes the characters from index first on, which a stopped import added.
  void DropCharasFrom(int first);
  void ImportFriendIconsExecute(QObject* Sender);
  // Copies a chosen character list beside the program as "chara.csv" and
  // imports it as the first start does.
  void StartCsvButtonClick(QObject* Sender);
  void StartEmptyButtonClick(QObject* Sender);

  // ------------------------------------------------------------ error report
  // Runs one handler: an error it raises ends it and is shown by the default
  // error report. True when the handler ran to its end.
  template <class Handler>
  bool Guard(Handler&& handler) noexcept;
  void ReportError(const QString& message) noexcept;
  TDialogs& Dialogs() const { return *FEnvironment.Dialogs; }
  const TFormEnvironment& Environment() const { return FEnvironment; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateControls();     // app/VeldaUnit1Layout.cpp
  void ConnectHandlers();    // app/VeldaUnit1.cpp
  void ConnectFileIntake();  // app/VeldaUnit1ImageFiles.cpp
  void ConnectTeach();       // app/VeldaUnit1Teach.cpp
  // Layout and screen (app/VeldaUnit1Layout.cpp). Keeps the window, frame
  // included, inside the screen's free area; the layout scrolls when it does not fit.
  void SetTabOrderByLayout();
  void FitIntoScreen();
  // The context menu's actions with their keys, the tree's keys and the cut
  // button (app/VeldaUnit1Keyboard.cpp).
  void ConnectActions();
  // Enter or Space on a tree item picks it as a click does.
  bool TreeKeyPressed(QKeyEvent* event);
  void ReleaseDatabases();
  // Destroys the container's book and reads the database file into it. A file
  // that exists but cannot be read is moved aside and its backups are tried,
  // newest first; when none reads, the container is a new one. The result is
  // what the user is told (empty when all went as usual).
  TLoadNote LoadDatabase(rtl::TDataModule*& container, void (TForm1::*create)(QObject*),
                         const QString& bookName, const TDatabaseFiles& files,
                         TDatabaseState& state, QObject* Sender);
  TLoadNote ReadCharaDatabase(QObject* Sender);
  TLoadNote ReadPartyDatabase(QObject* Sender);
  void ShowLoadNotes(const std::vector<TLoadNote>& notes);
  void SaveDatabase(rtl::TDataModule* container, const TDatabaseFiles& files,
                    const TDatabaseState& state, TRotation& rotation);
  // Runs what is left of the rotation; the backups that could not be made.
  QStringList RotateBackups(const TDatabaseFiles& files, const TDatabaseState& state,
                            TRotation& rotation, const rtl::TProgressReport& progress = {});
  // Replaces the databases in memory by those of a rescue folder newer than
  // them, when the user agrees; the note for the user.
  void OfferRescue();

  TFormEnvironment FEnvironment;
  QScrollArea* FScroll = nullptr;
  QWidget* FContent = nullptr;
  bool FFitted = false;
  // The opponent picture as brought in, and the cut shown of it.
  QImage FTekiWhole;
  std::optional<QRect> FTekiCut;
  // The battle Button24 deleted last, for the undo.
  std::shared_ptr<battles::TDeletedBattle> FDeletedBattle;
  // The lines of Memo2 that the program wrote itself.
  battles::TProgramLines FMemo2Notices;
  // The stored screenshot last shown in Image4, and the cache key of the
  // picture Image4 showed of it.
  rtl::TBitmap FStoredScreenshot;
  qint64 FStoredScreenshotKey = 0;
  bool FManagementMode = false;
  TDatabaseState FCharaState;
  TDatabaseState FPartyState;
  TRotation FCharaRotation;
  TRotation FPartyRotation;
  // Backups that the close could not make; told once the databases are written.
  QStringList FBackupFailures;
  bool FClosingForSignal = false;
  bool FAskingAboutRescue = false;  // the start asks whether to load a rescue
  // A database file the disk would not read at start: the window ends without
  // writing anything.
  bool FWriteNothing = false;
  // Outside the management mode the log is hidden: skipped parameter texts are
  // told once per run in a message box instead.
  bool FRejectedParaTold = false;
  // The character parameters as the recognitions match them.
  analysis::TCharaParaCache FParaCache;
};

// The one main window; set as soon as its construction begins.
extern TForm1* Form1;

template <class Handler>
bool TForm1::Guard(Handler&& handler) noexcept {
  try {
    handler();
    return true;
  } catch (const std::exception& error) {
    ReportError(rtl::MessageOf(error));
  } catch (const EAbandoned&) {
    // The work gave way to a close; nothing to report.
  }
  return false;
}

}  // namespace app
