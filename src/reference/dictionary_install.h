#pragma once
// Installs the dictionary commands into the main window: actionDic opens (or brings forward) the
// dictionary window; the text viewer's double click and actionDefinition look PendingTerm up.
namespace vl {

class TformMain;
class TfrmDic;

class DictionaryCommands;
// Provides the commands as a part of the window; takes the text viewer when it is there.
DictionaryCommands *installDictionary(TformMain &window);
// The window, created by the first actionDic (null before).
TfrmDic *dictionaryWindow(const DictionaryCommands *commands);
// The same through the main window's parts (null also when the dictionary is not installed).
TfrmDic *dictionaryWindow(TformMain &window);

}  // namespace vl
