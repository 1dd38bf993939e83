#include "study/pages/simulado_bank.h"

#include "controls/vl_metafile.h"
#include "shell/module_database.h"
#include "shell/sign_keys.h"
#include "shell/source_names.h"
#include "shell/vl_tables.h"

namespace vl {

namespace {

QString textOf(ModuleTable &t, const QString &field) {
  return t.hasField(field) ? t.asText(field).trimmed() : QString();
}

int integerOf(ModuleTable &t, const QString &field) {
  return t.hasField(field) && !t.isNull(field) ? t.asInteger(field) : 0;
}

// "Resolução CONTRAN nº 913/2022, art. 4º": the source by its name when the module names it.
QString basisText(ModuleTable &t, const QHash<QString, QString> &sourceNames) {
  QStringList parts;
  if (const QString fonte = textOf(t, QStringLiteral("FONTE")); !fonte.isEmpty())
    parts << sourceNames.value(fonte.toUpper(), fonte);
  const QString cap = textOf(t, QStringLiteral("CAP"));
  if (!cap.isEmpty() && !cap.front().isDigit()) parts << cap;  // "Anexo II", "art. 165-A"
  if (const int art = integerOf(t, QStringLiteral("ART")); art > 0) parts << QStringLiteral("art. %1").arg(art);
  if (const QString para = textOf(t, QStringLiteral("PARA")); !para.isEmpty())
    parts << (para == QStringLiteral("único") ? QStringLiteral("parágrafo único") : QStringLiteral("§ ") + para);
  return parts.join(QStringLiteral(", "));
}

}  // namespace

ModuleTable *SimuladoBank::table(const QString &name) {
  const int position = m_tables.indexOf(name);
  TVLTable *entry = position >= 0 ? m_tables.Item(position) : nullptr;
  return entry ? entry->openedTable() : nullptr;
}

QList<SimuladoRuleText> SimuladoBank::rules() {
  QList<SimuladoRuleText> out;
  ModuleTable *t = table(kSimuladoTable);
  if (!t) return out;
  for (t->first(); !t->eof(); t->next()) {
    SimuladoRuleText r;
    r.rule.name = textOf(*t, QStringLiteral("NOME")).toStdString();
    r.rule.questionCount = integerOf(*t, QStringLiteral("QUESTOES"));
    r.rule.passMark = integerOf(*t, QStringLiteral("APROVACAO"));
    r.rule.minutes = integerOf(*t, QStringLiteral("MINUTOS"));
    r.rule.doubleTimeAllowed =
        t->hasField(QStringLiteral("TEMPO_DOBRO")) && t->asBoolean(QStringLiteral("TEMPO_DOBRO"));
    std::string error;
    r.rule.quotas = study::parseQuotas(textOf(*t, QStringLiteral("COTAS")).toStdString(), error);
    r.note = textOf(*t, QStringLiteral("NOTA"));
    if (error.empty() && study::ruleProblem(r.rule).empty()) out.append(r);
  }
  return out;
}

const QHash<QString, int> &SimuladoBank::idsOf(const QString &tableName) {
  auto found = m_ids.find(tableName);
  if (found != m_ids.end()) return *found;
  QHash<QString, int> ids;
  if (ModuleTable *t = table(tableName); t && t->hasField(QStringLiteral("ID")))
    for (t->first(); !t->eof(); t->next()) ids.insert(t->asText(QStringLiteral("ID")), t->recNo());
  return *m_ids.insert(tableName, ids);
}

study::QuestionPool SimuladoBank::pool(const study::SimuladoRule &rule) {
  study::QuestionPool pool;
  for (const study::SimuladoQuota &quota : rule.quotas) {
    const QString name = QString::fromStdString(quota.table);
    if (m_tables.indexOf(name) < 0) continue;  // the draw names the missing table
    std::vector<std::string> &ids = pool[quota.table];
    for (const QString &id : idsOf(name).keys()) ids.push_back(id.toStdString());
  }
  return pool;
}

std::optional<SimuladoQuestion> SimuladoBank::question(const study::QuestionKey &key) {
  if (!m_sourceNamesRead) {
    m_sourceNamesRead = true;
    m_sourceNames = readSourceNames(m_tables);
  }
  const QString name = QString::fromStdString(key.table);
  const int record = idsOf(name).value(QString::fromStdString(key.id), 0);
  ModuleTable *t = record > 0 ? table(name) : nullptr;
  if (!t) return std::nullopt;
  t->setRecNo(record);
  SimuladoQuestion q;
  q.text = textOf(*t, QStringLiteral("QUESTION"));
  for (int n = 1; n <= 4; ++n) q.answers[std::size_t(n - 1)] = textOf(*t, QStringLiteral("RSP_%1").arg(n));
  q.jump = textOf(*t, QStringLiteral("Jump"));
  q.basis = basisText(*t, m_sourceNames);
  q.explanation = textOf(*t, QStringLiteral("EXPLICACAO"));
  q.sign = textOf(*t, QStringLiteral("PLACA"));
  return q;
}

namespace {

// The record's code as the module writes it: CODIGO, else CHAVE.
QString writtenCode(ModuleTable &table) {
  for (const QString &field : {QStringLiteral("CODIGO"), QStringLiteral("CHAVE")})
    if (table.hasField(field))
      if (const QString code = table.asText(field).trimmed(); !code.isEmpty()) return code;
  return {};
}

}  // namespace

ModuleTable *SimuladoBank::signRecord(const QString &code) {
  if (!m_signsRead) {
    m_signsRead = true;
    for (int i = 0; i < m_tables.Count(); ++i) {
      ModuleTable *t = m_tables.Item(i) ? m_tables.Item(i)->openedTable() : nullptr;
      if (!t || !isSignTable(*t)) continue;
      for (t->first(); !t->eof(); t->next()) {
        const QStringList keys = signKeysOfRecord(*t);
        bool added = false;
        for (const QString &key : keys) {
          if (m_signs.contains(key)) continue;
          m_signs.insert(key, {m_tables.Item(i)->name(), t->recNo()});
          added = true;
        }
        // a sign item is named by the record's CODIGO as written, else by its CHAVE
        if (added) m_signKeys.push_back({m_tables.Item(i)->name().toStdString(), writtenCode(*t).toStdString()});
      }
    }
  }
  const auto found = m_signs.constFind(code.trimmed().toUpper());
  ModuleTable *t = found == m_signs.constEnd() ? nullptr : table(found->first);
  if (t) t->setRecNo(found->second);
  return t;
}

QString SimuladoBank::signName(const QString &code) {
  ModuleTable *t = signRecord(code);
  return t ? textOf(*t, QStringLiteral("NOME")) : QString();
}

std::vector<study::QuestionKey> SimuladoBank::signKeys() {
  signRecord(QString());
  return m_signKeys;
}

QImage SimuladoBank::signImage(const QString &code, QSize box) {
  ModuleTable *t = signRecord(code);
  if (!t) return {};
  TVLMetaFile picture;
  picture.loadFromBytes(t->asBytes(kSignPictureField));
  if (picture.empty()) return {};
  const QSize size = QSize(picture.NaturalWidth(), picture.NaturalHeight()).scaled(box, Qt::KeepAspectRatio);
  return picture.image(size);
}

int answerInSlot(const study::AttemptQuestion &q, int slot) {
  const QStringList order = QString::fromStdString(q.shownOrder).split(QLatin1Char(','));
  return slot >= 0 && slot < order.size() ? order[slot].toInt() : slot + 1;
}

QString alternativeText(const SimuladoQuestion &q, int number) {
  const QString &text = q.answers[std::size_t(std::clamp(number, 1, 4) - 1)];
  if (number == 4 && text.isEmpty()) return QStringLiteral("Nenhuma das respostas anteriores é correta.");
  return text;
}

}  // namespace vl
