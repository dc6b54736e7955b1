/*
 * Implements line cutting and the string lists. TTextLines keeps a text and a read position, and
 * cuts one line per call at CR LF, a lone CR or a lone LF. SplitLines drives it to a vector, and
 * SetText feeds that vector to Add. TStrings builds adding, replacing, text, copying and streaming
 * on the pure virtuals GetCount, Get, Insert, Delete and Clear, so a subclass must supply those.
 * TStringList keeps items in a vector, checks every index, and takes a new change stamp at each
 * mutation.
 */
#include "strings.h"

#include "errors.h"
#include "filer.h"

namespace rtl {

// Scans from FPos to the first CR or LF, and the view leaves the break out. For "a\r\nb" the first
// call stops at index 1 and gives "a", then steps over the LF, so FPos becomes 3. The second call
// gives "b".
bool TTextLines::Next(QStringView& line) {
  const qsizetype n = FText.size();
  // A text ending in a break puts FPos exactly at the size, so no empty line follows it: "a\n"
  // gives only "a".
  if (FPos >= n) return false;
  const QChar* p = FText.constData();
  qsizetype i = FPos;
  while (i < n && p[i] != u'\r' && p[i] != u'\n') ++i;
  line = QStringView(p + FPos, i - FPos);
  // Skipping the LF of a CR LF pair here stops it being read as a second, empty line.
  if (i < n && p[i] == u'\r' && i + 1 < n && p[i + 1] == u'\n') ++i;
  FPos = i + 1;
  return true;
}

bool TTextLines::Next(QString& line) {
  QStringView view;
  if (!Next(view)) return false;
  line = view.toString();
  return true;
}

// Follows Next's rules without building lines: one per break, plus one if characters follow the
// last break. "a\r\nb" gives 2, "a\n" gives 1 and "" gives 0.
qint64 TTextLines::Count() const {
  const QChar* p = FText.constData();
  const qsizetype n = FText.size();
  qint64 count = 0;
  bool open = false;  // characters since the last break
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t c = p[i].unicode();
    if (c != u'\r' && c != u'\n') {
      open = true;
      continue;
    }
    ++count;
    open = false;
    // A CR LF pair counts as one break, as in Next.
    if (c == u'\r' && i + 1 < n && p[i + 1] == u'\n') ++i;
  }
  return count + (open ? 1 : 0);
}

std::vector<QString> SplitLines(const QString& text) {
  // Most texts are one line: it shares the text's memory instead of a copy.
  if (!text.isEmpty() && !text.contains(u'\r') && !text.contains(u'\n')) return {text};
  // An empty text also reaches here, and Next fails at once, so the vector stays empty.
  std::vector<QString> lines;
  TTextLines cut(text);
  QString line;
  while (cut.Next(line)) lines.push_back(std::move(line));
  return lines;
}

const ClassInfo& TStrings::StaticClassInfo() {
  static const ClassInfo info{
      QStringLiteral("TStrings"), &TPersistent::StaticClassInfo(), nullptr, {}};
  return info;
}

TObject* TStrings::GetObject(int) const { return nullptr; }
void TStrings::PutObject(int, TObject*) {}

void TStrings::Put(int index, const QString& s) {
  // The object is read before Delete, which would lose it, and goes back in through InsertObject.
  TObject* object = GetObject(index);
  Delete(index);
  InsertObject(index, s, object);
}

int TStrings::Add(const QString& s) {
  const int index = GetCount();
  Insert(index, s);
  return index;
}

int TStrings::AddObject(const QString& s, TObject* object) {
  // Add returns the old count as the new line's index. The base PutObject does nothing, so only a
  // subclass that overrides it keeps the object.
  const int index = Add(s);
  PutObject(index, object);
  return index;
}

void TStrings::InsertObject(int index, const QString& s, TObject* object) {
  Insert(index, s);
  PutObject(index, object);
}

void TStrings::AddStrings(const TStrings& other) {
  for (int i = 0; i < other.GetCount(); ++i) AddObject(other.Get(i), other.GetObject(i));
}

int TStrings::IndexOf(const QString& s) const {
  for (int i = 0; i < GetCount(); ++i)
    if (Get(i).compare(s, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

// The last line also gets CR LF. Because a final break starts no line, SetText(Text()) gives back
// the same lines: "a","b" becomes "a\r\nb\r\n" and splits into "a","b".
QString TStrings::Text() const {
  QString text;
  for (int i = 0; i < GetCount(); ++i) {
    text += Get(i);
    text += QStringLiteral("\r\n");
  }
  return text;
}

void TStrings::SetText(const QString& text) {
  Clear();
  for (QString& line : SplitLines(text)) Add(line);
}

void TStrings::Assign(TPersistent* source) {
  if (auto* strings = dynamic_cast<TStrings*>(source)) {
    // Clearing first would empty the source before it could be copied.
    if (strings == this) return;
    Clear();
    AddStrings(*strings);
    return;
  }
  TPersistent::Assign(source);
}

void TStrings::DefineProperties(TFiler& filer) {
  filer.DefineProperty(
      "Strings",
      [this](TReader& r) {
        r.ReadListBegin();
        // The virtual ReadLines runs between the list markers, so TStringList's override fills its
        // vector directly.
        ReadLines(r);
        r.ReadListEnd();
      },
      [this](TWriter& w) {
        w.WriteListBegin();
        for (int i = 0; i < GetCount(); ++i) w.WriteString(Get(i));
        w.WriteListEnd();
      },
      GetCount() > 0);
}

void TStrings::ReadLines(TReader& reader) {
  Clear();
  while (!reader.EndOfList()) Add(reader.ReadString());
}

const ClassInfo& TStringList::StaticClassInfo() {
  static const ClassInfo info{
      QStringLiteral("TStringList"), &TStrings::StaticClassInfo(), nullptr, {}};
  return info;
}

void TStringList::CheckIndex(int index) const {
  // Valid indices run from 0 to count minus 1, so the empty list accepts none.
  if (index < 0 || index >= GetCount()) RaiseListIndexError(index);
}

QString TStringList::Get(int index) const {
  CheckIndex(index);
  return FItems[index].text;
}

TObject* TStringList::GetObject(int index) const {
  CheckIndex(index);
  return FItems[index].object;
}

void TStringList::Put(int index, const QString& s) {
  CheckIndex(index);
  FItems[index].text = s;
  // Every mutation takes a fresh stamp, so a Stamp() remembered by a caller differs after any
  // change.
  FStamp = NewChangeStamp();
}

void TStringList::PutObject(int index, TObject* object) {
  CheckIndex(index);
  FItems[index].object = object;
  FStamp = NewChangeStamp();
}

void TStringList::Delete(int index) {
  CheckIndex(index);
  FItems.erase(FItems.begin() + index);
  FStamp = NewChangeStamp();
}

void TStringList::Insert(int index, const QString& s) {
  // Unlike CheckIndex this accepts index equal to the count, which appends.
  if (index < 0 || index > GetCount()) RaiseListIndexError(index);
  FItems.insert(FItems.begin() + index, Item{s, nullptr});
  FStamp = NewChangeStamp();
}

void TStringList::ReadLines(TReader& reader) {
  FItems.clear();
  // Nothing can look at the stamp while the lines are read: one new stamp covers them.
  FStamp = NewChangeStamp();
  while (!reader.EndOfList()) FItems.push_back(Item{reader.ReadString(), nullptr});
}

// The vector is taken by value so that callers can move it in, and each text is moved rather than
// copied.
void TStringList::SetLines(std::vector<QString> lines) {
  FItems.clear();
  FItems.reserve(lines.size());
  for (QString& line : lines) FItems.push_back(Item{std::move(line), nullptr});
  FStamp = NewChangeStamp();
}

}  // namespace rtl
