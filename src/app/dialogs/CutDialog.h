#pragma once
// The dialog in which the player drags a rectangle around the five icons of a
// whole screenshot.
#include <QImage>
#include <QRect>
#include <QWidget>
#include <functional>
#include <optional>

namespace app {

// The picture scaled down to fit a box, with the rectangle being dragged on it.
class TCutView : public QWidget {
 public:
  TCutView(const QImage& picture, QSize box, QWidget* parent = nullptr);
  // The dragged rectangle in the picture's pixels, clipped to the picture;
  // nothing until one of at least kMinCutWidth x kMinCutHeight is dragged.
  std::optional<QRect> Selection() const;
  double Scale() const { return FScale; }

  // Called whenever the dragged rectangle changes.
  std::function<void()> OnSelectionChanged;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QPoint ToPicture(QPointF viewPoint) const;
  void Changed();

  QImage FShown;
  QSize FPictureSize;
  double FScale = 1.0;
  QPoint FStart;  // in the picture's pixels
  QPoint FEnd;
  bool FDragging = false;
  bool FHasRect = false;
};

// Runs the dialog; the rectangle to cut, or nothing to use the whole picture.
std::optional<QRect> ExecCutDialog(QWidget* parent, const QImage& picture);

}  // namespace app
