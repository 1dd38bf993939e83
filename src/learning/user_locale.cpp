#include "learning/user_locale.h"

namespace vl {

QLocale userLocaleFor(const QLocale &system) {
  if (system.language() == QLocale::C) return QLocale(QLocale::Portuguese, QLocale::Brazil);
  return system;
}

QLocale userLocale() { return userLocaleFor(QLocale::system()); }

}  // namespace vl
