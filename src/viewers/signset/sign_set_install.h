#pragma once
// Opens the sign set window from table topics (actionShowSet); the window is made on first use.
namespace vl {

class TformMain;
class TfrmSet;

// Plugs into the table viewer as soon as it is there (see ShellParts).
void installSignSet(TformMain &window);
// The window made so far (null before the first use).
TfrmSet *signSetWindow(TformMain &window);

}  // namespace vl
