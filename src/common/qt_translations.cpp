#include "common/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace vl {

bool installQtTranslations(QCoreApplication &app) {
  const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
  auto *translator = new QTranslator(&app);
  if (!translator->load(brazil, QStringLiteral("qt"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}

}  // namespace vl
