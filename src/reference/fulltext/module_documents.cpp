#include "reference/fulltext/module_documents.h"

#include <algorithm>
#include <memory>

#include "data/field.h"
#include "data/orvanto_db.h"
#include "data/orvanto_table.h"
#include "engine/cp1252.h"

namespace vl::fulltext {

namespace {

std::string trim(std::string_view s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string_view::npos) return {};
  const auto e = s.find_last_not_of(" \t\r\n");
  return std::string(s.substr(b, e - b + 1));
}

std::unique_ptr<TOrvantoTable> openTable(TOrvantoDB &database, const std::string &utf8Name) {
  auto table = std::make_unique<TOrvantoTable>();
  table->setOrvantoDatabase(&database);
  table->setTableName(utf8Name);
  table->open();
  return table;
}

std::string text(TOrvantoTable &table, const char *column) {
  const Field *field = table.findField(column);
  return field && !field->isNull() ? field->asBytes() : std::string();
}

constexpr char kLinkOpen1 = '~';
constexpr char kLinkOpen2 = '\xAB';  // «
constexpr char kLinkClose = '\xBB';  // »

}  // namespace

const TopicNames::Names *TopicNames::find(std::string_view identifier) const {
  const auto it = byKey.find(cp1252Upper(trim(identifier)));
  return it == byKey.end() ? nullptr : &topics[it->second];
}

std::string resolveLinkMarkup(std::string_view text, const TopicNames &names) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == kLinkOpen1 && i + 1 < text.size() && text[i + 1] == '^' && i + 2 < text.size() &&
        text[i + 2] >= '0' && text[i + 2] <= '9') {
      i += 3;
      continue;
    }
    if (text[i] == kLinkOpen1 && i + 1 < text.size() && text[i + 1] == kLinkOpen2) {
      const std::size_t close = text.find(kLinkClose, i + 2);
      if (close != std::string_view::npos && close - i + 1 >= 6 && text[i + 2] >= '0' && text[i + 2] <= '9') {
        const char digit = text[i + 2];
        const std::string_view body = text.substr(i + 3, close - i - 3);
        const std::size_t tilde = body.find('~');
        if (tilde != std::string_view::npos) {
          out += body.substr(tilde + 1);
        } else if (digit >= '1' && digit <= '3') {
          const std::string_view target = body.substr(0, body.find('#'));
          if (const TopicNames::Names *n = names.find(target))
            out += digit == '1'   ? (n->title.empty() ? n->caption : n->title)
                   : digit == '3' ? cp1252Lower(n->caption)
                                  : n->caption;
        }
        i = close + 1;
        continue;
      }
    }
    out.push_back(text[i++]);
  }
  return out;
}

ModuleDocuments::ModuleDocuments(TOrvantoDB &database, RichTextReader richText)
    : database_(database), richText_(std::move(richText)) {
  auto toc = openTable(database_, kTocTable);
  std::uint32_t record = 0;
  for (toc->first(); !toc->eof(); toc->next()) {
    Topic t;
    t.record = ++record;
    t.kind = cp1252Upper(trim(text(*toc, "TOPIC_TYPE")));
    const std::string caption = trim(text(*toc, "CAPTION"));
    const std::string title = trim(text(*toc, "TITLE"));
    t.table = trim(text(*toc, "TABLE"));
    t.fields = text(*toc, "FIELDS");
    const auto number = static_cast<std::uint32_t>(names_.topics.size());
    names_.topics.push_back({caption, title});
    for (const std::string &key : {trim(text(*toc, "TOPIC_ID")), title, caption})
      if (!key.empty()) names_.byKey.try_emplace(cp1252Upper(key), number);
    topics_.push_back(std::move(t));
  }
  for (const Topic &t : topics_) {
    if (t.kind != "T" || t.table.empty() || tableFields_.count(t.table)) continue;
    std::vector<std::string> columns;
    std::string_view list = t.fields;
    while (!list.empty()) {
      const std::size_t comma = list.find_first_of(",;");
      const std::string name = trim(list.substr(0, comma));
      if (!name.empty()) columns.push_back(cp1252ToUtf8(name));
      list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    }
    tableFields_.emplace(t.table, std::move(columns));
  }
}

ModuleDocuments::~ModuleDocuments() = default;

const std::string &ModuleDocuments::documentCaption(const Topic &topic) const {
  const TopicNames::Names &names = names_.topics.at(topic.record - 1);
  return names.title.empty() ? names.caption : names.title;
}

TOrvantoTable &ModuleDocuments::tableCursor(const std::string &utf8Name) {
  std::unique_ptr<TOrvantoTable> &table = cursors_[utf8Name];
  if (!table) table = openTable(database_, utf8Name);
  return *table;
}

DocumentText ModuleDocuments::topicDocument(std::uint32_t record) {
  TOrvantoTable *toc = &tableCursor(kTocTable);
  toc->setRecNo(record);
  const Topic &t = topics_.at(record - 1);
  DocumentText doc;
  doc.kind = DocumentKind::Topic;
  doc.table = kTocTable;
  doc.record = record;
  doc.fields = {documentCaption(t), resolveLinkMarkup(richText_(text(*toc, "FILE")), names_)};
  return doc;
}

bool ModuleDocuments::collect(const std::function<void(DocumentText &&)> &sink, const std::atomic<bool> *cancel) {
  const auto cancelled = [cancel] { return cancel && cancel->load(); };
  {
    auto toc = openTable(database_, kTocTable);
    std::uint32_t record = 0;
    for (toc->first(); !toc->eof(); toc->next()) {
      if (cancelled()) return false;
      const Topic &t = topics_.at(record++);
      if ((t.kind.empty() || t.kind == "H") && toc->findField("FILE") && !toc->fieldByName("FILE").isNull()) {
        DocumentText doc;
        doc.kind = DocumentKind::Topic;
        doc.table = kTocTable;
        doc.record = t.record;
        doc.fields = {documentCaption(t), resolveLinkMarkup(richText_(toc->fieldByName("FILE").asBytes()), names_)};
        sink(std::move(doc));
      }
    }
  }
  const auto &names = database_.tableNames();
  for (const auto &[table, columns] : tableFields_) {
    const std::string utf8 = cp1252ToUtf8(table);
    if (std::find(names.begin(), names.end(), utf8) == names.end()) continue;
    auto cursor = openTable(database_, utf8);
    std::vector<Field *> fields;
    for (const std::string &c : columns)
      if (Field *f = cursor->findField(c);
          f && (f->dataType() == FieldType::String || f->dataType() == FieldType::Memo))
        fields.push_back(f);
    if (fields.empty()) continue;
    std::uint32_t record = 0;
    for (cursor->first(); !cursor->eof(); cursor->next()) {
      if (cancelled()) return false;
      DocumentText doc;
      doc.kind = DocumentKind::Record;
      doc.table = table;
      doc.record = ++record;
      for (Field *f : fields) doc.fields.push_back(f->isNull() ? std::string() : f->asBytes());
      sink(std::move(doc));
    }
  }
  if (std::find(names.begin(), names.end(), std::string(kDictionaryTable)) != names.end()) {
    auto dictionary = openTable(database_, kDictionaryTable);
    std::uint32_t record = 0;
    for (dictionary->first(); !dictionary->eof(); dictionary->next()) {
      if (cancelled()) return false;
      DocumentText doc;
      doc.kind = DocumentKind::Term;
      doc.table = utf8ToCp1252(kDictionaryTable);
      doc.record = ++record;
      std::string definition = text(*dictionary, "Definição");
      std::replace(definition.begin(), definition.end(), '|', ' ');
      doc.fields = {text(*dictionary, "Entrada"), definition};
      sink(std::move(doc));
    }
  }
  return true;
}

DocumentText ModuleDocuments::read(const DocumentTable &table, const IndexedDocument &document) {
  const std::string &name = table.tables.at(document.table);
  if (document.kind == DocumentKind::Topic) return topicDocument(document.record);
  DocumentText doc;
  doc.kind = document.kind;
  doc.table = name;
  doc.record = document.record;
  TOrvantoTable *cursor = &tableCursor(cp1252ToUtf8(name));
  cursor->setRecNo(document.record);
  if (document.kind == DocumentKind::Term) {
    std::string definition = text(*cursor, "Definição");
    std::replace(definition.begin(), definition.end(), '|', ' ');
    doc.fields = {text(*cursor, "Entrada"), definition};
    return doc;
  }
  const auto columns = tableFields_.find(name);
  if (columns == tableFields_.end()) return doc;
  for (const std::string &c : columns->second)
    if (Field *f = cursor->findField(c); f && (f->dataType() == FieldType::String || f->dataType() == FieldType::Memo))
      doc.fields.push_back(f->isNull() ? std::string() : f->asBytes());
  return doc;
}

}  // namespace vl::fulltext
