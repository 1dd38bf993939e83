#pragma once
// Opens the sign set window from table topics (actionShowSet); the window is made on first use.
namespace vl {

class TableViewer;
class TformMain;
class TfrmSet;

void installSignSet(TformMain &window, TableViewer &viewer);
// The window made so far (null before the first use).
TfrmSet *signSetWindow(TformMain &window);

}  // namespace vl
