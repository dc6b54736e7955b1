#pragma once
// An owner's components by name, letter case ignored.
#include <QString>
#include <vector>

namespace rtl {

class TComponent;

// An open-addressing table of the components themselves, each found by its
// current name. A slot keeps its name's hash, so a search reads one array and
// looks at a name only when the hashes agree. Growing allocates the new table
// before anything changes: out of memory throws std::bad_alloc and leaves the
// table as it was, where a QHash insert of this Qt version ends the process.
class TComponentNames {
 public:
  // The hash a name is filed under, for a caller that looks up a name and
  // then files it: one hash instead of two.
  static quint32 Hash(const QString& name);
  TComponent* Find(const QString& name) const;
  TComponent* Find(const QString& name, quint32 hash) const;
  // Adds a named component whose name the table does not hold yet.
  void Insert(TComponent* component);
  void Insert(TComponent* component, quint32 hash);
  // Takes that component out, found by its current name; nothing if absent.
  void Remove(const TComponent* component);
  // Room for count components, so that the next inserts up to it cannot fail.
  void Reserve(qsizetype count);
  qsizetype Size() const { return FCount; }
  void Swap(TComponentNames& other) noexcept;
  void Clear() noexcept;

  template <class Proc>
  void ForEach(Proc proc) const {
    for (const TSlot& slot : FSlots)
      if (slot.Component) proc(slot.Component);
  }

 private:
  struct TSlot {
    TComponent* Component = nullptr;
    quint32 Hash = 0;
  };
  size_t Mask() const { return FSlots.size() - 1; }
  void Place(TComponent* component, quint32 hash);
  void EraseAt(size_t i);

  std::vector<TSlot> FSlots;  // a power of two in size, or empty
  qsizetype FCount = 0;
};

}  // namespace rtl
