#include "support/word_chain.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace vl::bench {

namespace {

std::vector<std::string> wordsOf(const QString &text) {
  std::vector<std::string> words;
  QString word;
  // A digit followed by letters is the inside of link markup (~«2VELO0001»), not a word.
  const auto flush = [&] {
    const bool markup = !word.isEmpty() && word.front().isDigit() &&
                        std::any_of(word.begin(), word.end(), [](QChar c) { return c.isLetter(); });
    if (!word.isEmpty() && !markup) words.push_back(word.toStdString());
    word.clear();
  };
  for (const QChar c : text) {
    if (c.isLetterOrNumber()) {
      word += c;
    } else {
      flush();
      if (c == u',' || c == u'.') words.emplace_back(1, char(c.unicode()));
    }
  }
  flush();
  return words;
}

bool isStop(const std::string &word) { return word == "," || word == "."; }

}  // namespace

std::vector<WordChain> learnWordChains(const QString &folder) {
  std::vector<WordChain> chains;
  const QDir dir(folder);
  for (const QString &name : dir.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name)) {
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::ReadOnly)) continue;
    WordChain chain;
    chain.words = wordsOf(QString::fromUtf8(file.readAll()));
    for (std::size_t i = 0; i + 1 < chain.words.size(); ++i) chain.next[chain.words[i]].push_back(chain.words[i + 1]);
    if (chain.words.size() > 50) chains.push_back(std::move(chain));
  }
  return chains;
}

std::string chainText(const WordChain &chain, std::mt19937 &random, std::size_t bytes) {
  std::string out;
  std::string word = chain.words[random() % chain.words.size()];
  while (out.size() < bytes) {
    if (isStop(word)) {
      out += word;
      if (word == "." && random() % 5 == 0) out += "\n";
    } else {
      if (!out.empty() && out.back() != '\n') out += ' ';
      out += word;
    }
    const auto it = chain.next.find(word);
    word = it != chain.next.end() && random() % 50 ? it->second[random() % it->second.size()]
                                                   : chain.words[random() % chain.words.size()];
  }
  return out;
}

std::string chainWords(const WordChain &chain, std::mt19937 &random, int count) {
  std::string out;
  std::size_t at = random() % chain.words.size();
  for (int n = 0; n < count; ++at) {
    const std::string &word = chain.words[at % chain.words.size()];
    if (isStop(word)) continue;
    if (!out.empty()) out += ' ';
    out += word;
    ++n;
  }
  return out;
}

}  // namespace vl::bench
