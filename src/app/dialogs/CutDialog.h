#pragma once
// The dialog in which the player drags a rectangle around the five icons of a
// whole screenshot.
#include <QDialog>
#include <QImage>
#include <QRect>
#include <QWidget>
#include <functional>
#include <optional>

#include "app/dialogs/Dialogs.h"

class QPushButton;
class QScrollArea;

namespace app {

// The picture scaled down to fit a box, with the rectangle being dragged on it.
// Ctrl and the mouse wheel zoom between that fit and the picture's own pixels.
class TCutView : public QWidget {
 public:
  TCutView(const QImage& picture, QSize box, QWidget* parent = nullptr);
  // The dragged rectangle in the picture's pixels, clipped to the picture;
  // nothing until one of at least kMinCutWidth x kMinCutHeight is dragged.
  std::optional<QRect> Selection() const;
  double Scale() const { return FScale; }
  double FitScale() const { return FFitScale; }
  // Shows the picture at this scale, kept between the fit and 1.
  void SetScale(double scale);

  // Called whenever the dragged rectangle changes, and after each change of scale.
  std::function<void()> OnSelectionChanged;
  std::function<void()> OnScaleChanged;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  QPoint ToPicture(QPointF viewPoint) const;
  void Changed();

  QImage FPicture;  // shared with the caller's picture, never copied
  QImage FShown;
  double FFitScale = 1.0;
  double FScale = 1.0;
  QPoint FStart;  // in the picture's pixels
  QPoint FEnd;
  bool FDragging = false;
  bool FHasRect = false;
};

// The cut dialog, sized to lie inside area (the free area of the parent's
// screen) with the whole picture in view.
class TCutDialog : public QDialog {
 public:
  TCutDialog(QWidget* parent, const QImage& picture, const QRect& area);
  TCutView* View() const { return FView; }
  QScrollArea* Scroll() const { return FScroll; }
  QPushButton* CutButton() const { return FCut; }
  QPushButton* WholeButton() const { return FWhole; }
  QPushButton* CancelButton() const { return FCancel; }
  // What the player chose once the dialog has ended: Esc, the close button and
  // "キャンセル" cancel.
  TCutChoice Choice() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  TCutView* FView = nullptr;
  QScrollArea* FScroll = nullptr;
  QPushButton* FCut = nullptr;
  QPushButton* FWhole = nullptr;
  QPushButton* FCancel = nullptr;
  bool FWholeChosen = false;
};

// Runs the dialog modally on the parent's screen.
TCutChoice ExecCutDialog(QWidget* parent, const QImage& picture);

}  // namespace app
