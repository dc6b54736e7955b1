#pragma once
// The window's modal boxes and its file-open dialog behind one interface, so
// that tests answer them instead of a person.
#include <QRect>
#include <QString>
#include <optional>
#include <vector>

#include "app/dialogs/TeachRequest.h"

class QImage;
class QWidget;

namespace app {

// A file type of a file-open dialog: its display name and mask.
struct TFileType {
  QString Name;
  QString Mask;
};

// A file-open dialog: its first file type with the display name and mask, and
// the types offered after it.
struct TOpenDialog {
  QString FilterName;
  QString FilterMask;
  QString FileName;  // the chosen file after a successful Execute
  std::vector<TFileType> MoreTypes = {};
  QString InitialDir = {};  // where the dialog opens; empty: where the toolkit chooses
};

// What the user does when the databases cannot be written at close.
enum class TSaveFailureChoice { Retry, SaveElsewhere, CloseWithoutSaving, KeepOpen };

// What a player does on the first start of a folder: try the demo, start with
// their own data, or close the question and end the program.
enum class TFirstStartChoice { Demo, OwnData, Quit };

// The answer of the cut dialog: Cut with the rectangle, the Whole picture, or
// Cancel (Esc, the window's close button), which leaves everything as it was.
struct TCutChoice {
  enum class TKind { Cut, Whole, Cancel };
  TKind Kind = TKind::Whole;
  QRect Rect = {};
  static TCutChoice CutTo(const QRect& rect) { return {TKind::Cut, rect}; }
  static TCutChoice Whole() { return {TKind::Whole, {}}; }
  static TCutChoice Cancel() { return {TKind::Cancel, {}}; }
};

class TDialogs {
 public:
  virtual ~TDialogs() = default;
  // A modal box with the text and one OK button.
  virtual void ShowMessage(QWidget* parent, const QString& text) = 0;
  // The same box with details that it shows only when asked (the technical
  // reason behind a plain message). Without a box of that kind, the details
  // follow the text.
  virtual void ShowDetailedMessage(QWidget* parent, const QString& text, const QString& details);
  // The default error report: the error's message in a modal box with one OK button.
  virtual void ShowError(QWidget* parent, const QString& message) = 0;
  // The chosen file, or nothing when the user cancels.
  virtual std::optional<QString> OpenFile(QWidget* parent, const TOpenDialog& dialog) = 0;
  // The close could not write the databases: the message says why.
  virtual TSaveFailureChoice AskSaveFailure(QWidget* parent, const QString& message) = 0;
  // A folder chosen by the user, or nothing when the user cancels.
  virtual std::optional<QString> ChooseFolder(QWidget* parent, const QString& caption) = 0;
  // True when the user confirms the step that the text describes.
  virtual bool Confirm(QWidget* parent, const QString& text) = 0;
  // The first start's question, which the text explains.
  virtual TFirstStartChoice AskFirstStart(QWidget* parent, const QString& text) = 0;
  // What the user chose for a whole screenshot: the rectangle around the icon
  // row, in its pixels, the whole picture (what dialogs without a person to
  // ask answer), or nothing at all.
  virtual TCutChoice AskCut(QWidget* parent, const QImage& picture);
  // The character that the icon of a slot shows, or a new one; nothing when
  // the player cancels (what dialogs without a person to ask answer).
  virtual std::optional<TTeachAnswer> AskTeach(QWidget* parent, const TTeachRequest& request);
};

// The real boxes and dialog of the window toolkit.
class TQtDialogs : public TDialogs {
 public:
  void ShowMessage(QWidget* parent, const QString& text) override;
  void ShowDetailedMessage(QWidget* parent, const QString& text, const QString& details) override;
  void ShowError(QWidget* parent, const QString& message) override;
  std::optional<QString> OpenFile(QWidget* parent, const TOpenDialog& dialog) override;
  TSaveFailureChoice AskSaveFailure(QWidget* parent, const QString& message) override;
  std::optional<QString> ChooseFolder(QWidget* parent, const QString& caption) override;
  bool Confirm(QWidget* parent, const QString& text) override;
  TFirstStartChoice AskFirstStart(QWidget* parent, const QString& text) override;
  TCutChoice AskCut(QWidget* parent, const QImage& picture) override;
  std::optional<TTeachAnswer> AskTeach(QWidget* parent, const TTeachRequest& request) override;
};

}  // namespace app
