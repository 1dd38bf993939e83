#include "shell/command_names.h"
#include "shell/command_rules.h"

#include "shell/command_table.h"
#include "shell/node_data.h"

namespace vl {

CommandRules::CommandRules() {
  // Commands enabled from the start ("always"); the rest wait for start-up or topic display.
  static const QStringList always = {cmd::kPagConfig,     cmd::kSendHall,          cmd::kWorkOffline,   cmd::kQuit,
                                     cmd::kShowStatusBar, cmd::kShowNavBar,        cmd::kShowTree,      cmd::kRefresh,
                                     cmd::kShow3d,        cmd::kShowNacHallDaFama, cmd::kSoundsEnabled, cmd::kVLWeb,
                                     cmd::kAbout,         cmd::kCredits,           cmd::kGame,          cmd::kExam,
                                     cmd::kSwitchLearner, cmd::kLearnerReport};
  for (const CommandEntry &command : commandTable()) m_enabled.insert(QLatin1String(command.name), false);
  for (const QString &name : always) m_enabled.insert(name, true);
}

const QStringList &CommandRules::blankPageCommands() {
  static const QStringList names = {cmd::kPrint,          cmd::kSearch,       cmd::kSearchNext, cmd::kLocate,
                                    cmd::kSpeech,         cmd::kSectNext,     cmd::kSectPrior,  cmd::kTextSize,
                                    cmd::kShowSet,        cmd::kInstructions, cmd::kSetReaded,  cmd::kResetReaded,
                                    cmd::kAddToFavorites, cmd::kCopySel,      cmd::kCopyAll};
  return names;
}

void CommandRules::blankPage() {
  for (const QString &name : blankPageCommands()) m_enabled.insert(name, false);
  m_textSizeMenu = false;
}

void CommandRules::topicShown(const TNodeData &topic, bool hasPrevious, bool hasNext, bool historyEmpty) {
  setEnabled(cmd::kAddToFavorites, !topic.InFavorites);
  setEnabled(cmd::kBack, !historyEmpty);
  setEnabled(cmd::kNavPrior, hasPrevious);
  setEnabled(cmd::kNavNext, hasNext);
}

void CommandRules::startupSucceeded() {
  for (const char *name : {cmd::kShowComment, cmd::kDoComment, cmd::kDic, cmd::kFileProperties})
    setEnabled(QLatin1String(name), true);
}

void CommandRules::beginProgress() {
  if (m_progressDepth++ == 0) m_customizeBeforeProgress = enabled(cmd::kCustomize);
  setEnabled(cmd::kCustomize, false);
}

void CommandRules::endProgress() {
  if (m_progressDepth == 0) return;
  if (--m_progressDepth == 0 && m_customizeBeforeProgress) setEnabled(cmd::kCustomize, true);
}

QString CommandRules::copyButtonCommand() const {
  if (enabled(cmd::kCopySel)) return cmd::kCopySel;
  if (enabled(cmd::kCopyAll)) return cmd::kCopyAll;
  return {};
}

}  // namespace vl
