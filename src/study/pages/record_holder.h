#pragma once
// The learner's record of one main window, owned by the window (a child object), so that every
// study page finds the same connection.
#include <QObject>
#include <QString>

#include "study/learner_record.h"

namespace vl {

class TformMain;

class RecordHolder : public QObject {
  Q_OBJECT
 public:
  RecordHolder(const QString &path, QObject *parent);
  study::LearnerRecord record;
};

// The record of the window; null before the study subsystem is installed.
study::LearnerRecord *learnerRecordOf(const TformMain &window);

}  // namespace vl
