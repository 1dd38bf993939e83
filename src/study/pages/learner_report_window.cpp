#include "study/pages/learner_report_window.h"

#include <QDateTime>

#include <algorithm>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "common/message_box.h"
#include "shell/form_main.h"
#include "shell/node_data.h"
#include "shell/topic_tree.h"
#include "study/memory/item_memory.h"
#include "study/pages/learner_report_text.h"
#include "study/pages/progress_page.h"

namespace vl {

namespace {

const QString kCaption = QStringLiteral("Relatório do aluno");

std::vector<std::string> unreadTopics(const TopicTree &tree) {
  std::vector<std::string> titles;
  for (int i = 0; i < tree.nodeCount(); ++i) {
    const TNodeData *topic = tree.nodeData(tree.nodeAt(i));
    if (topic && topic->CanRevise && topic->ReadState == 0) titles.push_back(topic->Title.toStdString());
  }
  return titles;
}

}  // namespace

study::LearnerReport learnerReport(TformMain &window, study::LearnerRecord &record) {
  const std::int64_t now = QDateTime::currentMSecsSinceEpoch();
  study::LearnerReport report = study::collectReport(record, window.settings().user.toStdString(), now);
  report.unreadTopics = unreadTopics(window.contents());
  const std::vector<study::ItemMemory> items = study::itemMemories(record, now);
  report.notebookSize = int(std::count_if(items.begin(), items.end(), [](const auto &m) { return m.inNotebook; }));
  // the readiness of the rule chosen on "Meu progresso", computed as that page does
  if (auto *progress = window.parts().find<ProgressPage>()) {
    progress->show();
    const study::Readiness &r = progress->figures().readiness;
    if (r.problem.empty() && r.bank > 0) {
      report.readiness = r.shown;
      report.readinessRule = progress->chosenRuleName().toStdString();
    }
  }
  return report;
}

LearnerReportWindow::LearnerReportWindow(study::LearnerReport report, QWidget *parent)
    : QDialog(parent), m_report(std::move(report)) {
  setObjectName(QStringLiteral("frmLearnerReport"));
  setWindowTitle(kCaption);
  m_view = new QTextBrowser(this);
  m_view->setObjectName(QStringLiteral("txtLearnerReport"));
  m_view->setAccessibleName(kCaption);
  m_view->setHtml(reportHtml(m_report));
  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  QPushButton *print = buttons->addButton(QStringLiteral("&Imprimir..."), QDialogButtonBox::ActionRole);
  print->setObjectName(QStringLiteral("btnPrintReport"));
  QPushButton *csv = buttons->addButton(QStringLiteral("&Exportar CSV..."), QDialogButtonBox::ActionRole);
  csv->setObjectName(QStringLiteral("btnExportReport"));
  buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("&Fechar"));
  connect(print, &QPushButton::clicked, this, &LearnerReportWindow::print);
  connect(csv, &QPushButton::clicked, this, &LearnerReportWindow::exportCsv);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(m_view);
  layout->addWidget(buttons);
  resize(640, 720);
}

void LearnerReportWindow::print() {
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(kCaption);
  QPrintDialog dialog(&printer, this);
  dialog.setWindowTitle(QStringLiteral("Imprimir o relatório"));
  if (dialog.exec() != QDialog::Accepted) return;
  m_view->document()->print(&printer);
}

QString LearnerReportWindow::saveCsv(const QString &path) const {
  const QByteArray bytes = reportCsv(m_report);
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
    return QStringLiteral("O relatório não pôde ser gravado em \"%1\": %2")
        .arg(QDir::toNativeSeparators(path), file.errorString());
  return {};
}

void LearnerReportWindow::exportCsv() {
  const QString suggested =
      QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
          .filePath(QStringLiteral("Relatório de %1.csv").arg(QString::fromStdString(m_report.learnerName)));
  const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Exportar o relatório"), suggested,
                                                    QStringLiteral("Planilha CSV (*.csv)"));
  if (path.isEmpty()) return;
  if (const QString error = saveCsv(path); !error.isEmpty()) ErrorBox({error}, kCaption);
}

}  // namespace vl
