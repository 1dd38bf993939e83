#pragma once
// The learners of this computer: choose who studies, add, rename, remove, export and import.
// Opens at start when there is more than one learner, and from "Trocar de aluno".
#include <QDialog>

#include <functional>

class QListWidget;
class QPushButton;

namespace vl {

class ProfileList;

class ProfilesDialog : public QDialog {
  Q_OBJECT
 public:
  enum class Purpose { Start, Switch };
  // `saveActive` saves the learner in use before their file is exported (none at start).
  ProfilesDialog(ProfileList &profiles, Purpose purpose, std::function<void()> saveActive = {},
                 QWidget *parent = nullptr);

  // The learner chosen; valid after exec() returned Accepted.
  int chosen() const;

  // The actions behind the buttons; each asks what it needs and tells what went wrong.
  void addLearner();
  void renameLearner();
  void removeLearner();
  void exportLearner();
  void importLearner();

 private:
  void fill(int select);
  void updateButtons();
  int current() const;

  ProfileList &m_profiles;
  Purpose m_purpose;
  std::function<void()> m_saveActive;
  QListWidget *m_list = nullptr;
  QPushButton *m_choose = nullptr, *m_rename = nullptr, *m_remove = nullptr, *m_export = nullptr;
};

}  // namespace vl
