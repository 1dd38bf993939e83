#pragma once
// Installs the hot image viewer (kind 7) into the main window, beside the text page.
namespace vl {

class THotViewer;
class TformMain;

// The page is built as soon as the text page is there (see ShellParts): the viewer, or null
// when the text page comes later.
THotViewer *installHotPage(TformMain &window);

}  // namespace vl
