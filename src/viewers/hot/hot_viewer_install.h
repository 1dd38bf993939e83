#pragma once
// Installs the hot image viewer (kind 7) into the main window, beside the text page.
namespace vl {

class THotViewer;
struct TextPage;
class TformMain;

THotViewer *installHotPage(TformMain &window, const TextPage &text);

}  // namespace vl
