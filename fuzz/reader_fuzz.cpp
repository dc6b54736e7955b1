// Feeds arbitrary bytes to the database reader: as a resource image, or as a
// bare component stream when they start with the stream's signature. Whatever
// was read, completely or not, is then written and described again.
#include <cstddef>
#include <cstdint>

#include "persistence/dump.h"
#include "persistence/reader.h"
#include "persistence/resfile.h"
#include "persistence/writer.h"
#include "records/Registration.h"
#include "rtl/datamodule.h"
#include "rtl/errors.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  records::RegisterRecordClasses();
  rtl::RegisterClasses({&rtl::TDataModule::StaticClassInfo(), &rtl::TImageList::StaticClassInfo()});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArrayView input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  rtl::TDataModule container(nullptr);
  try {
    if (input.startsWith("TPF0"))
      persistence::ReadComponentStream(input, &container);
    else
      persistence::ResourceToComponent(input, &container);
  } catch (const rtl::Exception&) {
    // Malformed input ends in its error; the partial tree is still written below.
  }
  try {
    const QByteArray written = persistence::ComponentToResource(&container);
    persistence::DumpContainerJson(&container);
    rtl::TDataModule again(nullptr);
    persistence::ResourceToComponent(written, &again);
  } catch (const rtl::Exception&) {
  }
  return 0;
}
