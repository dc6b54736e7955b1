// The empty screenshot areas show where a screenshot goes, until one comes.
#include <gtest/gtest.h>

#include <QPushButton>

#include "AnalysisWindowSupport.h"
#include "app/window/Controls.h"

namespace {

using apptest::TAppFolder;
using apptest::TTestForm;

// Pixels of the area that differ from its inside colour: the frame and the hint's letters.
int MarkedPixels(const QImage& image, const QColor& inside) {
  int marked = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) marked += image.pixelColor(x, y) != inside;
  return marked;
}

bool ShowsHint(app::TImageControl* image) {
  const QImage shown = image->grab().toImage();
  const QColor inside = image->palette().color(QPalette::Base);
  const QColor window = image->window()->palette().color(QPalette::Window);
  // The frame, the field colour inside it (not the window's), and letters in the middle.
  return shown.pixelColor(0, 0) != inside && shown.pixelColor(3, 3) == inside && inside != window &&
         MarkedPixels(shown.copy(shown.rect().adjusted(2, 2, -2, -2)), inside) > 100;
}

TEST(EmptyPictures, ShowAFramedHintThatThePictureReplaces) {
  TAppFolder folder;
  TTestForm form(folder, "kanri_mode");
  form->show();
  for (app::TImageControl* image : {form->Image1, form->Image4}) {
    SCOPED_TRACE(image->objectName().toStdString());
    EXPECT_TRUE(image->EmptyHint().contains(QStringLiteral("スクリーンショット")));
    EXPECT_TRUE(image->EmptyHint().contains(QStringLiteral("ドロップ")));
    EXPECT_TRUE(ShowsHint(image));
  }
  // The management images are working copies, not places to paste into.
  for (app::TImageControl* image : {form->Image2, form->Image3, form->Image5})
    EXPECT_TRUE(image->EmptyHint().isEmpty());

  const rtl::TBitmap shot = analysis::SyntheticFormationShot({1, 2, 3, 4, 5});
  form->PasteTekiImage(shot.Image());
  form->PasteMikataImage(shot.Image());
  for (app::TImageControl* image : {form->Image1, form->Image4}) {
    SCOPED_TRACE(image->objectName().toStdString());
    EXPECT_EQ(image->grab().toImage().convertToFormat(QImage::Format_RGB32),
              shot.Image().convertToFormat(QImage::Format_RGB32));
  }
  form->Button29->click();  // empties the attack screenshot
  EXPECT_TRUE(ShowsHint(form->Image4));
}

}  // namespace
