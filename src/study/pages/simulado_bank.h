#pragma once
// What a simulado reads from the module: the rule sets of the "Simulados" table and the questions
// of the question tables, found by their stable ID. Columns a module may lack (an explanation, a
// sign picture) read as empty.
#include <QHash>
#include <QImage>
#include <QList>
#include <QString>

#include <array>
#include <optional>
#include <vector>

#include "study/record_types.h"
#include "study/simulado_draw.h"
#include "study/simulado_rule.h"

namespace vl {

class TVLTables;
class ModuleTable;

struct SimuladoRuleText {
  study::SimuladoRule rule;
  QString note;  // NOTA: what the rule is, for the page
};

struct SimuladoQuestion {
  QString text;
  std::array<QString, 4> answers;  // answer numbers 1..4: RSP_1 (the right one) .. RSP_4
  QString jump;                    // topic (and anchor) of the legal basis
  QString basis;                   // "Código de Trânsito Brasileiro, art. 61, § 1º"
  QString explanation;             // EXPLICACAO, when the module has it
  QString sign;                    // PLACA: a sign code, when the module has it
};

inline const QString kSimuladoTable = QStringLiteral("Simulados");

class SimuladoBank {
 public:
  explicit SimuladoBank(TVLTables &tables) : m_tables(tables) {}

  // The rules of the module (a rule the module states wrongly is left out). Throws ModuleError.
  QList<SimuladoRuleText> rules();
  // The IDs of every question table a rule names. Throws ModuleError.
  study::QuestionPool pool(const study::SimuladoRule &rule);
  // The question with this key; none when the module no longer has it.
  std::optional<SimuladoQuestion> question(const study::QuestionKey &key);
  // The picture of a sign code (the FILE of the record with that CODIGO or CHAVE in a sign table), fitted
  // into `box`; null when the module has no such sign.
  QImage signImage(const QString &code, QSize box);
  // The name (NOME) of a sign code; empty when the module has no such sign.
  QString signName(const QString &code);
  // Every sign of the module as (its table, its code), in table order.
  std::vector<study::QuestionKey> signKeys();

 private:
  ModuleTable *table(const QString &name);
  const QHash<QString, int> &idsOf(const QString &tableName);
  // Stands the sign's table on its record; null when the module has no such sign.
  ModuleTable *signRecord(const QString &code);

  TVLTables &m_tables;
  QHash<QString, QHash<QString, int>> m_ids;        // record numbers by ID, per table
  QHash<QString, std::pair<QString, int>> m_signs;  // table and record by sign code (upper case)
  QHash<QString, QString> m_sourceNames;            // names of the FONTE keys (upper case)
  bool m_sourceNamesRead = false;
  std::vector<study::QuestionKey> m_signKeys;
  bool m_signsRead = false;
};

// The answer number (1..4) shown in a slot (0..3) of an attempt's question ("3,1,4,2": slot 0
// shows answer 3).
int answerInSlot(const study::AttemptQuestion &q, int slot);

// The alternative shown for answer number n (1..4): a blank fourth one means none of the others.
QString alternativeText(const SimuladoQuestion &q, int number);

}  // namespace vl
