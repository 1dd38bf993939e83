#include "common/module_message.h"

#include "common/cp1252_qt.h"
#include "engine/orvanto_error.h"

namespace vl {

namespace {

QString fromStored(const std::string &text) {
  return fromCp1252(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
}

}  // namespace

QStringList ModuleProblem::lines() const {
  QStringList out{lead, advice};
  if (!table.isEmpty()) out << QStringLiteral("Tabela: '%1'").arg(table);
  if (!details.isEmpty()) out << QString() << QStringLiteral("Detalhes:") << details;
  return out;
}

QString moduleErrorText(const std::exception &error) {
  QString text =
      dynamic_cast<const EOrvanto_Engine_Error *>(&error) ? fromStored(error.what()) : QString::fromUtf8(error.what());
  text.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return text;
}

ModuleProblem moduleDamage(const QString &details, const QString &table) {
  return {QStringLiteral("O módulo de conteúdo está incompleto ou danificado."),
          QStringLiteral("Instale o Vialume de novo ou obtenha uma nova cópia do módulo."), table, details};
}

ModuleProblem moduleProblem(const std::exception &error, const QString &table) {
  if (const auto *known = dynamic_cast<const ModuleError *>(&error)) {
    ModuleProblem problem = known->problem();
    if (problem.table.isEmpty()) problem.table = table;
    return problem;
  }
  ModuleProblem problem = moduleDamage(moduleErrorText(error), table);
  const auto *engine = dynamic_cast<const EOrvanto_Engine_Error *>(&error);
  if (!engine) return problem;
  if (!engine->table().empty()) problem.table = fromStored(engine->table());
  if (engine->code() == orv::kErrOpenDatabase) {
    problem.lead = QStringLiteral("O arquivo do módulo de conteúdo não pôde ser aberto.");
    problem.advice =
        QStringLiteral("Verifique se ele existe e se pode ser lido; se faltar, instale o Vialume de novo.");
  } else if (engine->code() == orv::kErrNewerVersion) {
    problem.lead = QStringLiteral("O módulo de conteúdo é de uma versão mais nova do Vialume.");
    problem.advice = QStringLiteral("Instale a versão mais recente do Vialume.");
  }
  return problem;
}

}  // namespace vl
