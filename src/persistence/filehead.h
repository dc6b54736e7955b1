#pragma once
// What a database file holds, told from its first bytes, so that a file of
// another kind is refused before it is read whole.
#include <QString>
#include <optional>

namespace persistence {

// The root's class and the name of its first book, as a file's stream gives them.
struct TFileHead {
  QString RootClass;
  // The component name of the first child of the root whose class is "TBook";
  // nothing when the root has no book, or when none starts within the bytes looked at.
  std::optional<QString> BookName;
  bool BookFound() const { return BookName.has_value(); }
};

// Reads at most the header and window bytes of the stream. Raises what reading
// the whole file would raise at those bytes: the open error, the invalid-stream
// error for a header or signature that is not a database's, the read error for
// a stream that ends inside them.
TFileHead ReadResourceFileHead(const QString& fileName, qint64 window = 64 * 1024);

}  // namespace persistence
