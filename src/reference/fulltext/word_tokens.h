#pragma once
// Words of code page 1252 text and their folded form, the key of the word index.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace vl::fulltext {

// Folded words longer than this are cut to it (the index key's size); a prefix search still finds them.
inline constexpr std::size_t kMaxWordLength = 30;

// Letters and digits of code page 1252 (accented letters, ª and º included); everything else
// separates words.
bool isWordByte(unsigned char c);

// The engine's accent and case folding of index keys (accent-free partner, then upper case),
// cut to kMaxWordLength.
std::string foldWord(std::string_view cp1252);

// Common Portuguese words that are not indexed (folded form).
bool isStopWord(std::string_view folded);

struct WordToken {
  std::size_t begin = 0;  // byte range in the text
  std::size_t end = 0;
  std::string folded;
};

// Calls `sink` for every word of the text, in order.
void forEachWord(std::string_view cp1252, const std::function<void(const WordToken &)> &sink);

}  // namespace vl::fulltext
