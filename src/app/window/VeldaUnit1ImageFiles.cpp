// Screenshots from files and the keyboard, and teaching a character from a
// slot: what a user of a Linux desktop expects beside the paste buttons.
#include <QEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QTreeWidget>

#include "app/window/Controls.h"
#include "app/window/VeldaUnit1.h"
#include "rtl/files.h"

namespace app {

namespace {

// Turns a failed read into an exception whose message names the shown path and the reader's
// reason, so callers only ever receive a usable image.
QImage ReadImageFile(const QString& fileName) {
  QString reason;
  const QImage image = rtl::ReadImageFile(fileName, reason);
  if (image.isNull())
    throw rtl::Exception(rtl::ShownPath(fileName) + QStringLiteral(": ") + reason);
  return image;
}

// The empty third field leaves InitialDir unset here; ChooseFile fills it in on each call, because
// the dialog is taken by value.
const TOpenDialog kImageDialog{
    QStringLiteral("画像"), QStringLiteral("*.png *.bmp *.jpg *.jpeg *.gif"), {}};
// Both screenshot dialogs share their folder: the player keeps screenshots in one place.
const QString kScreenshotFolderKey = QStringLiteral("Screenshots");

}  // namespace

std::optional<QString> TForm1::ChooseFile(TOpenDialog dialog, const QString& folderKey,
                                          const QString& firstFolder) {
  const QString last = ReadDialogFolder(folderKey);
  // The remembered folder is used only while it still exists as a directory; if it was deleted or
  // never saved, the dialog opens in firstFolder instead.
  dialog.InitialDir = !last.isEmpty() && QFileInfo(last).isDir() ? last : firstFolder;
  std::optional<QString> file = Dialogs().OpenFile(this, dialog);
  if (file) {
    try {
      // The folder is remembered only after a file has been chosen, so cancelling the dialog keeps
      // the previous folder.
      WriteDialogFolder(folderKey, QFileInfo(*file).absolutePath());
    } catch (const std::exception&) {
      // A folder that is not remembered costs the player a click, not the file.
    }
  }
  return file;
}

void TForm1::LoadTekiImageFile(const QString& fileName) { PasteTekiImage(ReadImageFile(fileName)); }

void TForm1::LoadMikataImageFile(const QString& fileName) {
  PasteMikataImage(ReadImageFile(fileName));
}

// Both buttons pass the same key, so choosing a file for one side also moves the other side's
// dialog to that folder.
void TForm1::ButtonTekiFileClick(QObject*) {
  if (const std::optional<QString> file =
          ChooseFile(kImageDialog, kScreenshotFolderKey, Environment().PicturesFolder))
    LoadTekiImageFile(*file);
}

void TForm1::ButtonMikataFileClick(QObject*) {
  if (const std::optional<QString> file =
          ChooseFile(kImageDialog, kScreenshotFolderKey, Environment().PicturesFolder))
    LoadMikataImageFile(*file);
}

void TForm1::SlotClick(int k) {
  // Slots are numbered 1 to 5 and SlotParams is indexed from 0. A click copies the slot's
  // parameter into Edit2 only in management mode, and only when the parameter is not empty.
  if (!FManagementMode || SlotParams[k - 1].isEmpty()) return;
  Edit2->setText(SlotParams[k - 1]);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  // Return, Enter or Space on the tree is consumed only when TreeKeyPressed acted on it; any other
  // key reaches the tree as usual.
  if (watched == TreeView1 && event->type() == QEvent::KeyPress &&
      TreeKeyPressed(static_cast<QKeyEvent*>(event)))
    return true;
  // A left release on a slot is not consumed: after SlotClick runs, the event still continues to
  // the base filter and on to the slot.
  if (event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    for (int k = 1; k <= 5; ++k)
      if (watched == Slot(k)) Guard([this, k] { SlotClick(k); });
  }
  return QWidget::eventFilter(watched, event);
}

void TForm1::ConnectFileIntake() {
  connect(ButtonTekiFile, &QPushButton::clicked, this,
          [this] { Guard([this] { ButtonTekiFileClick(ButtonTekiFile); }); });
  connect(ButtonMikataFile, &QPushButton::clicked, this,
          [this] { Guard([this] { ButtonMikataFileClick(ButtonMikataFile); }); });
  Image1->SetEmptyHint(
      QStringLiteral("相手編成のスクリーンショットをここへ\n"
                     "コピーして「画像貼付」（Ctrl+V）、または画像ファイルをドロップ"));
  Image4->SetEmptyHint(
      QStringLiteral("自分の攻め編成のスクリーンショットをここへ\n"
                     "コピーして「画像貼付」、または画像ファイルをドロップ"));
  // A file dropped on Image1 becomes the opponent's screenshot, and one dropped on Image4 becomes
  // the player's own.
  Image1->SetOnFileDropped(
      [this](const QString& file) { Guard([&] { LoadTekiImageFile(file); }); });
  Image4->SetOnFileDropped(
      [this](const QString& file) { Guard([&] { LoadMikataImageFile(file); }); });
  // Text boxes keep Ctrl+V for their own text: the shortcut fires elsewhere.
  auto* paste = new QShortcut(QKeySequence::Paste, this);
  // Ctrl+V does the same thing as pressing the 画像貼付 button.
  connect(paste, &QShortcut::activated, this,
          [this] { Guard([this] { Button25Click(Button25); }); });
  // Without these filters eventFilter never sees slot clicks. The range 1 to 5 matches the loop
  // there.
  for (int k = 1; k <= 5; ++k) Slot(k)->installEventFilter(this);
}

}  // namespace app
