/*
 * Checks a module's content sources for consistency and stops with a BuildError at the first
 * problem found. checkTopicTables checks each topic against its table's columns and indexes,
 * according to the topic's kind. checkContent needs the built ModuleModel and the spot codes
 * gathered while hot pictures were converted. It runs LinkChecker over every topic text, then
 * checks exam questions' answers, jump targets and sources, and finally the sound table through
 * checkSounds. LinkChecker reads each table topic's jump-column values only once and keeps them
 * for later lookups.
 */
#include "content_checks.h"

#include "common/external_address.h"

#include "event_names.h"
#include "link_scan.h"
#include "question_signs.h"
#include "simulado_rules.h"
#include "topic_index.h"

#include <QSet>

namespace vl::build {

int findTopic(const QList<TopicSource> &topics, const QString &identifier) {
  // A TopicIndex is built over all topics on every call; callers treat a negative result as not
  // found.
  return TopicIndex(topics).find(identifier);
}

static const TableSource &requireTable(const ContentSources &s, const QString &name, const SourcePlace &place) {
  const TableSource *t = s.table(name);
  if (!t) throw BuildError(place, QStringLiteral("tabela desconhecida '%1'").arg(name));
  return *t;
}

static void requireColumns(const TableSource &t, const QStringList &columns, const SourcePlace &place,
                           const QString &purpose) {
  // The first missing column raises an error that names the table, the column and why it is
  // needed.
  for (const QString &c : columns)
    if (t.columnIndex(c) < 0)
      throw BuildError(place, QStringLiteral("a tabela '%1' precisa da coluna '%2' (%3)").arg(t.name, c, purpose));
}

void checkTopicTables(const ContentSources &s) {
  for (const TopicSource &t : s.topics) {
    switch (t.kind) {
      case TopicKind::Table: {
        const TableSource &table = requireTable(s, t.table, t.tablePlace);
        // Blank entries such as in "A,,B" skip the column check but still count toward the
        // four-column limit.
        const QStringList fields = t.fields.split(QLatin1Char(','));
        if (fields.size() > 4) throw BuildError(t.fieldsPlace, QStringLiteral("'fields' aceita no máximo 4 colunas"));
        for (const QString &f : fields)
          if (!f.trimmed().isEmpty() && table.columnIndex(f.trimmed()) < 0)
            throw BuildError(t.fieldsPlace,
                             QStringLiteral("a tabela '%1' não tem a coluna '%2'").arg(table.name, f.trimmed()));
        if (!t.orders.trimmed().isEmpty()) {
          const QStringList orders = t.orders.split(QLatin1Char(','));
          // Each listed name must be the table's index at the same position, counting from 1. With
          // indexes [CODE, NAME], "CODE,NAME" passes, while "NAME" alone fails because NAME is
          // index 2 but listed first. If two indexes share a name, the later one's number is used.
          for (int k = 0; k < orders.size(); ++k) {
            const QString name = orders[k].trimmed();
            int number = -1;
            for (int i = 0; i < table.indexes.size(); ++i)
              if (table.indexes[i].name.compare(name, Qt::CaseInsensitive) == 0) number = i + 1;
            if (number < 0)
              throw BuildError(t.ordersPlace,
                               QStringLiteral("a tabela '%1' não tem o índice '%2'").arg(table.name, name));
            if (number != k + 1)
              throw BuildError(t.ordersPlace, QStringLiteral("'orders' deve listar os índices na ordem em que a "
                                                             "tabela os declara: '%1' é o índice %2, não o %3")
                                                  .arg(name)
                                                  .arg(number)
                                                  .arg(k + 1));
          }
        }
        if (!t.jump.isEmpty() && table.columnIndex(t.jump) < 0)
          throw BuildError(t.jumpPlace, QStringLiteral("a tabela '%1' não tem a coluna '%2'").arg(table.name, t.jump));
        // set_order is 0 for none, or an index number from 1 to the number of indexes.
        if (t.setOrder < 0 || t.setOrder > table.indexes.size())
          throw BuildError(t.setOrderPlace, QStringLiteral("set_order %1: a tabela '%2' tem %3 índices")
                                                .arg(t.setOrder)
                                                .arg(table.name)
                                                .arg(table.indexes.size()));
        // Sign sets (set_order) and games show the picture, so both need the FILE and TYPE
        // columns.
        if (t.setOrder > 0 || t.gameLevel > 0)
          requireColumns(table, {QStringLiteral("FILE"), QStringLiteral("TYPE")}, t.tablePlace,
                         QStringLiteral("conjunto de sinais e jogos mostram a figura"));
        if (t.gameLevel > 0)
          requireColumns(table, {QStringLiteral("NOME")}, t.gameLevelPlace, QStringLiteral("os jogos mostram o nome"));
        break;
      }
      case TopicKind::Exam: {
        const TableSource &table = requireTable(s, t.table, t.tablePlace);
        // The simulado table follows its own rules instead of the question column list.
        if (table.name.compare(simuladoTableName, Qt::CaseInsensitive) == 0) {
          checkSimuladoRules(s, table, t.tablePlace);
          break;
        }
        requireColumns(table,
                       {QStringLiteral("QUESTION"), QStringLiteral("RSP_1"), QStringLiteral("RSP_2"),
                        QStringLiteral("RSP_3"), QStringLiteral("RSP_4"), QStringLiteral("Jump"),
                        QStringLiteral("FONTE"), QStringLiteral("CAP"), QStringLiteral("ART"), QStringLiteral("PARA")},
                       t.tablePlace, QStringLiteral("tabela de prova"));
        // An exam's topic number must be 1 or more.
        if (t.topicNumber() < 1)
          throw BuildError(t.idPlace, QStringLiteral("o identificador de uma prova deve terminar no número do "
                                                     "placar (caracteres 5 a 24), por exemplo PROV0001"));
        break;
      }
      case TopicKind::Hot: {
        requireColumns(requireTable(s, t.table, t.tablePlace), {QStringLiteral("Nome"), QStringLiteral("FILE")},
                       t.tablePlace, QStringLiteral("tabela de exemplos"));
        requireColumns(requireTable(s, t.aux, t.auxPlace),
                       {QStringLiteral("LEVEL"), QStringLiteral("CAPTION"), QStringLiteral("CODIGO")}, t.auxPlace,
                       QStringLiteral("tabela da legenda"));
        break;
      }
      case TopicKind::Game:
        // Only topic numbers 1 to 4 name a game.
        if (t.topicNumber() < 1 || t.topicNumber() > 4)
          throw BuildError(t.idPlace, QStringLiteral("o identificador de um jogo deve terminar em 0001 a 0004 "
                                                     "(memória, nomes, placas, placas faladas)"));
        break;
      // Headings and plain texts have no table to check.
      case TopicKind::Heading:
      case TopicKind::Text: break;
    }
  }
}

namespace {

// Text values of one column of a built table.
QStringList columnTexts(const TableModel &t, const QString &column) {
  QStringList values;
  const int c = t.columnIndex(column);
  // A missing column gives an empty list, and only cells holding text are collected; numbers and
  // empty cells are skipped.
  if (c < 0) return values;
  for (const auto &row : t.rows)
    if (const QString *s = std::get_if<QString>(&row[c])) values.append(*s);
  return values;
}

class LinkChecker {
 public:
  LinkChecker(const ContentSources &s, const ModuleModel &m, const QMap<QString, QStringList> &spots)
      : s_(s), m_(m), spots_(spots), topics_(s.topics) {}

  // A target of the form TOPIC or TOPIC#anchor, as used by the exam's legal-basis links.
  void checkTarget(const QString &identifier, const QString &anchor, const SourcePlace &place) const {
    // With an anchor, a table topic is matched against its jump-column values, ignoring case. Any
    // other topic needs the anchor as a whole word in its rendered text, and a topic with no text
    // always fails.
    const int target = topics_.find(identifier);
    if (target < 0) throw BuildError(place, QStringLiteral("link para um tópico desconhecido '%1'").arg(identifier));
    if (anchor.isEmpty()) return;
    const TopicSource &t = s_.topics[target];
    if (t.kind == TopicKind::Table) {
      // The message says "JUMP" when the topic has no jump column.
      if (t.jump.isEmpty() || !jumpKeys(target).contains(anchor.toCaseFolded()))
        throw BuildError(place, QStringLiteral("a tabela do tópico '%1' não tem registro com %2 = '%3'")
                                    .arg(t.id, t.jump.isEmpty() ? QStringLiteral("JUMP") : t.jump, anchor));
      return;
    }
    const auto text = s_.texts.find(target);
    if (text == s_.texts.end() || !containsWholeWord(text->second.rendered.plainText, anchor))
      throw BuildError(place, QStringLiteral("a palavra '%1' não aparece no texto do tópico '%2'").arg(anchor, t.id));
  }

  void checkText(int topicIndex, const TopicText &text) const {
    const TopicSource &topic = s_.topics[topicIndex];
    const LinkScan scan = scanLinks(text.source);
    // Offsets into the source are turned into file:line places within the topic's text file.
    auto placeOf = [&](qsizetype offset) { return SourcePlace{text.path, lineOfOffset(text.source, offset)}; };
    // Only the first malformed link is reported.
    if (!scan.malformed.isEmpty())
      throw BuildError(placeOf(scan.malformed.first().offset), scan.malformed.first().reason);
    // Only a second '~^' is reported. Then every '~^' must be followed, two characters later, by a
    // digit.
    if (scan.childLists.size() > 1)
      throw BuildError(placeOf(scan.childLists[1]), QStringLiteral("só o primeiro '~^' de um texto é expandido"));
    for (qsizetype c : scan.childLists)
      if (c + 2 >= text.source.size() || !text.source[c + 2].isDigit())
        throw BuildError(placeOf(c), QStringLiteral("'~^' deve ser seguido do dígito do tipo de link"));

    // Anchor marks are gathered before any link is checked, so a link may point to a mark further
    // down the text.
    QStringList anchors;
    for (const MarkupLink &l : scan.links)
      if (l.digit == QLatin1Char('6')) anchors.append(l.identifier);
    for (const MarkupLink &l : scan.links) {
      const SourcePlace place = placeOf(l.offset);
      switch (l.digit.unicode()) {
        case '0':
          // the program opens only these; anything else would be refused when clicked
          if ((!l.identifier.contains(QLatin1String("://")) && !l.identifier.startsWith(QLatin1String("mailto:"))) ||
              !openableAddress(l.identifier).isValid())
            throw BuildError(
                place,
                QStringLiteral("endereço externo inválido '%1' (só http://, https:// ou mailto:)").arg(l.identifier));
          break;
        case '5': {
          // Caption links work only in hot-picture topics. The code, trimmed and upper-cased, must
          // be among the spot codes collected for that topic's table.
          if (topic.kind != TopicKind::Hot)
            throw BuildError(place, QStringLiteral("links de legenda (5) só funcionam em tópicos de imagem"));
          const QStringList codes = spots_.value(topic.table.toUpper());
          if (!codes.contains(l.identifier.trimmed().toUpper()))
            throw BuildError(place,
                             QStringLiteral("nenhuma figura de '%1' tem a área '%2'").arg(topic.table, l.identifier));
          break;
        }
        case '6':
          if (l.identifier.trimmed().isEmpty()) throw BuildError(place, QStringLiteral("marca de âncora sem nome"));
          break;
        // Type 7 is always an error.
        case '7': throw BuildError(place, QStringLiteral("links de comando (7) não executam nada neste programa"));
        default:
          // For the remaining digits, an empty identifier means a jump to a ~«6» mark in this same
          // text; otherwise the target topic and its anchor are checked.
          if (l.identifier.trimmed().isEmpty()) {
            if (l.anchor.isEmpty()) throw BuildError(place, QStringLiteral("link sem tópico e sem âncora"));
            if (!anchors.contains(l.anchor))
              throw BuildError(place, QStringLiteral("âncora '%1' não marcada neste texto (use ~«6%1»)").arg(l.anchor));
          } else {
            checkTarget(l.identifier, l.anchor, place);
          }
          if (l.digit == QLatin1Char('4') && l.caption.trimmed().isEmpty())
            throw BuildError(place, QStringLiteral("link do tipo 4 precisa de uma legenda depois de '~'"));
      }
    }
    // A section search word must appear as a whole word in the rendered text.
    if (!topic.sectionSearch.isEmpty() && !containsWholeWord(text.rendered.plainText, topic.sectionSearch))
      throw BuildError(topic.sectionPlace,
                       QStringLiteral("a marca de seção '%1' não aparece no texto").arg(topic.sectionSearch));
  }

 private:
  // The values of a table topic's jump column, case-folded, read once per topic.
  const QSet<QString> &jumpKeys(int topicIndex) const {
    // Results are cached by topic index; the cache is mutable so the checks can stay const. If no
    // built table is found, the key set is empty and every anchor into that topic fails.
    auto it = jumpKeys_.find(topicIndex);
    if (it == jumpKeys_.end()) {
      const TopicSource &t = s_.topics[topicIndex];
      const TableModel *table = m_.table(t.table);
      QSet<QString> keys;
      for (const QString &key : table ? columnTexts(*table, t.jump) : QStringList()) keys.insert(key.toCaseFolded());
      it = jumpKeys_.insert(topicIndex, keys);
    }
    return *it;
  }

  const ContentSources &s_;
  const ModuleModel &m_;
  const QMap<QString, QStringList> &spots_;
  const TopicIndex topics_;
  mutable QHash<int, QSet<QString>> jumpKeys_;
};

void checkSounds(const ContentSources &s) {
  const TableSource *sons = s.table(soundTableName);
  if (!sons)
    throw BuildError({QStringLiteral("tables"), 0}, QStringLiteral("falta a tabela de sons '%1'").arg(soundTableName));
  requireColumns(*sons,
                 {QStringLiteral("ACTION"), QStringLiteral("TOPIC"), QStringLiteral("IMAGE"), QStringLiteral("DESCRIP"),
                  QStringLiteral("FILE")},
                 sons->namePlace, QStringLiteral("tabela de sons"));
  bool hasIndex = false;
  // The index named ACTION is matched ignoring case.
  for (const IndexLayout &i : sons->indexes)
    hasIndex |= i.name.compare(QLatin1String("ACTION"), Qt::CaseInsensitive) == 0;
  if (!hasIndex) throw BuildError(sons->namePlace, QStringLiteral("a tabela de sons precisa do índice 'ACTION'"));
  const int action = sons->columnIndex(QStringLiteral("ACTION"));
  const int file = sons->columnIndex(QStringLiteral("FILE"));
  // Every program event needs a record whose ACTION equals it, ignoring case. When several records
  // match, the last one is the one whose FILE is checked.
  for (const QString &event : programEventNames()) {
    const RecordSource *found = nullptr;
    for (const RecordSource &r : sons->records)
      if (const FieldSource *f = r.field(action); f && f->value.compare(event, Qt::CaseInsensitive) == 0) found = &r;
    if (!found) throw BuildError(sons->namePlace, QStringLiteral("falta o som do evento '%1'").arg(event));
    if (!found->field(file))
      throw BuildError(found->place, QStringLiteral("o evento '%1' não tem som (FILE)").arg(event));
  }
}

}  // namespace

void checkContent(const ContentSources &s, const ModuleModel &m, const QMap<QString, QStringList> &spotCodes) {
  // Every topic text is checked for links before any exam data.
  const LinkChecker links(s, m, spotCodes);
  for (const auto &[index, text] : s.texts) links.checkText(index, text);

  const TableModel *references = m.table(referenceTableName);
  // Without a built reference table the list of sources is empty, so any question that has a FONTE
  // fails.
  const QStringList sources = references ? columnTexts(*references, QStringLiteral("Fonte")) : QStringList();
  const QSet<QString> signCodes = signTableCodes(s);
  for (const TopicSource &t : s.topics) {
    // Only exam topics other than the simulado are checked here.
    if (t.kind != TopicKind::Exam || t.table.compare(simuladoTableName, Qt::CaseInsensitive) == 0) continue;
    // The exam's table is looked up without a null test; checkTopicTables rejects unknown tables,
    // so it must run before this.
    const TableSource &table = *s.table(t.table);
    checkQuestionSigns(table, signCodes);
    const int jump = table.columnIndex(QStringLiteral("Jump"));
    const int fonte = table.columnIndex(QStringLiteral("FONTE"));
    const int answer = table.columnIndex(QStringLiteral("RSP_1"));
    for (const RecordSource &r : table.records) {
      if (!r.field(answer)) throw BuildError(r.place, QStringLiteral("questão sem a resposta certa (RSP_1)"));
      if (const FieldSource *f = r.field(jump)) {
        // A Jump value is split at its first '#': "LEI0001#art5" gives topic "LEI0001" and anchor
        // "art5". With no '#', the anchor is empty.
        const qsizetype hash = f->value.indexOf(QLatin1Char('#'));
        links.checkTarget(hash < 0 ? f->value : f->value.left(hash), hash < 0 ? QString() : f->value.mid(hash + 1),
                          f->place);
      }
      // FONTE must match a Fonte value of the built reference table exactly, including case.
      if (const FieldSource *f = r.field(fonte); f && !sources.contains(f->value))
        throw BuildError(f->place, QStringLiteral("fonte '%1' não está em '%2'").arg(f->value, referenceTableName));
    }
  }
  // Sounds are checked last, after all text and exam checks have passed.
  checkSounds(s);
}

}  // namespace vl::build
