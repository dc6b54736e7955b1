#pragma once
// What the teach dialog is shown and what the player chose in it.
#include <QImage>
#include <QString>
#include <array>
#include <functional>
#include <vector>

#include "analysis/TeachIcon.h"

namespace app {

struct TTeachRequest {
  QImage Icon;                                 // the square the slot was read from
  int Slot = 0;                                // 1 to 5
  QString Caption;                             // what the slot shows now
  std::vector<analysis::TTeachEntry> Entries;  // the characters, in book order
  // Why a new character may not take a name; empty when it may.
  std::function<QString(const QString&)> RefuseName;
};

struct TTeachAnswer {
  int Entry = -1;  // the chosen character's position among the entries; -1: a new one
  QString Name;    // the chosen or the new character's name
  std::array<QString, 3> Groups;  // the new character's group texts
};

}  // namespace app
