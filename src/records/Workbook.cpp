/*
 * Describes TQnode to the stream reader and writer. Its parent is TRefItem's description, and it
 * publishes the modification time as a float, two counters as integers and a URL as a string.
 */
#include "Workbook.h"

namespace records {

const rtl::ClassInfo& TQnode::StaticClassInfo() {
  using C = TQnode;
  static const rtl::ClassInfo info{
      QStringLiteral("TQnode"),
      &TRefItem::StaticClassInfo(),
      &rtl::CreateComponent<C>,
      {rtl::FloatProp<C>("LastModified", &C::LastModified, &C::SetLastModified),
       rtl::IntegerProp<C>("UnderstandingLevel", &C::UnderstandingLevel, &C::SetUnderstandingLevel),
       rtl::IntegerProp<C>("ViewsNumber", &C::ViewsNumber, &C::SetViewsNumber),
       rtl::StringProp<C>("URL", &C::URL, &C::SetURL)}};
  return info;
}

}  // namespace records
