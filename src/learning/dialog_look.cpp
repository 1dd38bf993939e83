#include "learning/dialog_look.h"

namespace vl {

namespace {
DialogLook &current() {
  static DialogLook look;
  return look;
}
}  // namespace

QString displayBreaks(const QString &text) {
  QString out = text;
  out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  out.replace(u'|', u'\n');
  return out;
}

const DialogLook &dialogLook() { return current(); }
void setDialogLook(const DialogLook &look) { current() = look; }

}  // namespace vl
