#pragma once
// The demo data installed with the program: a character list, the character
// and battle databases built from it, and opponent screenshots, all drawn by
// the synthetic screenshot generator, so the same build gives the same bytes.
#include <QString>
#include <array>
#include <vector>

namespace cli {

struct TDemoChara {
  QString Group1, Group2, Group3;
  QString Name;
};

struct TDemoBattle {
  std::array<quint32, 5> Opponent;  // icons left to right
  QString Remarks;
  std::array<quint32, 5> Own;  // the own formation's screenshot, left to right
};

struct TDemoShot {
  QString FileName;              // inside the folder "screenshots"
  std::array<quint32, 5> Icons;  // left to right; numbers past the list are unknown
  double Scale;
  int Noise;
};

// Character number i (its synthetic icon) is DemoCharas()[i].
const std::vector<TDemoChara>& DemoCharas();
const std::vector<TDemoBattle>& DemoBattles();
const std::vector<TDemoShot>& DemoShots();

// The slot captions of a row of icons, slot 1 (the rightmost icon) first:
// the character's name, or "未登録" for an icon not in the list.
std::array<QString, 5> DemoSlotNames(const std::array<quint32, 5>& icons);
// Those captions joined as the formation text.
QString DemoFormation(const std::array<quint32, 5>& icons);

// Writes "chara.csv" (UTF-8 with a byte-order mark), "Chara.dfm", "Party.dfm"
// and "screenshots/*.png" into folder. Raises rtl::Exception on a failed write.
void WriteDemo(const QString& folder);

}  // namespace cli
