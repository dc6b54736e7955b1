// Start-up, show and close of the main window, the management switch and the
// binding of every control's event to its handler.
#include "app/window/VeldaUnit1.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QSlider>
#include <QTreeWidget>

#include "app/lifecycle/Rescue.h"
#include "app/window/Controls.h"
#include "app/window/ProgramIcon.h"
#include "app/window/ToolTips.h"
#include "records/Book.h"
#include "records/Workbook.h"
#include "rtl/datamodule.h"
#include "rtl/strings.h"

namespace app {

TForm1* Form1 = nullptr;

const rtl::ClassInfo& TForm1::StaticClassInfo() {
  // Never made from a stream, so it has no factory.
  static const rtl::ClassInfo info{
      QStringLiteral("TForm1"), &rtl::TComponent::StaticClassInfo(), nullptr, {}};
  return info;
}

TFormEnvironment TFormEnvironment::FromProcess() {
  TFormEnvironment environment =
      FromArguments(QCoreApplication::arguments(), QCoreApplication::applicationFilePath());
  environment.Dialogs = std::make_shared<TQtDialogs>();
  environment.RescueBases = UserRescueBases();
  return environment;
}

TFormEnvironment TFormEnvironment::FromArguments(const QStringList& arguments,
                                                 const QString& exePath) {
  TFormEnvironment environment;
  environment.ExePath = exePath;
  // The command line as typed: a link's own path, not the file it leads to.
  environment.CommandLine = arguments.isEmpty() ? exePath : arguments.join(u' ');
  return environment;
}

TForm1::TForm1(TFormEnvironment environment)
    : QWidget(nullptr), rtl::TComponent(nullptr), FEnvironment(std::move(environment)) {
  Form1 = this;
  if (!FEnvironment.Dialogs) FEnvironment.Dialogs = std::make_shared<TQtDialogs>();
  SetName(QStringLiteral("Form1"));
  rtl::TopLevelComponents::Add(this);
  CreateControls();
  CreateFriendControls();
  setWindowIcon(ProgramIcon());
  if (FEnvironment.Demo)
    setWindowTitle(windowTitle() + QStringLiteral(" － デモ（閉じると記録は消えます）"));
  ConnectHandlers();
  Guard([this] { FormCreate(this); });
}

TForm1::~TForm1() {
  rtl::TopLevelComponents::Remove(this);
  if (Form1 == this) Form1 = nullptr;
}

void TForm1::FormCreate(QObject* Sender) {
  // The database reader makes every object by the class name in the file.
  rtl::RegisterClasses({&records::TBook::StaticClassInfo(), &records::TRefItem::StaticClassInfo(),
                        &records::TQnode::StaticClassInfo(), &records::TVessel::StaticClassInfo(),
                        &records::TDataItem::StaticClassInfo(), &rtl::TImageList::StaticClassInfo(),
                        &rtl::TDataModule::StaticClassInfo()});
  FormCreatingExecute(Sender);
}

void TForm1::FormCreatingExecute(QObject*) {
  AppPath = FEnvironment.DataFolder.isEmpty() ? QFileInfo(FEnvironment.ExePath).absolutePath()
                                              : QDir(FEnvironment.DataFolder).absolutePath();
  if (!AppPath.endsWith(u'/')) AppPath += u'/';
  MyCharaDfm = QStringLiteral("Chara.dfm");
  MyPartyDfm = QStringLiteral("Party.dfm");
  DirMark = QString(QDir::separator());
  ReadFormsetting(this);
  for (QLabel* slot : {Panel1, Panel2, Panel3, Panel4, Panel5, Panel6}) slot->clear();
  Memo2->clear();
  Label4->clear();
  Label3->setText(QString::number(TrackBar1->value()));
  Label6->setText(QString::number(TrackBar2->value()));
  BattleIndex = {};
  KaigyouButton(Button25, QStringLiteral("相手編成"), QStringLiteral("画像貼付"));
  KaigyouButton(Button26, QStringLiteral("攻め編成"), QStringLiteral("検　　索"));
  KaigyouButton(Button28, QStringLiteral("攻め編成"), QStringLiteral("画像貼付"));
  KaigyouButton(Button29, QStringLiteral("攻め編成"), QStringLiteral("画像消去"));
  KaigyouButton(Button8, QStringLiteral("相手編成"), QStringLiteral("にコピー"));
  KaigyouButton(Button9, QStringLiteral("備考欄"), QStringLiteral("にコピー"));
  if (FEnvironment.CommandLine.contains(QStringLiteral("kanri_mode"), Qt::CaseSensitive)) {
    FManagementMode = true;
    rtl::TStringList controls;
    controls.SetText(Memo1->toPlainText());
    VisibleOn(&controls);
    ButtonFriendIcons->show();
  }
}

void TForm1::FormShow(QObject* Sender) { FormShowingExecute(Sender); }

void TForm1::FormShowingExecute(QObject* Sender) {
  // A character list that stops the import still leaves the tree and the
  // battle index built from what is in memory, so that every later action
  // sees one consistent state; the error is reported afterwards.
  std::exception_ptr loadError;
  if (!CharaContainer) {
    try {
      LoadingExecute(Sender);
    } catch (const std::exception&) {
      loadError = std::current_exception();
    } catch (const EAbandoned&) {
      // The program ends before its session began: a close would only rotate
      // the backups away for a run that changed nothing.
      FWriteNothing = true;
      throw;
    }
    if (FWriteNothing) {
      QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
      return;
    }
    OfferRescue();
  }
  MakeTreeViewByDfm();
  ReadBattleDB();
  OfferWaysIn();
  if (loadError) std::rethrow_exception(loadError);
}

void TForm1::FormClose(QObject* Sender) {
  // Never twice at once, never in the middle of other work: a close asked for
  // meanwhile waits for this one.
  TWork work(TWork::TOnClose::Finish);
  FBackupFailures.clear();
  if (FWriteNothing) {
    ReleaseDatabases();
    return;
  }
  // A battle book is written even when the character database was given up
  // half made: it may hold battles recorded since the start.
  if (CharaContainer) SaveChara(Sender);
  if (PartyContainer) SaveParty(Sender);
  // Both databases are on disk now: a settings file that cannot be written is
  // reported, but it does not keep the program from ending.
  if (CharaContainer && PartyContainer) Guard([this] { WriteFormsetting(this); });
  const QStringList backups = FBackupFailures;
  // The containers go only when every database write succeeded, so a failed
  // close leaves the window working on the same data.
  ReleaseDatabases();
  if (!backups.isEmpty())
    Tell(
        QStringLiteral("データベースは保存しましたが、次のバックアップを作成できませんでした。\n%1")
            .arg(backups.join(u'\n')));
}

void TForm1::KaigyouButton(QPushButton* DButton, const QString& DS1, const QString& DS2) {
  DButton->setText(DS1 + QStringLiteral("\r\n") + DS2);
}

QWidget* TForm1::FindControl(const QString& name) const {
  if (name.isEmpty()) return nullptr;
  const QList<QWidget*> controls = findChildren<QWidget*>();
  for (QWidget* control : controls)
    if (control->objectName().compare(name, Qt::CaseInsensitive) == 0) return control;
  return nullptr;
}

void TForm1::VisibleOn(const rtl::TStrings* CtrlList) {
  if (!CtrlList) return;
  for (int i = 0; i < CtrlList->Count(); ++i)
    if (QWidget* control = FindControl(CtrlList->Get(i))) control->setVisible(true);
}

void TForm1::Edit4Click(QObject*) { Edit4->selectAll(); }

void TForm1::Memo1Change(QObject*) {}
void TForm1::Button20Click(QObject*) {}
void TForm1::Image2Click(QObject*) {}

void TForm1::ReportError(const QString& message) noexcept {
  try {
    if (FClosingForSignal)
      Tell(message);
    else
      Dialogs().ShowError(this, message);
  } catch (...) {
    // A report that itself fails has nowhere left to go.
  }
}

void TForm1::showEvent(QShowEvent* event) {
  if (!event->spontaneous() && !FFitted) FitIntoScreen();
  QWidget::showEvent(event);
  if (!event->spontaneous()) Guard([this] { FormShow(this); });
}

void TForm1::closeEvent(QCloseEvent* event) {
  if (TWork::Busy()) {
    // The close comes right after the work that is under way.
    event->ignore();
    TWork::AfterWork([window = QPointer<TForm1>(this)] {
      if (window) window->close();
    });
    return;
  }
  event->setAccepted(CloseWithChoices());
}

void TForm1::ConnectHandlers() {
  using Handler = void (TForm1::*)(QObject*);
  auto bind = [this](auto* control, auto signal, Handler handler) {
    connect(control, signal, this,
            [this, control, handler] { Guard([&] { (this->*handler)(control); }); });
  };
  const std::pair<QPushButton*, Handler> clicks[] = {
      {Button1, &TForm1::Button1Click},   {Button2, &TForm1::Button2Click},
      {Button3, &TForm1::Button3Click},   {Button4, &TForm1::Button4Click},
      {Button5, &TForm1::Button5Click},   {Button6, &TForm1::Button6Click},
      {Button7, &TForm1::Button7Click},   {Button8, &TForm1::Button8Click},
      {Button9, &TForm1::Button9Click},   {Button10, &TForm1::Button10Click},
      {Button11, &TForm1::Button11Click}, {Button12, &TForm1::Button12Click},
      {Button13, &TForm1::Button13Click}, {Button14, &TForm1::Button14Click},
      {Button15, &TForm1::Button15Click}, {Button16, &TForm1::Button16Click},
      {Button17, &TForm1::Button17Click}, {Button18, &TForm1::Button18Click},
      {Button19, &TForm1::Button19Click}, {Button20, &TForm1::Button20Click},
      {Button21, &TForm1::Button21Click}, {Button22, &TForm1::Button22Click},
      {Button23, &TForm1::Button23Click}, {Button24, &TForm1::Button24Click},
      {Button25, &TForm1::Button25Click}, {Button26, &TForm1::Button26Click},
      {Button27, &TForm1::Button27Click}, {Button28, &TForm1::Button28Click},
      {Button29, &TForm1::Button29Click}, {Button30, &TForm1::Button30Click},
      {Button31, &TForm1::Button31Click}, {Button32, &TForm1::Button32Click},
      {Button33, &TForm1::Button33Click}, {Button34, &TForm1::Button34Click},
      {Button35, &TForm1::Button35Click}};
  for (const auto& [button, handler] : clicks) bind(button, &QPushButton::clicked, handler);

  const std::pair<QAction*, Handler> actions[] = {{DmfOpenDialog, &TForm1::DmfOpenDialogExecute},
                                                  {SearchParty, &TForm1::SearchPartyExecute},
                                                  {Loading, &TForm1::LoadingExecute},
                                                  {FormCreating, &TForm1::FormCreatingExecute},
                                                  {FormShowing, &TForm1::FormShowingExecute},
                                                  {UpDateDB, &TForm1::UpDateDBExecute}};
  for (const auto& [action, handler] : actions) bind(action, &QAction::triggered, handler);
  connect(ButtonDBOpen, &QPushButton::clicked, DmfOpenDialog, &QAction::trigger);

  bind(TrackBar1, &QSlider::valueChanged, &TForm1::TrackBar1Change);
  bind(TrackBar2, &QSlider::valueChanged, &TForm1::TrackBar2Change);
  bind(TreeView1, &QTreeWidget::itemClicked, &TForm1::TreeView1Click);
  bind(Memo1, &QPlainTextEdit::textChanged, &TForm1::Memo1Change);
  Edit4->OnClick = [this] { Guard([this] { Edit4Click(Edit4); }); };
  Image2->OnClick = [this] { Guard([this] { Image2Click(Image2); }); };
  ConnectFileIntake();
  ConnectActions();
  SetButtonToolTips(*this);
  ConnectTeach();
}

}  // namespace app
