#include "study/pages/profiles_install.h"

#include "common/message_box.h"
#include "shell/command_names.h"
#include "shell/form_main.h"
#include "study/pages/learner_report_window.h"
#include "study/pages/profiles_dialog.h"
#include "study/pages/record_holder.h"
#include "userdata/profile_list.h"

namespace vl {

namespace {

void switchLearner(TformMain &window, ProfileList &profiles, const std::function<void(int)> &switchTo) {
  ProfilesDialog dialog(
      profiles, ProfilesDialog::Purpose::Switch, [&window] { window.saveUserDataNow(); }, &window);
  if (dialog.exec() != QDialog::Accepted || dialog.chosen() == profiles.active()) return;
  if (const QString problem = profiles.folderProblem(dialog.chosen()); !problem.isEmpty())
    return WarningBox({problem}, QStringLiteral("Trocar de aluno"));
  switchTo(dialog.chosen());
}

void showReport(TformMain &window) {
  study::LearnerRecord *record = learnerRecordOf(window);
  if (!record) return;
  try {
    auto *report = new LearnerReportWindow(learnerReport(window, *record), &window);
    report->setAttribute(Qt::WA_DeleteOnClose);
    report->show();
  } catch (const std::exception &error) {
    ErrorBox({QStringLiteral("O relatório não pôde ser feito: o histórico de estudo não pôde ser lido."),
              QString::fromUtf8(error.what())},
             QStringLiteral("Relatório do aluno"));
  }
}

}  // namespace

void installProfiles(TformMain &window, ProfileList &profiles, std::function<void(int)> switchTo) {
  window.setCommandHandler(cmd::kSwitchLearner, [&window, &profiles, switchTo = std::move(switchTo)] {
    switchLearner(window, profiles, switchTo);
  });
  window.setCommandHandler(cmd::kLearnerReport, [&window] { showReport(window); });
}

}  // namespace vl
