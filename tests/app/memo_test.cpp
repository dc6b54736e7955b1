// The memos hold texts of any length: a long line is shown cut into short
// paragraphs, while the text, the selection and what is copied stay the real ones.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest/QTest>
#include <functional>
#include <memory>

#include "AppTestSupport.h"
#include "app/window/Controls.h"
#include "records/Book.h"
#include "rtl/datamodule.h"

namespace {

using app::TMemo;
using apptest::TAppFolder;
using apptest::TTestForm;

constexpr qsizetype kBound = TMemo::kMaxShownLine;

// The longest paragraph the memo lays out.
qsizetype LongestParagraph(const TMemo& memo) {
  qsizetype longest = 0;
  for (QTextBlock block = memo.document()->begin(); block.isValid(); block = block.next())
    longest = std::max<qsizetype>(longest, block.length() - 1);
  return longest;
}

// The text as a document without cuts gives it back (line breaks as "\n").
QString AsDocument(const QString& text) {
  QTextDocument document;
  document.setPlainText(text);
  return document.toPlainText();
}

QString Repeated(qsizetype n, char16_t c = u'x') { return QString(n, QChar(c)); }

// A run whose surrogate pairs straddle every multiple of the bound.
QString Surrogates(qsizetype n) {
  QString text = Repeated(kBound - 1);
  while (text.size() < n) text += QString::fromUtf8("\U0001F600") + Repeated(kBound - 2, u'y');
  return text;
}

struct MemoCase {
  const char* name;
  QString text;
};

class MemoTexts : public ::testing::TestWithParam<MemoCase> {};

TEST_P(MemoTexts, HoldTheRealTextAndLayOutShortParagraphs) {
  const QString& text = GetParam().text;
  TMemo memo(QString(), nullptr);
  memo.setPlainText(text);
  EXPECT_EQ(memo.toPlainText(), AsDocument(text));
  EXPECT_LE(LongestParagraph(memo), kBound);

  memo.selectAll();
  QTextDocument whole;
  whole.setPlainText(text);
  QTextCursor all(&whole);
  all.select(QTextCursor::Document);
  EXPECT_EQ(memo.SelectedText(), all.selectedText());

  // Appending keeps what is there and adds the text as a new paragraph.
  memo.setPlainText(QStringLiteral("first"));
  memo.appendPlainText(text);
  EXPECT_EQ(memo.toPlainText(), AsDocument(QStringLiteral("first\n") + text));
  EXPECT_LE(LongestParagraph(memo), kBound);
  memo.clear();
  memo.appendPlainText(text);
  EXPECT_EQ(memo.toPlainText(), AsDocument(text));
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, MemoTexts,
    ::testing::Values(MemoCase{"Empty", QString()}, MemoCase{"Short", QStringLiteral("a\nb")},
                      MemoCase{"AtTheBound", Repeated(kBound)},
                      MemoCase{"OneOverTheBound", Repeated(kBound + 1)},
                      MemoCase{"SeveralCuts", Repeated(3 * kBound + 17)},
                      MemoCase{"SurrogatePairsAtTheCuts", Surrogates(4 * kBound)},
                      MemoCase{"LongAndShortLines",
                               QStringLiteral("a\r\n") + Repeated(2 * kBound, u'z') +
                                   QStringLiteral("\r\n\r\nb\r") + Repeated(kBound + 5) +
                                   QChar(QChar::ParagraphSeparator) + QStringLiteral("c\n")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Memo, CopiesAndPastesTheRealText) {
  TMemo memo(QString(), nullptr);
  const QString line = QStringLiteral("head,") + Repeated(2 * kBound + 3) + QStringLiteral(",tail");
  memo.setPlainText(QStringLiteral("x\n") + line);
  QTextCursor cursor = memo.textCursor();
  cursor.setPosition(1);
  cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
  memo.setTextCursor(cursor);
  EXPECT_EQ(memo.SelectedText(), QChar(QChar::ParagraphSeparator) + line);
  memo.copy();
  EXPECT_EQ(QApplication::clipboard()->text(), u'\n' + line);

  // Pasting a long line cuts it for the layout only; typing at a cut adds a real break.
  TMemo target(QStringLiteral("<>"), nullptr);
  QTextCursor at = target.textCursor();
  at.setPosition(1);
  target.setTextCursor(at);
  target.paste();
  EXPECT_EQ(target.toPlainText(), QStringLiteral("<\n") + line + u'>');
  EXPECT_LE(LongestParagraph(target), kBound);
  at = target.textCursor();
  at.setPosition(2 + kBound);
  target.setTextCursor(at);
  target.textCursor().insertBlock();
  EXPECT_EQ(target.toPlainText(),
            QStringLiteral("<\n") + line.left(kBound) + u'\n' + line.mid(kBound) + u'>');
}

// Through the window: a battle whose remark is far longer than any paragraph the
// memos lay out, shown in the battle list and in both searches, recorded again.
class LongRemark : public ::testing::Test {
 protected:
  TAppFolder folder;
  TTestForm form{folder};
  const QString remark = Surrogates(60 * kBound) + QStringLiteral("\r\nend");
  const QString longName = Repeated(kBound + 10, u'n');

  void SetUp() override {
    form->show();
    auto* record = new records::TRefItem(form->PartyContainer);
    form->BBook->Add(record);
    record->AddDocument("party", longName + QStringLiteral(",B,C,D,E"));
    record->AddDocument("Bikou", remark);
    form->ReadBattleDB();
  }
  QString ShownRemark() const { return QString(remark).replace(QStringLiteral("\r\n"), "\n"); }
};

TEST_F(LongRemark, ShowsWholeInTheListAndTheSearches) {
  const QString line = QStringLiteral("敵,") + longName + QStringLiteral(",B,C,D,E,\u3000備考: ");
  EXPECT_EQ(form->Memo3->toPlainText(), QStringLiteral("メモ\n") + line + ShownRemark());
  EXPECT_LE(LongestParagraph(*form->Memo3), kBound);

  form->Label4->setText(longName + QStringLiteral(",B,C,D,E"));
  form->Button13->click();
  EXPECT_EQ(form->Memo2->toPlainText(), ShownRemark());
  EXPECT_LE(LongestParagraph(*form->Memo2), kBound);

  form->Label4->setText(QStringLiteral("未登録,B,C,D,E"));
  form->Button13->click();
  EXPECT_EQ(form->Memo3->toPlainText(), QStringLiteral("部分的に一致する相手編成\n") + longName +
                                            QStringLiteral(",B,C,D,E, 備考：") + ShownRemark());
  EXPECT_LE(LongestParagraph(*form->Memo3), kBound);
}

TEST_F(LongRemark, RecordsTheRealRemark) {
  form->Label4->setText(longName + QStringLiteral(",B,C,D,E"));
  form->Button13->click();
  form->Button12->click();
  ASSERT_EQ(form->BBook->Items()->Count(), 1);
  auto* record = static_cast<records::TRefItem*>(form->BBook->Items()->Items(0));
  EXPECT_EQ(record->GetStringByName("Bikou"), QString(ShownRemark()).replace(u'\n', "\r\n"));
}

TEST_F(LongRemark, PastesAFormationSelectedAcrossACut) {
  // Select the list line from the long name's start to the end of the formation.
  const int start = QStringLiteral("メモ\n敵,").size();
  QTextCursor cursor = form->Memo3->textCursor();
  cursor.setPosition(start);
  cursor.setPosition(start + longName.size() + 1 + QStringLiteral(",B,C,D,E").size(),
                     QTextCursor::KeepAnchor);
  form->Memo3->setTextCursor(cursor);
  EXPECT_EQ(form->Memo3->SelectedText(), longName + QStringLiteral(",B,C,D,E"));
  form->Button15->click();
  EXPECT_EQ(form->Panel1->text(), longName);
  EXPECT_EQ(form->Panel5->text(), "E");
}

// Keys in the remarks as on the platform: Enter and Shift+Enter break the line
// with CR LF, Tab moves on to the next control; a pasted text stays as it is.
struct KeyCase {
  const char* label;
  std::function<void(TMemo*)> type;
  QString remarks;
  bool keepsFocus;
};

class MemoKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(MemoKeys, RemarksAsTyped) {
  const KeyCase& c = GetParam();
  TAppFolder folder;
  TTestForm form{folder};
  form->show();
  form->Memo2->clear();
  form->Memo2->setFocus();
  c.type(form->Memo2);
  EXPECT_EQ(form->focusWidget() == form->Memo2, c.keepsFocus);
  form->Label4->setText(QStringLiteral("A,B,C,D,E"));
  form->Button12->click();
  ASSERT_EQ(form->BBook->Items()->Count(), 1);
  auto* record = static_cast<records::TRefItem*>(form->BBook->Items()->Items(0));
  EXPECT_EQ(record->GetStringByName("Bikou"), c.remarks);
}

void Type(TMemo* memo, const char* before, Qt::Key key, Qt::KeyboardModifiers modifiers,
          const char* after) {
  QTest::keyClicks(memo, QString::fromUtf8(before));
  QTest::keyClick(memo, key, modifiers);
  QTest::keyClicks(memo, QString::fromUtf8(after));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, MemoKeys,
    ::testing::Values(
        KeyCase{"Enter", [](TMemo* m) { Type(m, "a", Qt::Key_Return, Qt::NoModifier, "b"); },
                "a\r\nb", true},
        KeyCase{"ShiftEnter",
                [](TMemo* m) { Type(m, "a", Qt::Key_Return, Qt::ShiftModifier, "b"); }, "a\r\nb",
                true},
        KeyCase{"ShiftKeypadEnter",
                [](TMemo* m) {
                  Type(m, "a", Qt::Key_Enter, Qt::ShiftModifier | Qt::KeypadModifier, "b");
                },
                "a\r\nb", true},
        KeyCase{"Tab", [](TMemo* m) { Type(m, "a", Qt::Key_Tab, Qt::NoModifier, ""); }, "a", false},
        KeyCase{"ShiftTab", [](TMemo* m) { Type(m, "a", Qt::Key_Backtab, Qt::ShiftModifier, ""); },
                "a", false},
        KeyCase{"PastedSeparatorsStay",
                [](TMemo* m) {
                  QApplication::clipboard()->setText(QStringLiteral("x\u2028y\tz"));
                  m->paste();
                },
                QStringLiteral("x\u2028y\tz"), true}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
