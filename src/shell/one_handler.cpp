#include "shell/one_handler.h"

#include <QtGlobal>

namespace vl {

void refuseSecondHandler(const char *what, const QString &name) {
  qCritical("Vialume: a second %s handler for \"%s\" was refused; the first one stays.", what, qUtf8Printable(name));
  Q_ASSERT_X(false, "refuseSecondHandler", "a second handler for a single-answer request");
}

}  // namespace vl
