#pragma once
// Small controls of the main window that the toolkit does not have as such.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>
#include <functional>

#include "rtl/bitmap.h"

namespace app {

// An image control: shows one bitmap unscaled at its top left corner; without a
// picture it shows the window behind it, or a frame around its hint when it has one.
class TImageControl : public QWidget {
 public:
  explicit TImageControl(QWidget* parent);

  const rtl::TBitmap& Picture() const { return FPicture; }
  // For drawing into the picture; the control repaints afterwards.
  rtl::TBitmap& EditPicture();
  void SetPicture(rtl::TBitmap picture);
  void ClearPicture();
  // Empties the control; a picture, when there is one, sets its size and is shown 1:1.
  void ShowImage(const QImage& image);
  bool HasPicture() const { return !FPicture.Empty(); }
  // Shown while there is no picture: where the picture comes from.
  void SetEmptyHint(const QString& hint);
  const QString& EmptyHint() const { return FEmptyHint; }

  std::function<void()> OnClick;
  // Set: the control takes a local file dropped on it and hands over its path.
  void SetOnFileDropped(std::function<void(const QString&)> handler);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  rtl::TBitmap FPicture;
  QString FEmptyHint;
  std::function<void(const QString&)> FOnFileDropped;
};

// A single-line edit box. Like the platform's, it takes only the first line of
// a pasted text, from the keyboard, the context menu or Paste().
class TEdit : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;
  void Paste();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
};

// The text up to its first line break (CR or LF).
QString FirstLine(const QString& text);

// A single-line edit box with a click event.
class TClickLineEdit : public TEdit {
 public:
  using TEdit::TEdit;
  std::function<void()> OnClick;

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
};

// A memo that shows texts of any length without freezing. The toolkit lays out
// a paragraph as a whole, in time that grows with its length, and with the square
// of the length of a run without break points when it wraps; so a line longer
// than kMaxShownLine characters is shown cut into paragraphs of that length, each
// marked as joined to the one before. The text functions below work on the real
// text, the cut lines whole: they replace the toolkit's functions of the same
// names for every caller that holds a TMemo.
// Keys as on the platform: Tab moves the focus instead of typing a tab, and
// Shift+Enter breaks the line like Enter (the toolkit would insert U+2028).
class TMemo : public QPlainTextEdit {
 public:
  static constexpr qsizetype kMaxShownLine = 1000;

  TMemo(const QString& text, QWidget* parent);

  void setPlainText(const QString& text);
  void appendPlainText(const QString& text);
  QString toPlainText() const;
  // The whole text as the user sees it: every character kept (no-break
  // spaces, line separators), only the memo's own paragraph breaks become CR LF.
  QString WholeText() const;
  // Adds a line as a string list does: after a text that ends with a line
  // break no empty line comes between.
  void AppendLine(const QString& line);
  // The selection as QTextCursor::selectedText() has it, paragraph breaks as
  // U+2029, the cuts left out.
  QString SelectedText() const;

 protected:
  QMimeData* createMimeDataFromSelection() const override;
  void insertFromMimeData(const QMimeData* source) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // Inserts text at the cursor, cutting its long lines.
  void InsertCut(QTextCursor& cursor, const QString& text);
  // The document's text from `from` to `to` with the cuts left out; `text`
  // is that range as the document gives it, one character per position.
  QString WithoutCuts(QString text, int from, int to) const;
};

}  // namespace app
