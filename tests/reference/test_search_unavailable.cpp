// The search page when the module cannot be searched: it says in plain Portuguese that search
// needs the module, with the engine's message converted from code page 1252.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include "common/message_box.h"
#include "reference/search_install.h"
#include "reference/search_page.h"
#include "shell/form_main.h"
#include "shell/module_factory.h"
#include "support/main_window.h"
#include "support/qt_application.h"
#include "viewers/text/text_viewer_install.h"

using namespace vl;

TEST(SearchUnavailable, SaysThatSearchNeedsTheModule) {
  vltest::application();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const struct {
    const char *what;
    QByteArray bytes;  // the module file; null: no file
    const char *lead;
  } cases[] = {
      {"missing", QByteArray(), "O arquivo do módulo de conteúdo não pôde ser aberto."},
      {"not a module", QByteArray(600, 'x'), "O módulo de conteúdo está incompleto ou danificado."},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const QString core = dir.filePath(QStringLiteral("vl-core.cdb"));
    QFile::remove(core);
    if (!c.bytes.isNull()) {
      QFile file(core);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(c.bytes);
    }
    ScopedMessageRecorder boxes;  // the start-up's own box about the module
    TformMain window(vltest::windowOptions(dir.filePath(QStringLiteral("VL")), {}, core));
    installTextPage(window);
    TextSearchCommands *search = installTextSearch(window);
    window.show();
    window.runInitialisation();
    search->prepare();
    auto *status = search->page()->findChild<QLabel *>(QStringLiteral("labelSearchStatus"));
    ASSERT_NE(status, nullptr);
    const QString text = status->text();
    EXPECT_TRUE(
        text.startsWith(QStringLiteral("A pesquisa não está disponível porque precisa do módulo de conteúdo. ") +
                        QString::fromUtf8(c.lead)))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\nDetalhes: [Orvanto: "))) << text.toStdString();
    EXPECT_FALSE(text.contains(QChar::ReplacementCharacter)) << text.toStdString();
  }
}
