#pragma once
// Taking a friend's taught icons: the characters and icon parameters of
// another player's character database, added to the player's own book without
// losing anything the player taught.
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "rtl/datamodule.h"
#include "rtl/progress.h"

namespace records {
class TBook;
class TDataItem;
}  // namespace records

namespace tools {

// Reads a friend's character database file into a container of its own. The
// file's first bytes are checked before it is read whole; a file that holds no
// character database (a battle database, a picture, an empty file, bytes of
// another kind) or that is damaged raises EGeneralError with a message that
// names the file and says what it is. bytesRead hears of the whole read.
std::unique_ptr<rtl::TDataModule> ReadFriendCharaFile(const QString& fileName,
                                                      const rtl::TProgressReport& bytesRead = {});

// What the friend's book brings. Names compare exactly, as the book's find
// does; the first record of a name in either book stands for that name.
struct TFriendIconsPlan {
  struct TTake {
    records::TDataItem* Own;           // the player's record
    const records::TDataItem* Friend;  // the friend's, with a valid parameter text
  };
  // The player's record has no valid parameter text: the friend's is stored.
  std::vector<TTake> Taken;
  // Both have taught the character, differently: the player's stays unless
  // the player chooses the friend's.
  std::vector<TTake> Conflicts;
  // Characters only the friend has, in the friend's book order.
  std::vector<const records::TDataItem*> Added;
  bool Empty() const { return Taken.empty() && Conflicts.empty() && Added.empty(); }
};

TFriendIconsPlan PlanFriendIcons(const records::TBook& own, const records::TBook& friendBook);

struct TFriendIconsCounts {
  int Taken = 0;  // parameters stored in the player's records
  int Added = 0;  // characters appended
  int AddedWithParams = 0;
  int Kept = 0;      // conflicts that kept the player's parameters
  int Replaced = 0;  // conflicts that took the friend's
};

// Carries the plan out on the player's book, whose records container owns:
// parameters taken, characters appended (groups, name, parameters when valid,
// Selected as every made character record), conflicts decided by takeFriends.
TFriendIconsCounts ApplyFriendIcons(const TFriendIconsPlan& plan, records::TBook& own,
                                    rtl::TComponent& container, bool takeFriends);

// The one question about the conflicts; "no" keeps the player's parameters.
QString FriendConflictQuestion(const TFriendIconsPlan& plan);
// What the import did, for the message and the log.
QString FriendIconsMessage(const QString& fileName, const TFriendIconsCounts& counts);

}  // namespace tools
