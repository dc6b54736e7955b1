#pragma once
// A readable account of a database container as one JSON document.
#include <QByteArray>

#include "rtl/component.h"

namespace persistence {

// {"root": {"class", "name", "properties"}, "components": [{"class", "name",
// "publishedID", "records": [...]}]}; records carry "class", "name", "ID",
// "Selected", "Number", "ImageNumber", "texts", "binaries" and "children",
// everything in stream order.
QByteArray DumpContainerJson(rtl::TComponent* container);

}  // namespace persistence
