#pragma once
// Component resource files: a container's component stream behind the header
// of a compiled resource file with one RCDATA entry named after its class.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include "rtl/component.h"

namespace persistence {

// The resource image of container: header, then its component stream.
QByteArray ComponentToResource(rtl::TComponent* container);
// Reads a resource image (either header form) into the existing container.
void ResourceToComponent(QByteArrayView resource, rtl::TComponent* container);
// Where the component stream starts in a resource image; raises the
// invalid-stream error when the header is neither form.
qsizetype ResourceStreamOffset(QByteArrayView resource);

// Creates or replaces the file (through a temporary file renamed over it) with
// the resource image of container.
void WriteComponentResFile(const QString& fileName, rtl::TComponent* container);
// Reads the whole file once and then the resource image into container.
void ReadComponentResFile(const QString& fileName, rtl::TComponent* container);

}  // namespace persistence
