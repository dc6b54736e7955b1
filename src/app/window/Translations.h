#pragma once
// The toolkit's own texts (file dialogs, the buttons of its boxes) in Japanese,
// like every text of the program.
class QCoreApplication;
class QTranslator;

namespace app {

// The folder beside the executable that the Windows package puts the toolkit's
// translations in.
inline constexpr const char* kTranslationsFolder = "translations";

// Loads the toolkit's Japanese catalogue, from the folder kTranslationsFolder
// beside the executable first, then from the toolkit's installation, and
// installs it into the application, which owns it. Null when none was found.
QTranslator* InstallToolkitTranslation(QCoreApplication& application);

}  // namespace app
