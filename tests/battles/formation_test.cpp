/*
 * Checks the helpers for a five-slot formation. They join captions into comma text and tell which
 * slots are free. They paste comma-split fields into all slots or from one slot on. They turn a
 * cross-line selection into text with CRLF breaks, and they decide whether a formation names five
 * known characters.
 */
#include <gtest/gtest.h>

#include "battles/Formation.h"
#include "rtl/commasplit.h"

using battles::Slots;

TEST(Formation, TextJoinsFiveCaptionsWithCommasOnly) {
  EXPECT_EQ(battles::FormationText({"A", "B", "", "D", "E"}), "A,B,,D,E");
  // Missing captions count as empty, so an empty list still gives five fields separated by four
  // commas.
  EXPECT_EQ(battles::FormationText({}), ",,,,");
  EXPECT_EQ(battles::FormationText({"未登録", "A", "B", "C", "D"}), "未登録,A,B,C,D");
}

TEST(Formation, FreeSlotsAreEmptyOrUnknownOnly) {
  EXPECT_TRUE(battles::IsFreeSlot(""));
  EXPECT_TRUE(battles::IsFreeSlot("未登録"));
  // Only an exact empty text or the unknown mark is free; spaces are not trimmed first.
  EXPECT_FALSE(battles::IsFreeSlot(" "));
  EXPECT_FALSE(battles::IsFreeSlot("未登録 "));
}

// From slot 0 all five are replaced only if there are at least five fields; a sixth field is
// dropped. Four fields there change nothing. From slot 3, four fields fill slots 3 to 5 and the
// fourth is dropped. Spaces and an empty trailing field are pasted as they are. From slot 5,
// "X\r\nY" keeps its line break.
TEST(Formation, Pasting) {
  const Slots start{"1", "2", "3", "4", "5"};
  struct Case {
    QString selection;
    int startSlot;  // 0: all five
    Slots expected;
  } cases[] = {
      {"A,B,C,D,E,F", 0, {"A", "B", "C", "D", "E"}},
      {"A,B,C,D", 0, start},
      {"A,B,C,D", 3, {"1", "2", "A", "B", "C"}},
      {"A, B", 1, {"A", " B", "3", "4", "5"}},
      {"A,B,", 1, {"A", "B", "", "4", "5"}},
      {"", 1, start},
      {"", 0, start},
      {"X\r\nY,Z", 5, {"1", "2", "3", "4", "X\r\nY"}},
  };
  for (const Case& c : cases) {
    Slots captions = start;
    // The selection is split strictly before pasting, as the program does, so the expected slots
    // follow that split.
    const QStringList fields = rtl::SplitCommaStrict(c.selection);
    if (c.startSlot == 0)
      battles::PasteAllSlots(captions, fields);
    else
      battles::PasteFromSlot(captions, fields, c.startSlot);
    EXPECT_EQ(captions, c.expected) << c.selection.toStdString() << " @" << c.startSlot;
  }
}

TEST(Formation, SelectionsCrossingLinesKeepLineBreaks) {
  // U+2029, the paragraph separator in a selection, becomes CRLF.
  const QString selected = QStringLiteral("A,B") + QChar(0x2029) + QStringLiteral("C");
  EXPECT_EQ(battles::SelectionText(selected), "A,B\r\nC");
}

TEST(Formation, CompleteFormationsNameFiveKnownCharacters) {
  EXPECT_TRUE(battles::IsCompleteFormation("A,B,C,D,E"));
  EXPECT_FALSE(battles::IsCompleteFormation("A,B,未登録,D,E"));
  EXPECT_FALSE(battles::IsCompleteFormation("A,B,C,D,"));
  EXPECT_FALSE(battles::IsCompleteFormation(""));
}
