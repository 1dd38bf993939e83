#include "reference/fulltext/word_tokens.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "engine/cp1252.h"
#include "engine/key_image.h"

namespace vl::fulltext {

bool isWordByte(unsigned char c) {
  if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
  switch (c) {
    case 0x8A:
    case 0x8C:
    case 0x8E:
    case 0x9A:
    case 0x9C:
    case 0x9E:
    case 0x9F:  // Š Œ Ž š œ ž Ÿ
    case 0xAA:
    case 0xBA:  // ª º
      return true;
    default: return c >= 0xC0 && c != 0xD7 && c != 0xF7;
  }
}

std::string foldWord(std::string_view cp1252) {
  std::string out(cp1252.substr(0, kMaxWordLength));
  for (char &c : out) c = static_cast<char>(cp1252Upper(foldAccent(static_cast<unsigned char>(c))));
  return out;
}

namespace {

// Articles, prepositions and their contractions, pronouns, conjunctions and the commonest
// forms of "ser", "estar", "ter" and "haver", folded.
constexpr std::string_view kStopWords[] = {
    "A",     "AO",    "AOS",   "AQUELA", "AQUELAS", "AQUELE", "AQUELES", "AQUILO", "AS",    "ATE",  "COM",   "COMO",
    "DA",    "DAS",   "DE",    "DELA",   "DELAS",   "DELE",   "DELES",   "DEPOIS", "DO",    "DOS",  "E",     "ELA",
    "ELAS",  "ELE",   "ELES",  "EM",     "ENTRE",   "ERA",    "ERAM",    "ESSA",   "ESSAS", "ESSE", "ESSES", "ESTA",
    "ESTAO", "ESTAS", "ESTE",  "ESTES",  "EU",      "FOI",    "FORAM",   "HA",     "ISSO",  "ISTO", "JA",    "LHE",
    "LHES",  "MAIS",  "MAS",   "ME",     "MESMO",   "MEU",    "MINHA",   "MUITO",  "NA",    "NAO",  "NAS",   "NEM",
    "NO",    "NOS",   "NOSSA", "NOSSO",  "NUM",     "NUMA",   "O",       "OS",     "OU",    "PARA", "PELA",  "PELAS",
    "PELO",  "PELOS", "POR",   "QUAL",   "QUANDO",  "QUE",    "QUEM",    "SAO",    "SE",    "SEJA", "SEM",   "SER",
    "SEU",   "SEUS",  "SO",    "SUA",    "SUAS",    "TAMBEM", "TE",      "TEM",    "TEMOS", "TER",  "TEU",   "TUA",
    "TU",    "UM",    "UMA",   "UMAS",   "UNS",     "VOCE",   "VOCES",   "VOS",    "LA",    "LO",   "LOS",   "NELA",
    "NELAS", "NELE",  "NELES", "ONDE",   "PERANTE", "SOB",    "SOBRE",   "TINHA",  "DESTA", "DESTE"};

struct StopSet {
  std::array<std::string, std::size(kStopWords)> words;
  StopSet() {
    for (std::size_t i = 0; i < std::size(kStopWords); ++i) words[i] = foldWord(kStopWords[i]);
    std::sort(words.begin(), words.end());
  }
};

}  // namespace

bool isStopWord(std::string_view folded) {
  static const StopSet set;
  return std::binary_search(set.words.begin(), set.words.end(), folded);
}

void forEachWord(std::string_view text, const std::function<void(const WordToken &)> &sink) {
  WordToken token;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && !isWordByte(static_cast<unsigned char>(text[i]))) ++i;
    if (i >= text.size()) break;
    const std::size_t begin = i;
    while (i < text.size() && isWordByte(static_cast<unsigned char>(text[i]))) ++i;
    token.begin = begin;
    token.end = i;
    token.folded = foldWord(text.substr(begin, i - begin));
    sink(token);
  }
}

}  // namespace vl::fulltext
