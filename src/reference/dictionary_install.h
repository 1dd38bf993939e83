#pragma once
// Installs the dictionary commands into the main window: actionDic opens (or brings forward) the
// dictionary window; the text viewer's double click and actionDefinition look PendingTerm up.
namespace vl {

class TextViewer;
class TformMain;
class TfrmDic;

class DictionaryCommands;
DictionaryCommands *installDictionary(TformMain &window, TextViewer &text);
// The window, created by the first actionDic (null before).
TfrmDic *dictionaryWindow(const DictionaryCommands *commands);

}  // namespace vl
