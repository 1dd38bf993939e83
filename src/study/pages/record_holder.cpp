#include "study/pages/record_holder.h"

#include <QDateTime>
#include <QFile>

#include "shell/form_main.h"
#include "shell/shell_parts.h"

namespace vl {

RecordHolder::RecordHolder(const QString &path, QObject *parent)
    : QObject(parent), record(QFile::encodeName(path).toStdString(), QDateTime::currentMSecsSinceEpoch()) {
  setObjectName(QStringLiteral("learnerRecord"));
}

study::LearnerRecord *learnerRecordOf(const TformMain &window) {
  auto *holder = window.parts().find<RecordHolder>();
  return holder ? &holder->record : nullptr;
}

}  // namespace vl
