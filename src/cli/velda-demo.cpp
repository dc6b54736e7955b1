// velda-demo: writes the demo data (character list, both databases, opponent
// screenshots) into a folder. The build runs it; the install copies the folder.
//   velda-demo FOLDER
#include <QCoreApplication>
#include <QString>
#include <cstdio>

#include "DemoData.h"
#include "rtl/errors.h"

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments().mid(1);
  if (args.size() != 1) {
    std::fputs("usage: velda-demo FOLDER\n", stderr);
    return 2;
  }
  try {
    cli::WriteDemo(args[0]);
  } catch (const rtl::Exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return 0;
}
