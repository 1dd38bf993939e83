// make_word_index_seeds DIR: valid inputs of every kind for fuzz_word_index.
#include <cstdio>
#include <fstream>
#include <string>

#include "fuzz_input.h"

using namespace vl::fulltext;

static void save(const std::string &dir, const std::string &name, const std::string &bytes) {
  std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
}

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "uso: make_word_index_seeds PASTA\n");
    return 2;
  }
  const std::string dir = argv[1];
  const DocumentTable fixed = vlfuzz::fixedDocuments();
  save(dir, "documents", std::string(1, '\0') + encodeDocuments(fixed));
  const std::vector<std::vector<Posting>> lists = {
      {{0, {0}}},
      {{1, {0, 1}}, {2, {3, 40, 41}}, {63, {0, 10}}},
      {{4, {1, 2, 3, 4}}, {6, {100, 200}}, {7, {5}}, {8, {6}}, {9, {7}}, {10, {8}}},
  };
  int n = 0;
  for (const auto &list : lists) {
    const std::string blob = encodePostings(list, fixed);
    save(dir, "postings" + std::to_string(++n), std::string(1, '\1') + blob);
    const std::string documents = encodeDocuments(fixed);
    std::string both(1, '\2');
    both.push_back(char(documents.size() & 0xFF));
    both.push_back(char(documents.size() >> 8));
    save(dir, "both" + std::to_string(n), both + documents + blob);
  }
  return 0;
}
