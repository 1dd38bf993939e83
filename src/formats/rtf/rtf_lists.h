#pragma once
// List numbering: the list table (\listtable, \listoverridetable, \ls, \ilvl) and the older
// paragraph numbering (\pn), turned into the marker text of each list paragraph.
#include "formats/rtf/rtf_state.h"
#include "formats/rtf/rtf_symbol_fonts.h"

#include <QString>

#include <array>
#include <map>
#include <vector>

namespace vl::rtf {

constexpr int kListLevels = 9;

struct ListLevel {
  int format = 0;  // \levelnfc: 0 decimal, 1/2 upper/lower roman, 3/4 upper/lower letter, 23 bullet, 255 none
  int start = 1;   // \levelstartat
  int follow = 0;  // \levelfollow: 0 tab, 1 space, 2 nothing
  QString text;    // \leveltext: length, then characters; codes 0..8 stand for level numbers
  SymbolFont font = SymbolFont::None;
};

class ListNumbering {
 public:
  // Reading the tables.
  void beginList();
  void beginLevel();
  void setListId(int id);
  ListLevel *currentLevel();
  void beginOverride();
  void setOverrideListId(int id);
  void setOverrideNumber(int ls);

  // The marker of the next paragraph of list override `ls` at `level` (advances the numbering);
  // empty when the list is unknown or the level shows none.
  QString marker(int ls, int level);
  // The marker of a paragraph numbered by \pn; `font` is the \pnf font.
  QString oldMarker(const OldNumbering &numbering, SymbolFont font);
  // A paragraph without \pn ends the run of old numbering.
  void endOldNumbering() { oldRunning_ = false; }

 private:
  struct List {
    std::vector<ListLevel> levels;
    std::array<int, kListLevels> counters{};
    std::array<bool, kListLevels> started{};
  };
  std::map<int, List> lists_;     // by \listid
  std::map<int, int> overrides_;  // \ls -> \listid
  int readingList_ = -1;
  List pending_;
  int overrideList_ = 0, overrideNumber_ = 0;
  bool readingOverride_ = false;
  std::array<int, 10> oldCounters_{};
  std::array<bool, 10> oldStarted_{};
  bool oldRunning_ = false;

  void commitList();
  void commitOverride();
};

// A number written in a list format (decimal, letters, roman numerals).
QString formatListNumber(int value, int format);

}  // namespace vl::rtf
