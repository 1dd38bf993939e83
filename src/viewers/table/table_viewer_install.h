#pragma once
// Installs the table viewer into the main window: the table page, the commands it serves on table
// topics (find, copy, reading aloud, definition, sign set) and the kept view of table topics.
namespace vl {

class TableViewer;
class TformMain;

// Provides the table viewer as a part of the window and plugs into the text page when it is there.
TableViewer *installTablePage(TformMain &window);

}  // namespace vl
