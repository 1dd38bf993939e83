#pragma once
// Topic comments: their stored form and the "Comments" section of the settings file.
#include <QString>

namespace vl {

class IniFile;
class TopicTree;

inline constexpr char16_t kSectionComments[] = u"Comments";
inline constexpr int kMaxCommentLength = 254;

// Lines trimmed and joined with "|"; leading empty lines are dropped, later empty lines stay as
// empty segments. Blank when the comment is.
QString encodeComment(const QString &comment);
// Every "|" becomes CR LF.
QString decodeComment(const QString &stored);
// Memo text (LF line ends) as a topic's comment (CR LF line ends) and back.
QString commentFromMemo(const QString &memoText);
QString memoFromComment(const QString &comment);

// Every topic's comment from the section, empty when absent; a stored comment longer than the
// comment window allows is cut to that length.
void LoadComments(const IniFile &ini, TopicTree &tree);
// Writes every non-blank comment under its topic's ID and deletes the key of every blank one; keys
// of topics that are not loaded stay.
void SaveComments(IniFile &ini, const TopicTree &tree);

}  // namespace vl
