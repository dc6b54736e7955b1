// Near matches in the window: an exact miss lists the recorded formations that
// share four, or else three, of the five characters; hits stay as they were.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>

#include "AppTestSupport.h"
#include "app/window/Controls.h"
#include "records/Book.h"
#include "rtl/datamodule.h"

namespace {

using apptest::TAppFolder;
using apptest::TTestForm;

// Fixture with a shown window whose battle book gets four records before each test; each search
// goes through the window's own buttons and returns what Memo3 then shows.
class NearMatchWindow : public ::testing::Test {
 protected:
  TAppFolder folder;
  TTestForm form{folder};
  app::TForm1& F() { return *form.Form; }

  void SetUp() override {
    F().show();
    // Against the captions A to E these records share four, three, all five and none of the names,
    // so every heading the cases expect has a record to list; the first remarks hold two lines.
    for (const auto& [party, remarks] :
         {std::pair{"A,B,C,D,X", "four\r\nsecond line"}, std::pair{"E,A,Y,B,Z", "three"},
          std::pair{"D,C,B,A,E", "same five"}, std::pair{"P,Q,R,S,T", "none"}}) {
      auto* record = new records::TRefItem(F().PartyContainer);
      F().BBook->Add(record);
      record->AddDocument("party", party);
      record->AddDocument("Bikou", remarks);
    }
    // Called only after all four records are in the book, so the searches below see them.
    F().ReadBattleDB();
  }
  QStringList Search(const battles::Slots& captions) {
    F().SetSlotCaptions(captions);
    F().Button8->click();
    F().Button13->click();
    // An empty Memo3 splits into one empty string, which is why the cases with no listing expect
    // {""}.
    return F().Memo3->toPlainText().split(u'\n');
  }
  void SelectLine(int line) {
    QTextCursor cursor(F().Memo3->document()->findBlockByNumber(line));
    // The cursor starts at the block's start and KeepAnchor stretches it to the block's end, so
    // the whole line is selected.
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    F().Memo3->setTextCursor(cursor);
  }
};

struct WindowCase {
  const char* label;
  battles::Slots captions;
  QString remarks;
  QStringList memo;
};

class NearMatchesShown : public NearMatchWindow,
                         public ::testing::WithParamInterface<WindowCase> {};

TEST_P(NearMatchesShown, UnderTheRemarksOfAnExactSearch) {
  const WindowCase& c = GetParam();
  EXPECT_EQ(Search(c.captions), c.memo);
  EXPECT_EQ(F().Memo2->toPlainText(), c.remarks);
}

// Tracing "three": Z, Y and A are all in E,A,Y,B,Z, while A,B,C,D,X shares only A, so only the
// three-name record is listed; in "five and four" the three-name record is left out because
// records sharing five and four exist.
const WindowCase kWindowCases[] = {
    {"five and four",
     {"A", "B", "C", "D", "E"},
     "該当なし",
     {"近い相手編成（5体中5体が一致）", "D,C,B,A,E, 備考：same five",
      "近い相手編成（5体中4体が一致）", "A,B,C,D,X, 備考：four", "second line"}},
    {"four",
     {"X", "D", "C", "B", "Q"},
     "該当なし",
     {"近い相手編成（5体中4体が一致）", "A,B,C,D,X, 備考：four", "second line"}},
    {"three",
     {"Z", "Y", "A", "M", "N"},
     "該当なし",
     {"近い相手編成（5体中3体が一致）", "E,A,Y,B,Z, 備考：three"}},
    {"none", {"P", "Q", "M", "N", "O"}, "該当なし", {""}},
    {"exact hit unchanged", {"P", "Q", "R", "S", "T"}, "none", {""}},
};

INSTANTIATE_TEST_SUITE_P(Cases, NearMatchesShown, ::testing::ValuesIn(kWindowCases),
                         apptest::LabelName());

TEST_F(NearMatchWindow, ALinePastesIntoTheSlotsAndTheHeadingChangesNothing) {
  Search({"X", "D", "C", "B", "Q"});
  SelectLine(0);
  F().Button14->click();
  EXPECT_EQ(F().SlotCaptions(), (battles::Slots{"X", "D", "C", "B", "Q"}));
  SelectLine(1);
  F().Button14->click();
  EXPECT_EQ(F().SlotCaptions(), (battles::Slots{"A", "B", "C", "D", "X"}));
  EXPECT_TRUE(form.Dialogs->Errors.empty());
}

TEST_F(NearMatchWindow, APartialSearchStaysAsItWas) {
  // Of the four records only E,A,Y,B,Z holds A, B and Z, so the unregistered and the empty slot
  // add no condition.
  EXPECT_EQ(Search({"A", "B", "未登録", "", "Z"}),
            (QStringList{"部分的に一致する相手編成", "E,A,Y,B,Z, 備考：three"}));
  // Unlike an exact miss, this search leaves Memo2 empty.
  EXPECT_EQ(F().Memo2->toPlainText(), "");
}

}  // namespace
