#include "NamedTexts.h"

namespace records {

QString TrimRightControls(const QString& text) {
  qsizetype end = text.size();
  while (end > 0 && text[end - 1].unicode() <= 32) --end;
  return text.left(end);
}

const rtl::ClassInfo& TTextList::StaticClassInfo() {
  static const rtl::ClassInfo info{
      QStringLiteral("TTextList"),
      &rtl::TCollectionItem::StaticClassInfo(),
      nullptr,
      {rtl::StringProp<TTextList>("Name", &TTextList::Name, &TTextList::SetName),
       rtl::ObjectProp<TTextList, rtl::TStrings>(
           "Strings", &TTextList::GetStrings, &TTextList::SetStrings)}};
  return info;
}

TTextList::TTextList(rtl::TCollection* collection)
    : rtl::TCollectionItem(collection) {}

// The collection finds its texts by name.
void TTextList::SetName(const QString& value) {
  FName = value;
  if (Collection()) Collection()->Changed();
}

void TTextList::SetStrings(rtl::TStrings* value) { FStrings.Assign(value); }

void TTextList::Assign(rtl::TPersistent* value) {
  if (!value) {
    SetName(QString());
    FStrings.Clear();
    return;
  }
  if (auto* other = dynamic_cast<TTextList*>(value)) {
    if (other == this) return;
    SetName(other->FName);
    FStrings.Assign(&other->FStrings);
    return;
  }
  rtl::TCollectionItem::Assign(value);
}

QString TTextList::ReadText() const { return TrimRightControls(FullText()); }

void TTextList::SetText(const QString& text) { FStrings.SetLines(rtl::SplitLines(text)); }

const rtl::ClassInfo& TStringsCollection::StaticClassInfo() {
  static const rtl::ClassInfo info{QStringLiteral("TStringsCollection"),
                                   &rtl::TCollection::StaticClassInfo(), nullptr, {}};
  return info;
}

const rtl::ClassInfo& TTextNameList::StaticClassInfo() {
  static const rtl::ClassInfo info{QStringLiteral("TTextNameList"),
                                   &rtl::TStrings::StaticClassInfo(), nullptr, {}};
  return info;
}

rtl::TObject* TTextNameList::GetObject(int index) const {
  return Collection()->Items(index)->Strings();
}

void TTextNameList::PutObject(int index, rtl::TObject* object) {
  TTextList* entry = Collection()->Items(index);
  if (!object) {
    entry->Strings()->Assign(nullptr);  // the string list's conversion error
    return;
  }
  auto* lines = dynamic_cast<rtl::TStrings*>(object);
  if (!lines) rtl::RaiseInvalidCast();
  entry->Strings()->Assign(lines);
}

}  // namespace records
