#include "study/pages/record_holder.h"

#include <QDateTime>
#include <QFile>

#include "shell/form_main.h"

namespace vl {

RecordHolder::RecordHolder(const QString &path, QObject *parent)
    : QObject(parent), record(QFile::encodeName(path).toStdString(), QDateTime::currentMSecsSinceEpoch()) {
  setObjectName(QStringLiteral("learnerRecord"));
}

study::LearnerRecord *learnerRecordOf(const TformMain &window) {
  auto *holder = window.findChild<RecordHolder *>(QStringLiteral("learnerRecord"), Qt::FindDirectChildrenOnly);
  return holder ? &holder->record : nullptr;
}

}  // namespace vl
