/*
 * Registers fourteen record class descriptions with the stream reader's registry in a single
 * RegisterClasses call.
 */
#include "Registration.h"

#include "RecordKinds.h"
#include "Workbook.h"

namespace records {

void RegisterRecordClasses() {
  // Parents and derived classes are listed alike; each entry calls its StaticClassInfo, so any
  // description not yet built is built here.
  rtl::RegisterClasses({&TKSNode::StaticClassInfo(), &TKSRoot::StaticClassInfo(),
                        &TCheckStringItem::StaticClassInfo(), &TCheckStrings::StaticClassInfo(),
                        &TVessel::StaticClassInfo(), &TBook::StaticClassInfo(),
                        &TDataItem::StaticClassInfo(), &TRefItem::StaticClassInfo(),
                        &TRefFile::StaticClassInfo(), &TCategoryItem::StaticClassInfo(),
                        &TListStyle::StaticClassInfo(), &TListStyleItem::StaticClassInfo(),
                        &TStyleSetItem::StaticClassInfo(), &TQnode::StaticClassInfo()});
}

}  // namespace records
