/*
 * Builds and searches the property tables of ClassInfo and keeps a process-wide registry from
 * case-folded class name to class information. CollectProps merges a class's own properties into
 * its base's list once and caches the result. FindProp searches that list first for the exact
 * spelling and then ignoring ASCII letter case. RegisterClass enters a class and each of its bases
 * up to TPersistent's information.
 */
#include "classinfo.h"

#include <QHash>

#include "persistent.h"

namespace rtl {

const std::vector<const PropInfo*>& ClassInfo::CollectProps() const {
  if (!FAllReady) {
    if (base) FAll = base->AllProps();
    for (const PropInfo& p : ownProps) {
      // A redeclared name replaces the base entry in place, so it keeps the base's stream
      // position.
      auto same = std::find_if(FAll.begin(), FAll.end(),
                               [&](const PropInfo* q) { return SameTextAscii(q->name, p.name); });
      if (same != FAll.end())
        *same = &p;
      else
        FAll.push_back(&p);
    }
    FAllReady = true;
  }
  return FAll;
}

const PropInfo* ClassInfo::FindProp(QByteArrayView propName) const {
  const std::vector<const PropInfo*>& props = AllProps();
  // Streams spell names as declared. No two names differ in letter case only,
  // so an exact match is the one match.
  // Names are a few letters: compared in place, without a call.
  const qsizetype size = propName.size();
  for (const PropInfo* p : props) {
    if (p->name.size() != size) continue;
    const char* a = p->name.constData();
    const char* b = propName.data();
    qsizetype i = 0;
    while (i < size && a[i] == b[i]) ++i;
    if (i == size) return p;
  }
  // This second pass runs only when no exact spelling matched, so "tag" still finds "Tag".
  for (const PropInfo* p : props)
    if (SameTextAscii(p->name, propName)) return p;
  return nullptr;
}

bool ClassInfo::InheritsFrom(const ClassInfo& other) const {
  for (const ClassInfo* c = this; c; c = c->base)
    if (c == &other) return true;
  return false;
}

namespace {
QHash<QString, const ClassInfo*>& Registry() {
  static QHash<QString, const ClassInfo*> registry;
  return registry;
}
}  // namespace

void RegisterClass(const ClassInfo& info) {
  // The walk stops before TPersistent's own information, so that is never entered, and a name
  // already registered keeps its first class.
  for (const ClassInfo* c = &info; c && c != &TPersistent::StaticClassInfo(); c = c->base) {
    const QString key = c->name.toCaseFolded();
    if (!Registry().contains(key)) Registry().insert(key, c);
  }
}

void RegisterClasses(std::initializer_list<const ClassInfo*> infos) {
  for (const ClassInfo* info : infos) RegisterClass(*info);
}

const ClassInfo* FindClass(const QString& name) {
  return Registry().value(name.toCaseFolded(), nullptr);
}

void UnregisterAllClasses() { Registry().clear(); }

}  // namespace rtl
