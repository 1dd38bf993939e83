#pragma once
// Table rows as RTF describes them (\trowd ... \cellx): cell edges, merges, borders, shading.
#include <array>
#include <vector>

namespace vl::rtf {

// Deepest table nesting the reader builds; deeper cells join the deepest table.
constexpr int kMaxTableDepth = 8;

enum class BorderLine { None, Solid, Dotted, Dashed, Double };

struct BorderSide {
  BorderLine line = BorderLine::None;
  int widthTwips = 0;  // 0 with a line: the thinnest visible line
  int colour = 0;      // colour table index, 0: automatic
  bool operator==(const BorderSide &) const = default;
};

enum class CellMerge { None, First, Continued };

struct CellDefinition {
  enum Side { Top, Left, Bottom, Right };
  int rightTwips = 0;  // \cellx: right edge from the row's left edge of the page
  CellMerge horizontal = CellMerge::None;
  CellMerge vertical = CellMerge::None;
  std::array<BorderSide, 4> borders{};
  int background = 0;  // \clcbpat
  bool operator==(const CellDefinition &) const = default;
};

struct RowDefinition {
  int leftTwips = 0;  // \trleft
  int gapTwips = 0;   // \trgaph: half the space between cells
  std::vector<CellDefinition> cells;
  bool operator==(const RowDefinition &) const = default;
};

}  // namespace vl::rtf
