#pragma once
// Text-keyed standard containers. Their inserts throw std::bad_alloc when
// memory runs out, where a QHash insert of this Qt version ends the process.
#include <QHashFunctions>
#include <QString>
#include <unordered_map>
#include <unordered_set>

namespace rtl {

// Seeded per process, so that texts chosen to collide cannot slow a build down.
struct TStringHash {
  size_t operator()(const QString& text) const noexcept {
    return qHash(text, QHashSeed::globalSeed());
  }
};

template <class T>
using TStringMap = std::unordered_map<QString, T, TStringHash>;
using TStringSet = std::unordered_set<QString, TStringHash>;

}  // namespace rtl
