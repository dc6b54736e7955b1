#pragma once
// Component resource files: a container's component stream behind the header
// of a compiled resource file with one RCDATA entry named after its class.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <vector>

#include "rtl/component.h"
#include "rtl/progress.h"
#include "writer.h"

namespace persistence {

// A resource image whose large binaries stay where they already are in
// memory, so that writing a database copies no screenshot.
struct TResourceImage {
  QByteArray head;                     // every byte but the deferred blocks
  std::vector<TDeferredBlock> blocks;  // ascending by their place in head
  // The image as pieces in file order.
  std::vector<QByteArrayView> Pieces() const;
};

// The resource image of container: header, then its component stream.
TResourceImage ComponentToResourceImage(rtl::TComponent* container);
// The same image in one buffer.
QByteArray ComponentToResource(rtl::TComponent* container);
// Reads a resource image (either header form) into the existing container,
// reporting the bytes read as it goes. Binaries share owner's block when owner
// holds the resource. A stream that ends more than a few bytes before the
// resource's data (a file cut short and filled up with zeros) is refused with
// the read error, after the container was filled.
void ResourceToComponent(QByteArrayView resource, rtl::TComponent* container,
                         const QByteArray* owner = nullptr,
                         const rtl::TProgressReport& bytesRead = {});
// Where the component stream starts in a resource image; raises the
// invalid-stream error when the header is neither form.
qsizetype ResourceStreamOffset(QByteArrayView resource);

// Creates or replaces the file (through a temporary file renamed over it) with
// the resource image of container.
void WriteComponentResFile(const QString& fileName, rtl::TComponent* container);
// Reads the header and the stream's signature from the file's first bytes and
// raises the error that reading the whole file would raise at them.
void CheckResourceFileHead(const QString& fileName);
// Checks the file's head first (CheckResourceFileHead), so that a file that is
// no database is never read whole. Then reads the whole file once and the
// resource image into container, reporting the bytes of each in turn.
void ReadComponentResFile(const QString& fileName, rtl::TComponent* container,
                          const rtl::TProgressReport& bytesRead = {});

}  // namespace persistence
