/*
 * Keeps each vessel's publish counter, which Add advances to give every added data item its ID and
 * name. The counter is streamed as the PublishedID property in 64 bits.
 */
#include "Vessel.h"

#include "rtl/errors.h"
#include "rtl/filer.h"

namespace records {

namespace {
// The largest 32-bit unsigned value, 4294967295; Add and NextID raise an overflow rather than wrap
// past it.
constexpr quint32 kMaxCounter = 0xFFFFFFFFu;
}

const rtl::ClassInfo& TVessel::StaticClassInfo() {
  static const rtl::ClassInfo info{QStringLiteral("TVessel"),
                                   &TCheckStrings::StaticClassInfo(),
                                   &rtl::CreateComponent<TVessel>,
                                   {}};
  return info;
}

void TVessel::SetPublishID(qint32 id) {
  if (id < 0) rtl::RaiseRangeError();
  FPublishID = static_cast<quint32>(id);
}

quint32 TVessel::NextID() const {
  if (FPublishID == kMaxCounter) rtl::RaiseIntOverflow();
  const quint32 n = FPublishID + 1;
  // Example: a counter of 2147483647 gives 2147483648 and raises the range error; at 4294967295
  // the overflow check above fires first.
  if (n > 2147483647u) rtl::RaiseRangeError();
  return n;
}

void TVessel::Add(TDataItem* item) {
  // The item joins Items before the counter moves, so an overflow leaves it listed without an ID
  // or name. For example, with vessel name Refs and counter 4, the item gets ID 5 and the name
  // Refs_5.
  Items()->Add(item);
  if (FPublishID == kMaxCounter) rtl::RaiseIntOverflow();
  ++FPublishID;
  item->SetID(FPublishID);
  const QString number = QString::number(FPublishID);
  QString name;
  name.reserve(Name().size() + 1 + number.size());
  item->SetName(name.append(Name()).append(u'_').append(number));
}

void TVessel::DefineProperties(rtl::TFiler& filer) {
  TCheckStrings::DefineProperties(filer);
  filer.DefineProperty(
      "PublishedID", [this](rtl::TReader& r) { ReadID(r); },
      [this](rtl::TWriter& w) { WriteID(w); }, true);
}

// Counters above 2147483647 are written as 64-bit values; read them back too.
void TVessel::ReadID(rtl::TReader& reader) {
  const qint64 value = reader.ReadInt64();
  if (value < 0 || value > kMaxCounter) rtl::RaiseRangeError();
  FPublishID = static_cast<quint32>(value);
}

void TVessel::WriteID(rtl::TWriter& writer) { writer.WriteInt64(FPublishID); }

}  // namespace records
