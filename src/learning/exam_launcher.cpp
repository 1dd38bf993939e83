#include "learning/exam_launcher.h"

#include <QApplication>
#include <QHash>

#include "common/message_box.h"
#include "common/module_message.h"
#include "learning/ask_dialog.h"
#include "learning/exam_window.h"
#include "learning/list_page.h"
#include "learning/sign_pictures.h"
#include "shell/source_names.h"
#include "shell/event_sound.h"
#include "shell/form_main.h"
#include "shell/node_data.h"
#include "shell/topic_tree.h"
#include "shell/vl_tables.h"
#include "shell/text_size_follow.h"
#include "shell/look.h"
#include "userdata/settings.h"

namespace vl {

namespace {

const QString kAnonymous = QStringLiteral("Anônimo");

QList<ExamQuestion> readQuestions(ModuleTable &table) {
  QList<ExamQuestion> out;
  for (table.first(); !table.eof(); table.next()) {
    ExamQuestion q;
    q.question = table.asText(QStringLiteral("QUESTION"));
    for (int n = 1; n <= 4; ++n) q.answers[size_t(n - 1)] = table.asText(QStringLiteral("RSP_%1").arg(n));
    q.jump = table.asText(QStringLiteral("Jump"));
    q.fonte = table.asText(QStringLiteral("FONTE"));
    q.cap = table.asText(QStringLiteral("CAP"));
    q.art = table.asInteger(QStringLiteral("ART"));
    q.para = table.asText(QStringLiteral("PARA"));
    // Optional columns: the sign shown beside the question and the explanation after the answer.
    if (table.hasField(QStringLiteral("PLACA"))) q.sign = table.asText(QStringLiteral("PLACA")).trimmed();
    if (table.hasField(QStringLiteral("EXPLICACAO")))
      q.explanation = table.asText(QStringLiteral("EXPLICACAO")).trimmed();
    if (table.hasField(QStringLiteral("ID"))) q.id = table.asText(QStringLiteral("ID")).trimmed();
    out.append(q);
  }
  return out;
}

// Source names by key, compared without case as the "Fonte" index does.
ReferenceLookup readReferences(TVLTables &tables) {
  const QHash<QString, QString> names = readSourceNames(tables);
  return [names](const QString &fonte) { return names.value(fonte.trimmed().toUpper()); };
}

}  // namespace

ExamLauncher::ExamLauncher(TformMain &window, ListPage &list, std::function<void(const QString &)> setPendingAnchor)
    : QObject(&window), m_window(window), m_list(list), m_setPendingAnchor(std::move(setPendingAnchor)) {}

bool ExamLauncher::askName(const QString &caption, const QString &prompt, bool exam) {
  PlayEventSound(QStringLiteral("WIN_OPEN"));
  QString &user = m_window.settings().user;
  QString name = user == kAnonymous ? QString() : user;
  if (!AskString(&m_window, caption, prompt, 0, exam ? PictureSet::Exam : PictureSet::Game, name)) {
    PlayEventSound(exam ? QStringLiteral("EXAM_DENY") : QStringLiteral("GAME_DENY"));
    return false;
  }
  user = name.isEmpty() ? kAnonymous : name;
  return true;
}

bool ExamLauncher::closeRunningGame(bool forExam) {
  const ShellHooks &hooks = m_window.hooks();
  const QString question = forExam
                               ? QStringLiteral("Para iniciar uma prova tem que sair do jogo, deseja terminar agora?")
                               : QStringLiteral("Para iniciar outro jogo tem que sair deste, deseja terminar agora?");
  return !hooks.closeGameWindow || hooks.closeGameWindow(question);
}

void ExamLauncher::startGame() {
  TNodeData *topic = m_window.currentTopic();
  if (!topic || topic->Kind != KindGame) return;
  if (!closeRunningGame(false)) return;
  if (!askName(topic->Title, QStringLiteral("Informe o nome do jogador:"), false)) return;
  if (m_gameStarter && m_gameStarter(*topic, m_window.settings().user)) emit gameOpened();
}

ExamInputs ExamLauncher::examInputs(TNodeData &topic) {
  ExamInputs in;
  if (ModuleTable *table = m_window.currentTopicTable()) in.questions = readQuestions(*table);
  in.reference = readReferences(m_window.tables());
  QSet<QString> signs;
  for (const ExamQuestion &q : in.questions)
    if (!q.sign.isEmpty()) signs.insert(q.sign);
  if (!signs.isEmpty()) in.signPicture = makeSignPictureLookup(m_window.tables(), signs);
  in.caption = topic.Title;
  in.table = topic.TableName;
  in.scoreboardPath = m_list.resultFile(ResultKind::Exam);
  in.section = topic.TopicNumber;
  in.student = m_window.settings().user;
  in.settings = &m_window.settings();
  in.refresh = [this] { m_list.refresh(); };
  in.jump = [this](const QString &target, bool bringForward) { showTopicRequest(target, bringForward); };
  in.closed = [this] {
    if (m_exam && m_window.settings().reUseWin)
      m_window.settingsStore().SavePlacement(m_exam, QString::fromUtf16(kSectionExamPos), {}, true);
    m_window.setState(TformMain::StateReady);
  };
  return in;
}

void ExamLauncher::startExam() {
  TNodeData *topic = m_window.currentTopic();
  if (!topic || topic->Kind != KindExam) return;
  if (!closeRunningGame(true)) return;
  if (m_exam) {
    PlayEventSound(QStringLiteral("WIN_OPEN"));
    m_exam->showNormal();
    m_exam->raise();
    m_exam->activateWindow();
    return;
  }
  if (!askName(topic->Title, QStringLiteral("Informe o nome do aluno:"), true)) return;
  try {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ExamInputs inputs = examInputs(*topic);
    QApplication::restoreOverrideCursor();
    if (inputs.questions.isEmpty()) return;  // an empty question table ends the exam at once
    m_exam = new TfrmVLExam(std::move(inputs));
  } catch (const ModuleError &e) {
    QApplication::restoreOverrideCursor();
    ErrorBox(e.lines(), topic->Title);
    return;
  } catch (const std::exception &e) {
    ErrorBox(moduleProblem(e).lines(), topic->Title);
    return;
  }
  m_exam->setPalette(lookPalette(currentLook(m_window.settings()), LookArea::Panel));
  followTextSize(m_window, m_exam);
  m_window.settingsStore().LoadPlacement(m_exam, QString::fromUtf16(kSectionExamPos), true);
  emit examOpened(m_exam);
  PlayEventSound(QStringLiteral("WIN_OPEN"));
  m_exam->show();
  m_exam->raise();
  m_exam->activateWindow();
}

bool ExamLauncher::showTopicRequest(const QString &target, bool bringForward) {
  if (m_setPendingAnchor) m_setPendingAnchor(QString());
  const qsizetype hash = target.indexOf(u'#');
  const QString id = (hash < 0 ? target : target.left(hash)).trimmed().toUpper();
  const QString anchor = hash < 0 ? QString() : target.mid(hash + 1);
  const QModelIndex node = m_window.contents().nodeById(id);
  if (!node.isValid()) {
    QApplication::beep();
    return false;
  }
  if (m_setPendingAnchor) m_setPendingAnchor(anchor);
  if (TNodeData *data = m_window.contents().nodeData(node)) data->ViewSaved = false;
  m_window.suppressNextOpenSound();
  m_window.selectNode(node, true);
  // The status bar follows the jump: it names the topic of the legal basis now shown.
  if (TNodeData *data = m_window.contents().nodeData(node))
    m_window.SetStatusText(QStringLiteral("Embasamento legal: ") + data->Title +
                           (anchor.trimmed().isEmpty() ? QString() : QStringLiteral(" — ") + anchor.trimmed()));
  if (bringForward) {
    m_window.showNormal();
    m_window.raise();
    m_window.activateWindow();
  } else if (m_exam) {
    if (m_window.isMinimized()) m_window.showNormal();
    m_window.stackUnder(m_exam);
    m_exam->raise();
  }
  return true;
}

bool ExamLauncher::closeExam(const QString &question) {
  if (!m_exam) return true;
  m_exam->setPendingClose(question);
  m_exam->close();
  return m_exam.isNull() || !m_exam->isVisible();
}

}  // namespace vl
