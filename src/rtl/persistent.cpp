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
  AssignTo(nullptr);
}

void TPersistent::AssignTo(TPersistent* dest) {
  const QString sourceName = QStringLiteral("nil");
  throw EConvertError(Format(msg::AssignError, {ClassName(), dest ? dest->ClassName() : sourceName}));
}

void TPersistent::DefineProperties(TFiler&) {}

}  // namespace rtl
