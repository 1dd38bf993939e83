#pragma once
// The learners who use this computer. Each has a folder of their own for the settings file and
// the study record; the first learner keeps the files of the user data folder itself, as they were
// before there were profiles. The list lives in "VL-alunos.json" of the user data folder; the
// results of the exams and games stay beside it, shared by everybody.
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace vl {

struct Profile {
  QString name;
  QString folder;  // relative to the user data folder; empty for the first learner
};

class ProfileList {
 public:
  // `dataFolder`: the user data folder; `settingsName`: the settings file's name ("VL.ini");
  // `firstName`: the name of the first learner when no list exists yet (the login name).
  ProfileList(QString dataFolder, QString settingsName, QString firstName);

  // Reads the list. A missing list is one learner; a damaged one is kept aside untouched and
  // the learners whose folders exist are found again; `problem()` says so once.
  void load();
  const QString &problem() const { return m_problem; }

  const std::vector<Profile> &profiles() const { return m_profiles; }
  int count() const { return int(m_profiles.size()); }
  int active() const { return m_active; }
  std::optional<int> find(const QString &name) const;

  QString folderPath(int index) const;
  QString settingsFile(int index) const;
  QString recordFile(int index) const;
  // Why the learner's folder cannot be used (missing, not readable or not writable), or empty.
  QString folderProblem(int index) const;

  // Each returns an empty string on success, otherwise the Portuguese reason; the list is saved.
  QString setActive(int index);
  QString create(const QString &name);
  QString rename(int index, const QString &name);
  // Removes the learner and their folder. The active learner cannot be removed.
  QString remove(int index);
  // A new learner whose folder gets the given files (name → bytes), for an import.
  QString createWithFiles(const QString &name, const std::vector<std::pair<QString, QByteArray>> &files);

  // A name that is not in use: `wanted`, else "wanted (2)", "wanted (3)"...
  QString freeName(const QString &wanted) const;

  const QString &settingsFileName() const { return m_settingsName; }

  static constexpr int kMaxNameLength = 40;
  static QString recordFileName();

 private:
  QString listPath() const;
  QString checkName(const QString &name, int except) const;
  QString newFolderFor(const QString &name) const;
  QString save();
  void recoverFromFolders();
  void removeFiles(const Profile &gone) const;

  QString m_dataFolder, m_settingsName, m_firstName, m_problem;
  std::vector<Profile> m_profiles;
  int m_active = 0;
};

}  // namespace vl
