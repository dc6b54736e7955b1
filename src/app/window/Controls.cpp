/*
 * Widgets that adjust toolkit controls. TImageControl draws one bitmap, a hint frame or nothing,
 * and reports clicks and dropped local files. TEdit sends every paste through Paste so only the
 * first line arrives. TMemo cuts long lines with CutLongLines on every way text enters, marks each
 * continuation paragraph with kJoined, and WithoutCuts removes those breaks again whenever text is
 * read or copied out.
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
#include <vector>

namespace app {

TImageControl::TImageControl(QWidget* parent) : QWidget(parent) {}

// The repaint is only scheduled here, so drawing done by the caller after this returns is shown at
// the next paint.
rtl::TBitmap& TImageControl::EditPicture() {
  update();
  return FPicture;
}

void TImageControl::SetPicture(rtl::TBitmap picture) {
  FPicture = std::move(picture);
  update();
}

void TImageControl::ClearPicture() { SetPicture(rtl::TBitmap()); }

void TImageControl::SetEmptyHint(const QString& hint) {
  FEmptyHint = hint;
  update();
}

void TImageControl::ShowImage(const QImage& image) {
  // Cleared first: a null image leaves the control empty, showing its hint or the window behind
  // it.
  ClearPicture();
  if (image.isNull()) return;
  rtl::TBitmap bitmap(image);
  resize(bitmap.Width(), bitmap.Height());
  SetPicture(std::move(bitmap));
}

void TImageControl::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (!FPicture.Empty()) {
    painter.drawImage(0, 0, FPicture.Image());
    return;
  }
  if (FEmptyHint.isEmpty()) return;
  // The colours of a text field: the empty area stands out from the window.
  const QRect area = rect().adjusted(0, 0, -1, -1);
  painter.fillRect(area, palette().color(QPalette::Base));
  painter.setPen(QPen(palette().color(QPalette::Mid), 1, Qt::DashLine));
  painter.drawRect(area);
  painter.setPen(palette().color(QPalette::PlaceholderText));
  painter.drawText(area.adjusted(6, 4, -6, -4), Qt::AlignCenter | Qt::TextWordWrap, FEmptyHint);
}

void TImageControl::mouseReleaseEvent(QMouseEvent* event) {
  QWidget::mouseReleaseEvent(event);
  // A release outside the control cancels the click, so pressing and then dragging off does
  // nothing.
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
  // Drops are accepted only while a handler is set; an empty handler turns them off again.
  setAcceptDrops(static_cast<bool>(FOnFileDropped));
}

void TImageControl::dragEnterEvent(QDragEnterEvent* event) {
  // The drag is refused unless it carries a local file, so the cursor shows no drop for web links
  // and other data.
  if (FOnFileDropped && !DroppedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TImageControl::dropEvent(QDropEvent* event) {
  const QString file = DroppedFile(event->mimeData());
  if (!FOnFileDropped || file.isEmpty()) return;
  event->acceptProposedAction();
  FOnFileDropped(file);
}

QString FirstLine(const QString& text) {
  qsizetype end = 0;
  while (end < text.size() && text[end] != u'\r' && text[end] != u'\n') ++end;
  return text.left(end);
}

void TEdit::Paste() {
  if (isReadOnly()) return;
  const QString clip = FirstLine(QGuiApplication::clipboard()->text());
  // An empty clipboard still replaces a selection, deleting it, but does nothing without one.
  if (!clip.isEmpty() || hasSelectedText()) insert(clip);
}

void TEdit::keyPressEvent(QKeyEvent* event) {
  // The platform's own paste shortcut is matched, so every binding reaches Paste.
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
    // Drops the toolkit's paste handler, so pasting from the menu also takes only the first line.
    paste->disconnect();
    connect(paste, &QAction::triggered, this, &TEdit::Paste);
  }
  menu->popup(event->globalPos());
}

void TClickLineEdit::mouseReleaseEvent(QMouseEvent* event) {
  QLineEdit::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && OnClick) OnClick();
}

}  // namespace app

namespace app {

namespace {

// Marks a paragraph that continues the line of the paragraph before it.
constexpr int kJoined = 1;

// Characters at which the document starts a new paragraph.
bool IsParagraphBreak(QChar c) {
  return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == QChar(0xFDD0) ||
         c == QChar(0xFDD1);
}

// The text with "\n" at every cut of a line longer than the bound, and the
// numbers of the paragraphs (counted from `firstParagraph`) that follow a cut.
struct CutText {
  QString shown;
  std::vector<int> joined;
};

CutText CutLongLines(const QString& text, int firstParagraph) {
  CutText cut;
  const QChar* p = text.constData();
  const qsizetype n = text.size();
  int paragraph = firstParagraph;
  qsizetype runStart = 0;  // where the current line's uncut part starts
  for (qsizetype i = 0; i < n; ++i) {
    // The document takes CR LF as one break.
    if (p[i] == u'\r' && i + 1 < n && p[i + 1] == u'\n') ++i;
    if (IsParagraphBreak(p[i])) {
      cut.shown.append(p + runStart, i + 1 - runStart);
      runStart = i + 1;
      ++paragraph;
      continue;
    }
    // Example with kMaxShownLine 1000 and 2500 characters without a break: cuts at 1000 and 2000,
    // so shown holds 1000, "\n", 1000, "\n", 500 characters, and joined holds paragraphs 1 and 2
    // when counting starts at 0.
    if (i - runStart < TMemo::kMaxShownLine) continue;
    // Never between the two halves of a surrogate pair.
    const qsizetype at = p[i].isLowSurrogate() ? i - 1 : i;
    if (at <= runStart) continue;
    // One extra character for each cut.
    if (cut.shown.isEmpty()) cut.shown.reserve(n + n / TMemo::kMaxShownLine + 1);
    cut.shown.append(p + runStart, at - runStart);
    cut.shown.append(u'\n');
    cut.joined.push_back(++paragraph);
    runStart = at;
  }
  // Without a cut the text is kept exactly as given, CR LF pairs included.
  if (cut.joined.empty()) {
    cut.shown = text;
    return cut;
  }
  cut.shown.append(p + runStart, n - runStart);
  return cut;
}

void MarkJoined(QTextDocument* document, const std::vector<int>& joined) {
  // The numbers count paragraphs across the whole document, so the caller must pass them offset by
  // the paragraphs already there.
  for (int number : joined) document->findBlockByNumber(number).setUserState(kJoined);
}

}  // namespace

TMemo::TMemo(const QString& text, QWidget* parent) : QPlainTextEdit(parent) {
  setTabChangesFocus(true);
  // Calls TMemo's setPlainText, so the first text is cut like any other.
  setPlainText(text);
}

void TMemo::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
    event->setModifiers(event->modifiers() & ~Qt::ShiftModifier);
  QPlainTextEdit::keyPressEvent(event);
}

void TMemo::setPlainText(const QString& text) {
  const CutText cut = CutLongLines(text, 0);
  QPlainTextEdit::setPlainText(cut.shown);
  MarkJoined(document(), cut.joined);
}

void TMemo::appendPlainText(const QString& text) {
  // The toolkit fills an empty document's paragraph instead of adding one.
  const int first = document()->isEmpty() ? 0 : document()->blockCount();
  const CutText cut = CutLongLines(text, first);
  QPlainTextEdit::appendPlainText(cut.shown);
  MarkJoined(document(), cut.joined);
}

QString TMemo::toPlainText() const {
  // The last position is the document's closing paragraph separator, which has no cut after it.
  return WithoutCuts(QPlainTextEdit::toPlainText(), 0, document()->characterCount() - 1);
}

QString TMemo::WholeText() const {
  QString text = WithoutCuts(document()->toRawText(), 0, document()->characterCount() - 1);
  // Raw text keeps no-break spaces and line separators; only paragraph separators are turned into
  // CR LF.
  text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
  return text;
}

void TMemo::AppendLine(const QString& line) {
  // Removing the empty last paragraph lets the appended line take its place instead of leaving a
  // blank line above it.
  if (!document()->isEmpty() && document()->lastBlock().text().isEmpty()) {
    // The empty last paragraph takes the line.
    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    end.deletePreviousChar();
  }
  appendPlainText(line);
}

QString TMemo::SelectedText() const {
  const QTextCursor cursor = textCursor();
  return WithoutCuts(cursor.selectedText(), cursor.selectionStart(), cursor.selectionEnd());
}

QString TMemo::WithoutCuts(QString text, int from, int to) const {
  // The break before a joined paragraph stands at the position before its start.
  std::vector<qsizetype> cuts;
  // The block that holds `from` is skipped: a cut lies before its block's start, so that block's
  // cut is outside the range. Example: from 0, block 1 at position 1001 gives a cut at index 1000.
  for (QTextBlock block = document()->findBlock(from).next();
       block.isValid() && block.position() <= to; block = block.next())
    if (block.userState() == kJoined) cuts.push_back(block.position() - 1 - from);
  if (cuts.empty()) return text;
  QString real;
  real.reserve(text.size());
  qsizetype start = 0;
  for (qsizetype at : cuts) {
    // Each cut drops one character, the paragraph separator that CutLongLines put there.
    real.append(QStringView(text).sliced(start, at - start));
    start = at + 1;
  }
  real.append(QStringView(text).sliced(start));
  return real;
}

QMimeData* TMemo::createMimeDataFromSelection() const {
  auto* data = new QMimeData;
  QString text = SelectedText();
  // The cuts are already left out; the remaining paragraph breaks become plain line breaks for the
  // clipboard.
  text.replace(QChar::ParagraphSeparator, u'\n');
  data->setText(text);
  return data;
}

void TMemo::insertFromMimeData(const QMimeData* source) {
  // A read-only memo or data without text inserts nothing.
  if (!source || !source->hasText() || isReadOnly()) return;
  QTextCursor cursor = textCursor();
  InsertCut(cursor, source->text());
  setTextCursor(cursor);
  ensureCursorVisible();
}

void TMemo::InsertCut(QTextCursor& cursor, const QString& text) {
  const CutText cut = CutLongLines(text, 0);
  // Without cuts the text goes in unchanged and no block needs marking.
  if (cut.joined.empty()) {
    cursor.insertText(text);
    return;
  }
  // One edit block, so undo takes back the whole paste at once.
  cursor.beginEditBlock();
  // The first inserted paragraph merges into the cursor's block, so paragraph k of the inserted
  // text becomes block first + k.
  const int first = cursor.blockNumber();
  cursor.insertText(cut.shown);
  cursor.endEditBlock();
  for (int number : cut.joined) document()->findBlockByNumber(first + number).setUserState(kJoined);
}

}  // namespace app
