#pragma once
// A small module for the study pages' tests: its data, its tables open as the window opens them,
// and a learner's record in a temporary folder.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>

#include "shell/vl_tables.h"
#include "study/learner_record.h"
#include "support/fake_module.h"
#include "support/qt_application.h"

namespace vltest {

// The national simulado of the tests: four questions, three Legislação and one Mecânica Básica,
// three right to pass, an hour, with the doubled time.
inline Record nationalSimulado() {
  return Record{
      {QStringLiteral("NOME"), QStringLiteral("Nacional")},
      {QStringLiteral("QUESTOES"), 4},
      {QStringLiteral("APROVACAO"), 3},
      {QStringLiteral("MINUTOS"), 60},
      {QStringLiteral("TEMPO_DOBRO"), true},
      {QStringLiteral("COTAS"), QStringLiteral("Questões de Legislação = 3; Questões de Mecânica Básica = 1")}};
}

class StudyModuleTest : public testing::Test {
 protected:
  StudyModuleTest() { application(); }

  // Opens every table of `data` in its order and a new record file.
  void openModule() {
    database = std::make_unique<FakeDatabase>(data);
    for (int i = 0; i < data->tableOrder.size(); ++i) tables.Add(*database, i);
    record = std::make_unique<vl::study::LearnerRecord>(dir.filePath(QStringLiteral("r.db")).toStdString(), 1000);
  }

  QTemporaryDir dir;
  std::shared_ptr<FakeModuleData> data = std::make_shared<FakeModuleData>();
  std::unique_ptr<FakeDatabase> database;
  vl::TVLTables tables;
  std::unique_ptr<vl::study::LearnerRecord> record;
};

}  // namespace vltest
