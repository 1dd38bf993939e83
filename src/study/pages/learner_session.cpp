#include "study/pages/learner_session.h"

#include <QTimer>

#include "common/message_box.h"
#include "study/pages/profiles_install.h"
#include "userdata/profile_list.h"

namespace vl {

LearnerSession::LearnerSession(ProfileList &profiles, MainWindowOptions base, WindowFactory factory, QObject *parent)
    : QObject(parent), m_profiles(profiles), m_base(std::move(base)), m_factory(std::move(factory)) {}

LearnerSession::~LearnerSession() = default;

bool LearnerSession::open(int index) {
  if (const QString problem = m_profiles.folderProblem(index); !problem.isEmpty()) {
    WarningBox({problem}, QStringLiteral("Alunos"));
    return false;
  }
  if (const QString error = m_profiles.setActive(index); !error.isEmpty())
    WarningBox({error}, QStringLiteral("Alunos"));
  MainWindowOptions options = m_base;
  options.settingsFile = m_profiles.settingsFile(index);
  options.studentName = m_profiles.profiles().at(std::size_t(index)).name;
  m_window = m_factory(options);
  m_current = index;
  // with several learners the title says who studies now
  if (m_profiles.count() > 1)
    m_window->setWindowTitle(QStringLiteral("%1 - %2").arg(m_window->windowTitle(), options.studentName));
  installProfiles(*m_window, m_profiles, [this](int other) { switchTo(other); });
  connect(m_window.get(), &TformMain::closed, this, &LearnerSession::windowClosed, Qt::QueuedConnection);
  m_window->show();
  return true;
}

void LearnerSession::switchTo(int index) {
  if (!m_window || index == m_current) return;
  m_pending = index;
  if (!m_window->close()) m_pending.reset();
}

void LearnerSession::windowClosed() {
  if (!m_pending) {
    emit finished();
    return;
  }
  const int next = *m_pending;
  const int previous = m_current;
  m_pending.reset();
  m_window.reset();
  if (open(next) || open(previous)) {
    emit switched(m_current);
    return;
  }
  emit finished();
}

}  // namespace vl
