// Screenshots from files, the paste shortcut, and teaching a character from a
// slot of the user's own screenshot.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include "AnalysisWindowSupport.h"
#include "rtl/files.h"

namespace {

using apptest::TAppFolder;
using apptest::TTestForm;

// Every test here runs the window in management mode, where the working copies Image3 and Image5
// show what was brought in.
class ImageFiles : public ::testing::Test {
 protected:
  TAppFolder folder;
  TTestForm form{folder, "kanri_mode"};
  app::TForm1& F() { return *form.Form; }

  // Saves into the program's folder and returns the full path, which is then dropped or given to
  // the fake dialog.
  QString SavePng(const rtl::TBitmap& picture, const QString& name) {
    picture.Image().save(folder.File(name), "PNG");
    return folder.File(name);
  }
  // Sends a drag-enter and then a drop carrying the file's URL straight to target, in the order a
  // real drag delivers them, without an event loop turn between.
  void Drop(QWidget* target, const QString& file) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file)});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
  }
};

// Same size and pixels (row padding of 24-bit images does not count).
bool SameImage(const rtl::TBitmap& a, const rtl::TBitmap& b) {
  return a.Image().convertToFormat(QImage::Format_RGB32) ==
         b.Image().convertToFormat(QImage::Format_RGB32);
}

}  // namespace

TEST_F(ImageFiles, DroppedChosenAndPastedScreenshotsGiveTheSameImages) {
  const rtl::TBitmap shot = analysis::SyntheticFormationShot({1, 2, 3, 4, 5});
  const QString file = SavePng(shot, "shot.png");
  // Each route brings the same shot by its own way; the label names the route in failure messages.
  struct Route {
    const char* label;
    std::function<void()> bring;
  } routes[] = {
      {"clipboard",
       [&] {
         apptest::PutImageOnClipboard(shot);
         F().Button25->click();
       }},
      {"drop", [&] { Drop(F().Image1, file); }},
      {"dialog",
       [&] {
         form.Dialogs->Answer = file;
         F().ButtonTekiFile->click();
       }},
  };
  F().show();
  for (const Route& route : routes) {
    // Cleared before each route, so a picture left by the previous route cannot pass for this
    // one's.
    F().Image1->ClearPicture();
    F().Image3->ClearPicture();
    route.bring();
    EXPECT_TRUE(SameImage(F().Image1->Picture(), shot)) << route.label;
    EXPECT_TRUE(SameImage(F().Image3->Picture(), shot)) << route.label;
    // Each new screenshot resets the slider to 100.
    EXPECT_EQ(F().TrackBar1->value(), 100) << route.label;
  }
  // A drop on the other screenshot fills it and its working copy Image5 likewise.
  Drop(F().Image4, file);
  EXPECT_TRUE(SameImage(F().Image4->Picture(), shot));
  EXPECT_TRUE(SameImage(F().Image5->Picture(), shot));
  EXPECT_TRUE(form.Dialogs->Errors.empty());
}

TEST_F(ImageFiles, UnreadableFilesAreReportedAndChangeNothing) {
  const rtl::TBitmap shot = analysis::SyntheticFormationShot({1, 2, 3, 4, 5});
  F().show();
  // Image4 holds a picture first, so the two failures below can be shown to leave it untouched.
  F().PasteMikataImage(shot.Image());
  folder.Write("notes.txt", "not an image");
  form.Dialogs->Answer = folder.File("notes.txt");
  F().ButtonMikataFile->click();
  Drop(F().Image4, folder.File("missing.png"));
  // One error for the text file chosen in the dialog and one for the dropped missing file, each
  // prefixed by the shown path.
  ASSERT_EQ(form.Dialogs->Errors.size(), 2u);
  EXPECT_EQ(form.Dialogs->Errors[0],
            rtl::ShownPath(folder.File("notes.txt")) + ": 画像として読み込めません");
  EXPECT_EQ(form.Dialogs->Errors[1],
            rtl::ShownPath(folder.File("missing.png")) + ": 見つかりません");
  EXPECT_TRUE(SameImage(F().Image4->Picture(), shot));
  // An empty answer stands for a cancelled dialog: no picture appears.
  form.Dialogs->Answer.reset();
  F().ButtonTekiFile->click();  // cancelled
  EXPECT_FALSE(F().Image1->HasPicture());
}

struct LargeFileCase {
  int width;
  int height;
  QImage::Format format;
  bool accepted;
};

// Each case saves the picture, clears earlier errors and the screenshot, then opens it through the
// dialog; the mono 9000 × 9000 case keeps the file small while still exceeding the pixel cap.
TEST_F(ImageFiles, LargePicturesAreReadUpToTheProgramsOwnLimit) {
  // A phone screenshot, a picture at Qt's own decoding limit, and one beyond ours.
  const LargeFileCase cases[] = {
      {1440, 3200, QImage::Format_RGB32, true},
      {8000, 8000, QImage::Format_RGB32, true},
      {9000, 9000, QImage::Format_Mono, false},
  };
  // Saved to check that the limit is restored after each read.
  const int limit = QImageReader::allocationLimit();
  for (const LargeFileCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    const QString file = folder.File("large.png");
    {
      QImage picture(c.width, c.height, c.format);
      picture.fill(Qt::white);
      ASSERT_TRUE(picture.save(file, "PNG"));
    }
    form.Dialogs->Errors.clear();
    F().Image1->ClearPicture();
    form.Dialogs->Answer = file;
    F().ButtonTekiFile->click();
    if (c.accepted) {
      EXPECT_TRUE(form.Dialogs->Errors.empty());
      EXPECT_EQ(F().Image1->size(), QSize(c.width, c.height));
      EXPECT_EQ(F().Image3->Picture().Width(), c.width);
    } else {
      ASSERT_EQ(form.Dialogs->Errors.size(), 1u);
      EXPECT_EQ(form.Dialogs->Errors[0],
                rtl::ShownPath(file) +
                    QStringLiteral(": 画像が大きすぎるため読み込めません（%1 × %2 ピクセル）")
                        .arg(c.width)
                        .arg(c.height));
      EXPECT_FALSE(F().Image1->HasPicture());
    }
    // Qt's own limit was raised for that one read only.
    EXPECT_EQ(QImageReader::allocationLimit(), limit);
  }
}

// Sets Qt's own decoding limit for the lifetime of the object.
class TQtAllocationLimit {
 public:
  // The previous limit is kept before it is changed, so the destructor can restore it.
  explicit TQtAllocationLimit(int megabytes) : FPrevious(QImageReader::allocationLimit()) {
    QImageReader::setAllocationLimit(megabytes);
  }
  ~TQtAllocationLimit() { QImageReader::setAllocationLimit(FPrevious); }

 private:
  int FPrevious;
};

// Encodes the picture into memory and offers it as "image/" plus the format in lower case, for
// example image/png; the clipboard takes ownership of the QMimeData.
void PutEncodedOnClipboard(const QImage& picture, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, format);
  auto* data = new QMimeData;
  data->setData(QStringLiteral("image/") + QString::fromLatin1(format).toLower(), bytes);
  QGuiApplication::clipboard()->setMimeData(data);
}

// A picture another program copied is taken up to the program's own cap,
// whatever Qt's own decoding limit; above the cap, or unreadable, it is refused
// with a message and the screenshots shown stay.
TEST_F(ImageFiles, ClipboardPicturesAreTakenUpToTheProgramsOwnLimit) {
  TQtAllocationLimit qtLimit(8);  // stands for Qt's 128 MB against 33 to 64 megapixels
  QImage wide(4000, 1000, QImage::Format_RGB32);  // 16 MB as Qt decodes it
  wide.fill(QColor(40, 90, 160));
  // Both paste buttons succeed although the picture is larger than Qt's lowered limit, and the
  // limit still reads 8 afterwards.
  for (QPushButton* paste : {F().Button25, F().Button28}) {
    PutEncodedOnClipboard(wide, "PNG");
    paste->click();
  }
  EXPECT_TRUE(form.Dialogs->Errors.empty());
  EXPECT_EQ(F().Image3->Picture().Image().size(), wide.size());
  EXPECT_EQ(F().Image5->Picture().Image().size(), wide.size());
  EXPECT_EQ(QImageReader::allocationLimit(), 8);

  // A one-bit picture of 81 megapixels: small to encode, but above the program's cap, so both
  // paste buttons refuse it.
  QImage huge(9000, 9000, QImage::Format_Mono);
  huge.fill(0);
  PutEncodedOnClipboard(huge, "PNG");
  F().Button25->click();
  F().Button28->click();
  ASSERT_EQ(form.Dialogs->Errors.size(), 2u);
  EXPECT_EQ(form.Dialogs->Errors[0], rtl::TooLargeImageMessage(QSize(9000, 9000)));
  auto* broken = new QMimeData;
  // A valid PNG signature followed by cut-off data, so the image type is offered but cannot be
  // decoded.
  broken->setData(QStringLiteral("image/png"), QByteArray("\x89PNG\r\n\x1a\n cut short"));
  QGuiApplication::clipboard()->setMimeData(broken);
  F().Button25->click();
  ASSERT_EQ(form.Dialogs->Errors.size(), 3u);
  EXPECT_TRUE(form.Dialogs->Errors[2].contains("クリップボードの画像を読み込めません"));
  // After three refusals, the pictures pasted first are still shown.
  EXPECT_EQ(F().Image1->Picture().Image().size(), wide.size());
  EXPECT_EQ(F().Image5->Picture().Image().size(), wide.size());
}

TEST_F(ImageFiles, CtrlVPastesTheOpponentScreenshotOutsideTextBoxes) {
  const rtl::TBitmap shot = analysis::SyntheticFormationShot({6, 7, 8, 9, 10});
  apptest::PutImageOnClipboard(shot);
  F().show();
  F().activateWindow();
  // The shortcut reaches the window only once it is active, so the test waits for that before
  // pressing the key.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&F()));
  F().Button13->setFocus();
  QTest::keyClick(F().Button13, Qt::Key_V, Qt::ControlModifier);
  EXPECT_TRUE(SameImage(F().Image1->Picture(), shot));
  // In a text box Ctrl+V stays the text box's own paste.
  F().Image1->ClearPicture();
  apptest::PutTextOnClipboard("A,B");
  F().Memo2->setFocus();
  QTest::keyClick(F().Memo2, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(F().Memo2->toPlainText(), "A,B");
  EXPECT_FALSE(F().Image1->HasPicture());
}

TEST_F(ImageFiles, ASlotClickTeachesTheCharacterOfItsIcon) {
  apptest::AddSyntheticBook(F(), 20);  // characters 0 to 19 are known
  // Character 33 is outside the 20-character book, so its slot stays unknown; the captions come
  // out in reverse of this list.
  const rtl::TBitmap shot = analysis::SyntheticFormationShot({3, 4, 33, 5, 6});
  F().PasteTekiImage(shot.Image());
  F().Button26->click();
  ASSERT_EQ(F().SlotCaptions(),
            (battles::Slots{"キャラ6", "キャラ5", "未登録", "キャラ4", "キャラ3"}));
  // A known slot gives back the parameters that named it.
  QTest::mouseClick(F().Panel1, Qt::LeftButton);
  EXPECT_EQ(F().Edit2->text(),
            F().DBook->FindChildByText("CharaName", "キャラ6")->GetStringByName("GazouPara"));
  // Teach the unknown one: pick its record, click its slot, store the parameters.
  records::TRefItem* newcomer = apptest::AddChara(F(), "キャラ33", QString());
  F().DChara = newcomer;
  // Panel3 is the unknown slot; its click with DChara set takes the slot's parameters, and
  // Button22 stores them into the record.
  QTest::mouseClick(F().Panel3, Qt::LeftButton);
  F().Button22->click();
  EXPECT_FALSE(newcomer->GetStringByName("GazouPara").isEmpty());
  F().PasteTekiImage(shot.Image());
  // Recognizing the same shot again now names the taught slot.
  F().Button26->click();
  EXPECT_EQ(F().Panel3->text(), "キャラ33");
  EXPECT_TRUE(form.Dialogs->Errors.empty());
}

TEST(ImageFilesOrdinaryMode, SlotClicksChangeNothing) {
  TAppFolder folder;
  TTestForm form(folder);
  // A parameter that a management-mode click would show in Edit2; the unshown ordinary form must
  // leave Edit2's text as it was.
  form->SlotParams[0] = "1,2,3";
  form->Edit2->setText("kept");
  QTest::mouseClick(form->Panel1, Qt::LeftButton);
  EXPECT_EQ(form->Edit2->text(), "kept");
}
