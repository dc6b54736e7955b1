#pragma once
// The classes the database files hold, registered once for the benchmarks that
// read and write them without a window.
#include "records/Registration.h"
#include "rtl/datamodule.h"

namespace bench {

inline void RegisterStreamClasses() {
  static const bool done = [] {
    records::RegisterRecordClasses();
    rtl::RegisterClasses(
        {&rtl::TDataModule::StaticClassInfo(), &rtl::TImageList::StaticClassInfo()});
    return true;
  }();
  (void)done;
}

}  // namespace bench
