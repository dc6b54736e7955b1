/*
 * Provides the window's image control, helper functions for memo text, and line edits with custom
 * paste and click behaviour. TImageControl holds one bitmap and paints it unscaled at its top
 * left. It reports a left click released inside itself through OnClick and hands over the first
 * local file of a drop when a handler is set. TEdit pastes only the first clipboard line, from the
 * paste key and from the context menu. TClickLineEdit reports every left-button release through
 * OnClick.
 */
#include "Controls.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace app {

TImageControl::TImageControl(QWidget* parent) : QWidget(parent) {}

rtl::TBitmap& TImageControl::EditPicture() {
  // update() only schedules a repaint, so drawing the caller does after this returns still appears
  // at the next paint.
  update();
  return FPicture;
}

void TImageControl::SetPicture(rtl::TBitmap picture) {
  FPicture = std::move(picture);
  update();
}

void TImageControl::ClearPicture() { SetPicture(rtl::TBitmap()); }

void TImageControl::paintEvent(QPaintEvent*) {
  if (FPicture.Empty()) return;
  QPainter painter(this);
  painter.drawImage(0, 0, FPicture.Image());
}

void TImageControl::mouseReleaseEvent(QMouseEvent* event) {
  QWidget::mouseReleaseEvent(event);
  // Only a release inside the control counts. Dragging off the control before releasing does not
  // fire OnClick.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && OnClick)
    OnClick();
}

namespace {
// The first local file of a drag, or the empty text.
QString DroppedFile(const QMimeData* data) {
  if (!data || !data->hasUrls()) return QString();
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) return url.toLocalFile();
  return QString();
}
}  // namespace

void TImageControl::SetOnFileDropped(std::function<void(const QString&)> handler) {
  FOnFileDropped = std::move(handler);
  // Drops are accepted only while a handler is set. An empty handler turns drops off again.
  setAcceptDrops(static_cast<bool>(FOnFileDropped));
}

void TImageControl::dragEnterEvent(QDragEnterEvent* event) {
  if (FOnFileDropped && !DroppedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TImageControl::dropEvent(QDropEvent* event) {
  const QString file = DroppedFile(event->mimeData());
  if (!FOnFileDropped || file.isEmpty()) return;
  event->acceptProposedAction();
  FOnFileDropped(file);
}

QString MemoWholeText(const QPlainTextEdit* memo) {
  QString text = memo->document()->toRawText();
  // The raw text separates blocks with U+2029, which is turned here into CR LF line ends.
  text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
  return text;
}

void AppendMemoLine(QPlainTextEdit* memo, const QString& line) {
  const QTextDocument* document = memo->document();
  // When the last line is empty, the text is written into that line instead of starting another,
  // which avoids a blank line in between.
  if (document->isEmpty() || !document->lastBlock().text().isEmpty()) {
    memo->appendPlainText(line);
    return;
  }
  QTextCursor end(memo->document());
  end.movePosition(QTextCursor::End);
  end.insertText(line);
}

QString FirstLine(const QString& text) {
  qsizetype end = 0;
  while (end < text.size() && text[end] != u'\r' && text[end] != u'\n') ++end;
  return text.left(end);
}

void TEdit::Paste() {
  if (isReadOnly()) return;
  const QString clip = FirstLine(QGuiApplication::clipboard()->text());
  // An empty clipboard line still replaces a selection, deleting it. With no selection, nothing
  // happens.
  if (!clip.isEmpty() || hasSelectedText()) insert(clip);
}

void TEdit::keyPressEvent(QKeyEvent* event) {
  if (event == QKeySequence::Paste) {
    Paste();
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void TEdit::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu();
  menu->setAttribute(Qt::WA_DeleteOnClose);
  if (QAction* paste = menu->findChild<QAction*>(QStringLiteral("edit-paste"))) {
    // The standard paste action loses its default connection and calls Paste instead, so the menu
    // also pastes only the first line. The menu deletes itself when it closes.
    paste->disconnect();
    connect(paste, &QAction::triggered, this, &TEdit::Paste);
  }
  menu->popup(event->globalPos());
}

void TClickLineEdit::mouseReleaseEvent(QMouseEvent* event) {
  QLineEdit::mouseReleaseEvent(event);
  // Unlike TImageControl, this fires on any left-button release, even one outside the box.
  if (event->button() == Qt::LeftButton && OnClick) OnClick();
}

}  // namespace app
