/*
 * Installs Qt's own Japanese catalogue from the first folder that yields one.
 */
#include "Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace app {

QTranslator* InstallToolkitTranslation(QCoreApplication& application) {
  const QString folders[] = {
      QDir(QCoreApplication::applicationDirPath()).filePath(QLatin1StringView(kTranslationsFolder)),
      QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
  for (const QString& folder : folders) {
    // Parented to the application, which then owns it; a translator that fails to load or install
    // is deleted right away.
    auto* translator = new QTranslator(&application);
    if (translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                         QStringLiteral("_"), folder) &&
        QCoreApplication::installTranslator(translator))
      return translator;
    delete translator;
  }
  return nullptr;
}

}  // namespace app
