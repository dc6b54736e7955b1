// velda-guide-shots: takes the screenshots of the players' guide from the real
// window, working on a copy of the demo data, and writes them as PNG files.
//   velda-guide-shots OUTPUT_FOLDER [SHOT...]
// Each shot is one function below that drives the window through its controls'
// names, as a player would, and grabs what is on the screen. Without SHOT
// names every shot is taken. scripts/guide-screenshots.sh runs it under Xvfb.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <map>

#include "DemoData.h"
#include "analysis/SyntheticScreens.h"
#include "app/dialogs/CutDialog.h"
#include "app/dialogs/Dialogs.h"
#include "app/window/VeldaUnit1.h"
#include "records/Registration.h"
#include "rtl/bitmap.h"

namespace {

// Answers nothing on its own: a box or question is grabbed while it is open
// (GrabNextModal) or printed, so a run never waits for a person.
class TGuideDialogs final : public app::TQtDialogs {
 public:
  void ShowMessage(QWidget*, const QString& text) override { Print(text); }
  void ShowError(QWidget*, const QString& message) override { Print(message); }
  app::TCutChoice AskCut(QWidget*, const QImage&) override {
    return CutAnswer ? app::TCutChoice::CutTo(*CutAnswer) : app::TCutChoice::Whole();
  }
  std::optional<QRect> CutAnswer;

 private:
  static void Print(const QString& text) {
    std::fprintf(stderr, "velda-guide-shots: box: %s\n", text.toUtf8().constData());
  }
};

struct TGuide {
  QString Demo;    // a fresh demo folder, drawn as the build draws it
  QString Output;  // where the PNG files go
  std::shared_ptr<TGuideDialogs> Dialogs = std::make_shared<TGuideDialogs>();
  std::unique_ptr<app::TForm1> Form;

  // Opens the window on the demo copy, as "--demo" does, with the command line's extra word.
  app::TForm1& Open(const QString& extraWord = QString()) {
    return OpenIn(Demo, QStringLiteral(" --demo ") + extraWord, true);
  }
  // Opens the window on a folder of the player's own, as a start with own data does.
  app::TForm1& OpenOwn(const QString& folder) { return OpenIn(folder, QString(), false); }
  app::TForm1& OpenIn(const QString& folder, const QString& arguments, bool demo) {
    if (Form) Form->close();
    Form.reset();
    app::TFormEnvironment environment;
    environment.ExePath = QDir(folder).filePath(QStringLiteral("VeldaProject1"));
    environment.CommandLine = environment.ExePath + arguments;
    environment.Dialogs = Dialogs;
    environment.DataFolder = folder;
    environment.Demo = demo;
    environment.PicturesFolder = QDir(Demo).filePath(QStringLiteral("screenshots"));
    Form = std::make_unique<app::TForm1>(std::move(environment));
    Form->move(0, 0);
    Form->show();
    Settle();
    return *Form;
  }

  template <class T>
  T* Find(const char* name) {
    T* found = Form->findChild<T*>(QString::fromLatin1(name));
    if (!found) throw std::runtime_error(std::string("no control named ") + name);
    return found;
  }
  void Click(const char* button) {
    Find<QPushButton>(button)->click();
    Settle();
  }
  static void Settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }
  void Save(const QPixmap& pixmap, const QString& name) const {
    const QString file = QDir(Output).filePath(name + QStringLiteral(".png"));
    if (!pixmap.save(file)) throw std::runtime_error("cannot write " + file.toStdString());
    std::printf("%s\n", file.toUtf8().constData());
  }
  void Grab(const QString& name) { Save(Form->grab(), name); }
  // Runs show, which opens a modal box, and grabs the box once it is up; the
  // box is then closed as its cancel button would.
  void GrabNextModal(const QString& name, const std::function<void()>& show) {
    QTimer::singleShot(300, [this, name] {
      if (QWidget* box = QApplication::activeModalWidget()) {
        Save(box->grab(), name);
        box->close();
      }
    });
    show();
  }
  QString Screenshot(const char* file) const {
    return QDir(Demo).filePath(QStringLiteral("screenshots/") + QString::fromLatin1(file));
  }
};

// The picture of a whole phone screen: the formation strip somewhere below the
// top, with the rest of the screen around it.
QImage PhoneScreen() {
  const rtl::TBitmap strip = analysis::SyntheticFormationShot({0, 11, 22, 33, 4});
  QImage phone(1170, 2532, QImage::Format_RGB32);
  phone.fill(QColor(236, 240, 246));
  QPainter painter(&phone);
  // A light status bar: a dark one would pass for the icon row's top edge.
  painter.fillRect(QRect(0, 0, 1170, 160), QColor(244, 246, 250));
  painter.drawImage(QRect(100, 1200, strip.Width() * 3, strip.Height() * 3), strip.Image());
  return phone;
}

// ------------------------------------------------------------------- shots

void Start(TGuide& guide) {
  guide.Open();
  guide.Grab(QStringLiteral("start"));
}

void Recognised(TGuide& guide) {
  app::TForm1& form = guide.Open();
  form.LoadTekiImageFile(guide.Screenshot("01_scale100.png"));
  guide.Click("Button26");
  guide.Grab(QStringLiteral("recognised"));
}

void Partial(TGuide& guide) {
  app::TForm1& form = guide.Open();
  form.LoadTekiImageFile(guide.Screenshot("04_scale120_unknown.png"));
  guide.Click("Button26");
  guide.Grab(QStringLiteral("partial"));
}

// The first start with own data: no character yet, the three ways in.
void StartPanel(TGuide& guide) {
  QTemporaryDir own;
  guide.OpenOwn(own.path());
  if (!guide.Find<QWidget>("StartPanel")->isVisible())
    throw std::runtime_error("the ways in are not shown");
  guide.Grab(QStringLiteral("start-panel"));
  guide.Form->close();  // the window writes its empty databases into the folder it owns
  guide.Form.reset();
}

// The teach dialog on the first slot that reads "未登録".
void TeachDialog(TGuide& guide) {
  app::TForm1& form = guide.Open();
  form.LoadTekiImageFile(guide.Screenshot("04_scale120_unknown.png"));
  guide.Click("Button26");
  int unknown = 0;
  for (int k = 1; k <= 5 && !unknown; ++k)
    if (form.Slot(k)->text() == QStringLiteral("未登録")) unknown = k;
  if (!unknown) throw std::runtime_error("no slot reads 未登録");
  const QByteArray action = "TeachSlot" + QByteArray::number(unknown);
  guide.GrabNextModal(QStringLiteral("teach-dialog"),
                      [&] { guide.Find<QAction>(action.constData())->trigger(); });
}

// An exact miss that shares four of five with a recorded battle.
void NearMatches(TGuide& guide) {
  app::TForm1& form = guide.Open();
  form.LoadTekiImageFile(guide.Screenshot("07_scale110_near.png"));
  guide.Click("Button26");
  guide.Grab(QStringLiteral("near-matches"));
}

void CutDialog(TGuide& guide) {
  guide.Open();
  const QImage phone = PhoneScreen();
  guide.GrabNextModal(QStringLiteral("cut-dialog"),
                      [&] { app::ExecCutDialog(guide.Form.get(), phone); });
}

void NoIconRow(TGuide& guide) {
  app::TForm1& form = guide.Open();
  guide.Dialogs->CutAnswer.reset();  // "切り取らずに使う"
  form.PasteTekiImage(PhoneScreen());
  guide.Click("Button26");
  guide.Grab(QStringLiteral("no-icon-row"));
}

void Management(TGuide& guide) {
  app::TForm1& form = guide.Open(QStringLiteral("kanri_mode"));
  form.LoadTekiImageFile(guide.Screenshot("01_scale100.png"));
  guide.Click("Button26");
  guide.Grab(QStringLiteral("management"));
}

const std::map<QString, void (*)(TGuide&)> kShots = {
    {QStringLiteral("start"), Start},
    {QStringLiteral("recognised"), Recognised},
    {QStringLiteral("partial"), Partial},
    {QStringLiteral("cut-dialog"), CutDialog},
    {QStringLiteral("no-icon-row"), NoIconRow},
    {QStringLiteral("management"), Management},
    {QStringLiteral("start-panel"), StartPanel},
    {QStringLiteral("teach-dialog"), TeachDialog},
    {QStringLiteral("near-matches"), NearMatches},
};

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  const QStringList args = QCoreApplication::arguments().mid(1);
  if (args.isEmpty()) {
    std::fprintf(stderr, "使い方: velda-guide-shots 出力フォルダー [撮影名...]\n");
    return 2;
  }
  records::RegisterRecordClasses();
  QTemporaryDir copy;
  TGuide guide;
  guide.Demo = copy.path();
  guide.Output = args[0];
  QDir().mkpath(guide.Output);
  cli::WriteDemo(guide.Demo);  // the same bytes the build installs as the demo
  QStringList names = args.mid(1);
  if (names.isEmpty())
    for (const auto& [name, shot] : kShots) names << name;
  try {
    for (const QString& name : names) {
      const auto shot = kShots.find(name);
      if (shot == kShots.end()) throw std::runtime_error("unknown shot " + name.toStdString());
      shot->second(guide);
    }
    if (guide.Form) guide.Form->close();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "velda-guide-shots: %s\n", error.what());
    return 1;
  }
  return 0;
}
