#pragma once
// The dictionary's search rules that need no window: the normalisation of a looked-up term and
// the incremental search of a term's leading part in the dictionary cursor.
#include <QString>

namespace vl {

class DataSet;

// Line breaks become spaces, runs of spaces one space; longer than `maxLength` it is cut to
// `maxLength` and then, while longer than 20, back to its last space; trimmed at both ends.
QString NormalizeTerm(const QString &term, int maxLength);

// Moves the cursor to the first entry whose term starts with `text`, ignoring case. False (the
// cursor stays) when no entry does or the text is blank.
bool locateTermPrefix(DataSet &dictionary, const QString &text);

// The text of every change LookUpTerm makes to the search box: the empty box, then the term
// growing one character at a time.
QStringList lookUpSteps(const QString &normalisedTerm);

}  // namespace vl
