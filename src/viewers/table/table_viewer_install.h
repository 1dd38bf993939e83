#pragma once
// Installs the table viewer into the main window: the table page, the commands it serves on table
// topics (find, copy, reading aloud, definition, sign set) and the kept view of table topics.
namespace vl {

class TableViewer;
class TformMain;
struct TextPage;

TableViewer *installTablePage(TformMain &window, const TextPage &text);

}  // namespace vl
