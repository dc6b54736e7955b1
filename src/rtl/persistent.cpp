/*
 * Assign hands over to the source's AssignTo, whose default raises EConvertError naming both
 * classes; a null source raises it with "nil" as the source name.
 */
#include "persistent.h"

#include "errors.h"

namespace rtl {

const ClassInfo& TPersistent::StaticClassInfo() {
  static const ClassInfo info{QStringLiteral("TPersistent"), nullptr, nullptr, {}};
  return info;
}

void TPersistent::Assign(TPersistent* source) {
  if (source) {
    source->AssignTo(this);
    return;
  }
  throw EConvertError(Format(msg::AssignError, {QStringLiteral("nil"), ClassName()}));
}

void TPersistent::AssignTo(TPersistent* dest) {
  throw EConvertError(Format(msg::AssignError, {ClassName(), dest->ClassName()}));
}

void TPersistent::DefineProperties(TFiler&) {}

}  // namespace rtl
