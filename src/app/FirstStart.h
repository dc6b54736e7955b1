#pragma once
// The first start of a folder that the program was unpacked or installed into.
#include <QString>

namespace app {

// Gives the folder the demo data of its subfolder "demo" (the databases, chara.csv and the
// screenshots) when it holds none of the program's data files, whatever their letter case.
// Never overwrites a file. The file ".demo-seeded" records that the first start happened;
// deleting it offers the demo again. Returns a note for the user, empty when nothing was copied.
QString SeedDemo(const QString& folder);

}  // namespace app
