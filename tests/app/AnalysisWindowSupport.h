#pragma once
// Support for the screenshot tests of the window: the clipboard, a character
// book, and pictures whose icon strip measures an exact width.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPlainTextEdit>
#include <map>
#include <vector>

#include "AppTestSupport.h"
#include "analysis/SyntheticScreens.h"
#include "app/window/Controls.h"
#include "records/Book.h"
#include "rtl/bitmap.h"
#include "rtl/datamodule.h"

namespace apptest {

inline void PutImageOnClipboard(const rtl::TBitmap& picture) {
  QGuiApplication::clipboard()->setImage(picture.Image());
}

inline void PutTextOnClipboard(const QString& text) { QGuiApplication::clipboard()->setText(text); }

inline QStringList MemoLines(const QPlainTextEdit* memo) {
  return memo->toPlainText().split(u'\n');
}

// A character record at the end of the window's character book.
inline records::TRefItem* AddChara(app::TForm1& form, const QString& name,
                                   const QString& gazouPara) {
  if (!form.CharaContainer) form.CreateCharaContainer(&form);
  auto* record = new records::TRefItem(form.CharaContainer);
  form.DBook->Add(record);
  record->AddDocument(QStringLiteral("CharaName"), name);
  if (!gazouPara.isNull()) record->AddDocument(QStringLiteral("GazouPara"), gazouPara);
  return record;
}

inline QString SynthName(quint32 character) { return QStringLiteral("キャラ%1").arg(character); }

// Characters 0 to count - 1 with parameters captured from scale-1 screenshots;
// captured once per count.
inline void AddSyntheticBook(app::TForm1& form, quint32 count) {
  static std::map<quint32, std::vector<QString>> captured;
  std::vector<QString>& paras = captured[count];
  if (paras.empty()) {
    std::vector<quint32> characters;
    for (quint32 c = 0; c < count; ++c) characters.push_back(c);
    paras = analysis::CaptureSyntheticGazouPara(characters);
  }
  for (quint32 c = 0; c < count; ++c) AddChara(form, SynthName(c), paras[c]);
}

// A light picture with dark pixels at column left in rows 30 to 40 and at
// column left + d: the size adjustment measures d.
inline rtl::TBitmap StripPicture(int d, int height = 60, int left = 10, int right = 20) {
  rtl::TBitmap picture(left + d + 1 + right, height, QColor(250, 250, 250));
  for (int y = 30; y <= 40 && y < height; ++y) {
    picture.SetPixel(left, y, QColor(60, 60, 60));
    picture.SetPixel(left + d, y, QColor(60, 60, 60));
  }
  return picture;
}

}  // namespace apptest
