#pragma once
// The player's note of a game: kept as the title of the game's section in the hall-of-fame file,
// line breaks stored as "|".
#include <QString>

namespace vl {

class InstructionNote {
 public:
  static constexpr int kMaxLength = 254;

  void setFile(const QString &path) {
    m_path = path;
    m_loaded = false;
  }
  const QString &file() const { return m_path; }
  // Selecting another section reads its note.
  void setSection(int section);
  int section() const { return m_section; }

  // Reads the note: editable when the file may be written, read-only when it can only be read,
  // empty and read-only otherwise. True when a note was read (also an empty one).
  bool read();
  const QString &text() const { return m_text; }  // line breaks as "\n"
  bool editable() const { return m_editable; }
  bool loaded() const { return m_loaded; }

  // Writes `text` (cut to kMaxLength) as the section title. False on failure, with the
  // operating system's error code in errorCode().
  bool save(const QString &text);
  int errorCode() const { return m_error; }

  // "\n" <-> "|" and the length limit.
  static QString toStored(const QString &text);
  static QString fromStored(const QString &stored);

 private:
  QString m_path;
  int m_section = 0;
  QString m_text;
  bool m_editable = false;
  bool m_loaded = false;
  int m_error = 0;
};

}  // namespace vl
