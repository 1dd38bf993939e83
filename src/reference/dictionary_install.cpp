#include "shell/command_names.h"
#include "reference/dictionary_install.h"

#include <QObject>
#include <QPointer>

#include <memory>

#include "common/message_box.h"
#include "common/module_message.h"
#include "common/text_utils.h"
#include "common/version_text.h"
#include "reference/dictionary_window.h"
#include "shell/form_main.h"
#include "shell/text_size_follow.h"
#include "userdata/window_placement.h"
#include "viewers/text/text_viewer.h"

namespace vl {

class DictionaryCommands : public QObject {
 public:
  explicit DictionaryCommands(TformMain &window) : QObject(&window), m_window(window) {
    window.setCommandHandler(cmd::kDic, [this] { open(); });
    window.parts().provide(*this);
    window.parts().use<TextViewer>([guard = QPointer<DictionaryCommands>(this)](TextViewer &text) {
      if (!guard) return;
      guard->m_text = &text;
      text.lookUpPendingTerm = [guard] {
        if (guard) guard->lookUpPending();
      };
    });
  }

  void open() {
    if (!m_dic) {
      if (m_window.modules().empty() || !m_window.modules().front().database) {
        m_window.rules().setEnabled(cmd::kDic, false);
        m_window.syncCommands();
        return;
      }
      try {
        m_dic = std::make_unique<TfrmDic>(*m_window.modules().front().database, m_window.settings());
      } catch (const std::exception &error) {
        ErrorBox(QStringList{QStringLiteral("O dicionário não pode ser aberto.")} + moduleProblem(error).lines());
        return;
      }
      m_dic->setVersions(VersionText(), m_window.coreVersion());
      followTextSize(m_window, m_dic.get());
      const QRect client = m_window.geometry();
      m_dic->move((client.width() - m_dic->width()) / 2 + client.left(),
                  (client.height() - m_dic->height()) / 2 + client.top());
    }
    m_dic->showNormal();
    m_dic->raise();
    m_dic->activateWindow();
    m_dic->editSearchChange();
    KeepOnScreen(m_dic.get(), false);
  }

  void lookUpPending() {
    if (!m_dic || !m_text || IsBlank(m_text->PendingTerm)) return;
    KeepOnScreen(m_dic.get(), false);
    m_dic->LookUpTerm(m_text->PendingTerm);
    m_text->PendingTerm.clear();
  }

  TfrmDic *window() const { return m_dic.get(); }

 private:
  TformMain &m_window;
  QPointer<TextViewer> m_text;
  std::unique_ptr<TfrmDic> m_dic;  // a top-level window of its own, freed with the main window
};

DictionaryCommands *installDictionary(TformMain &window) { return new DictionaryCommands(window); }

TfrmDic *dictionaryWindow(const DictionaryCommands *commands) { return commands ? commands->window() : nullptr; }

TfrmDic *dictionaryWindow(TformMain &window) { return dictionaryWindow(window.parts().find<DictionaryCommands>()); }

}  // namespace vl
