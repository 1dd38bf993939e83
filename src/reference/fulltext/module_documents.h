#pragma once
// The searchable documents of a module, read through the components: the text and hot-image
// topics of "toc" (caption or title, and the visible text), the records of the tables shown by
// table topics (the topic's fields) and the terms of "Dicionário" (entry and definition). The
// builder indexes exactly these, and a module without a word index is scanned the same way.
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "reference/fulltext/word_index.h"

namespace vl {
class TOrvantoDB;
class TOrvantoTable;
}  // namespace vl

namespace vl::fulltext {

inline constexpr const char *kTocTable = "toc";
inline constexpr const char *kDictionaryTable = "Dicionário";  // UTF-8

// The visible text of a topic's rich text (cp1252 in, cp1252 out).
using RichTextReader = std::function<std::string(std::string_view rtf)>;

// Topic captions and titles by identifier, for the display text of topic links.
struct TopicNames {
  struct Names {
    std::string caption, title;  // cp1252
  };
  std::vector<Names> topics;
  std::map<std::string, std::uint32_t> byKey;  // upper-cased identifier, title and caption -> topic
  const Names *find(std::string_view identifier) const;
};

// Replaces the link markup of a topic text by what the viewer shows: a link's own caption, or
// the target topic's title (digit 1), caption (2) or caption in lower case (3); anchor marks and
// child list markers leave nothing.
std::string resolveLinkMarkup(std::string_view text, const TopicNames &names);

class ModuleDocuments {
 public:
  // Reads the topic list; throws the engine's errors.
  ModuleDocuments(TOrvantoDB &database, RichTextReader richText);
  ~ModuleDocuments();

  // Every document in order. Stops early (returning false) when `cancel` becomes true.
  bool collect(const std::function<void(DocumentText &&)> &sink, const std::atomic<bool> *cancel = nullptr);
  // The fields of one indexed document, as collect() gave them.
  DocumentText read(const DocumentTable &table, const IndexedDocument &document);

 private:
  struct Topic {
    std::uint32_t record;  // its caption and title are names_.topics[record - 1]
    std::string kind;      // TOPIC_TYPE
    std::string table, fields;
  };
  // The caption of a topic's document: its title, or its caption when it has none.
  const std::string &documentCaption(const Topic &topic) const;
  DocumentText topicDocument(std::uint32_t record);
  // A cursor on a table, opened at its first use and kept for the next documents.
  TOrvantoTable &tableCursor(const std::string &utf8Name);

  TOrvantoDB &database_;
  RichTextReader richText_;
  std::vector<Topic> topics_;
  TopicNames names_;
  std::map<std::string, std::vector<std::string>> tableFields_;  // cp1252 table -> UTF-8 columns
  std::map<std::string, std::unique_ptr<TOrvantoTable>> cursors_;
};

}  // namespace vl::fulltext
