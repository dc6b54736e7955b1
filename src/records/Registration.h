#pragma once

namespace records {
// Makes the record-store classes known to the stream reader's class registry.
void RegisterRecordClasses();
}  // namespace records
