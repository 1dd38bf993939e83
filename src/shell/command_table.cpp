#include "shell/command_names.h"
#include "shell/command_table.h"

#include <vector>

namespace vl {

namespace {

using L = CommandList;

std::vector<CommandEntry> buildTable() {
  return {
      // Main command list
      {cmd::kInstall, QStringLiteral("Instalar &módulo..."), "", QStringLiteral("Instala um novo módulo de conteúdo."),
       L::Main, ""},
      {cmd::kPagConfig, QStringLiteral("&Configurar Página..."), "",
       QStringLiteral("Configura a página para a impressão."), L::Main, ""},
      {cmd::kSwitchLearner, QStringLiteral("Trocar de a&luno..."), "",
       QStringLiteral("Escolhe outro aluno deste computador, ou cria um novo."), L::Main, ""},
      {cmd::kLearnerReport, QStringLiteral("Relatório do al&uno..."), "",
       QStringLiteral("Mostra, imprime e exporta o relatório de estudo do aluno."), L::Main, ""},
      {cmd::kSendHall, QStringLiteral("\"Hall da Fama\" "), "",
       QStringLiteral("Envia por e-mail o arquivo do \"Hall da Fama\" dos jogos."), L::Main, ""},
      {cmd::kSendSugestion, QStringLiteral("Sugestão"), "", QStringLiteral("Envia uma sugestão aos autores."), L::Main,
       ""},
      {cmd::kFileProperties, QStringLiteral("&Propriedades..."), "",
       QStringLiteral("Mostra os módulos instalados e suas versões."), L::Main, ""},
      {cmd::kWorkOffline, QStringLiteral("&Trabalhar off-line"), "",
       QStringLiteral("Desativa os links para páginas da Internet."), L::Main, "", true},
      {cmd::kQuit, QStringLiteral("Sai&r"), "", QStringLiteral("Encerra o programa."), L::Main, ""},
      {cmd::kShowStatusBar, QStringLiteral("Barra de &status"), "",
       QStringLiteral("Mostra ou oculta a barra de status."), L::Main, "", true},
      {cmd::kShowNavBar, QStringLiteral("Barra de &navegação"), "",
       QStringLiteral("Mostra ou oculta a barra de navegação."), L::Main, "", true},
      {cmd::kShowTree, QStringLiteral("Árvore de &Conteúdo"), "",
       QStringLiteral("Mostra ou oculta a árvore de conteúdo e os favoritos."), L::Main, "", true},
      {cmd::kShowComment, QStringLiteral("&Janela de Comentário"), "",
       QStringLiteral("Mostra ou oculta a janela de comentário de tópicos"), L::Main, "", true},
      {cmd::kRefresh, QStringLiteral("Atuali&zar"), "F5", QStringLiteral("Atualiza a exibição do tópico ativo."),
       L::Main, ""},
      {cmd::kShow3d, QStringLiteral("Aparência 3D"), "",
       QStringLiteral("Alterna entre a aparência plana e a aparência 3D."), L::Main, "", true},
      {cmd::kShowNacHallDaFama, QStringLiteral("&Hall da Fama Nacional"), "",
       QStringLiteral("Visita a página do Hall da Fama Nacional na Internet."), L::Main, ""},
      {cmd::kDic, QStringLiteral("&Dicionário"), "Ctrl+D", QStringLiteral("Abre o dicionário de termos de trânsito."),
       L::Main, ""},
      {cmd::kCustomize, QStringLiteral("&Personalizar..."), "",
       QStringLiteral("Personaliza a aparência, os sons e a fala."), L::Main, ""},
      {cmd::kSoundsEnabled, QStringLiteral("&Sons habilitados"), "Ctrl+S",
       QStringLiteral("Habilita ou desabilita todos os sons e falas."), L::Main, "", true},
      {cmd::kVLWeb, QStringLiteral("Vialume na &Web"), "", QStringLiteral("Visita a página de Vialume na Internet."),
       L::Main, ""},
      {cmd::kAbout, QStringLiteral("&Sobre..."), "", QStringLiteral("Mostra a versão e os direitos do programa."),
       L::Main, ""},
      {cmd::kCredits, QStringLiteral("&Créditos e Agradecimentos..."), "",
       QStringLiteral("Mostra os créditos e os agradecimentos."), L::Main, ""},
      {cmd::kNavPrior, QStringLiteral("Tópico Anterior"), "Ctrl+PgUp",
       QStringLiteral("Vai ao tópico anterior da árvore."), L::Main, "Nav"},
      {cmd::kNavNext, QStringLiteral("Tópico Seguinte"), "Ctrl+PgDown",
       QStringLiteral("Vai ao tópico seguinte da árvore."), L::Main, "Nav"},
      {cmd::kInstructions, QStringLiteral("Instruções"), "Alt+I", QStringLiteral("Mostra as instruções do jogo."),
       L::Main, ""},
      {cmd::kGame, QStringLiteral("Jogar"), "", QStringLiteral("Começa uma partida do jogo."), L::Main, ""},
      {cmd::kExam, QStringLiteral("Exame"), "Alt+T", QStringLiteral("Começa uma prova."), L::Main, ""},
      {cmd::kFavAdd, QStringLiteral("Novo grupo"), "", QStringLiteral("Adiciona um grupo à lista de Favoritos."),
       L::Main, ""},
      {cmd::kFavRen, QStringLiteral("Renomear"), "", QStringLiteral("Renomea um grupo."), L::Main, ""},
      {cmd::kFavDel, QStringLiteral("Excluir"), "", QStringLiteral("Exclue um grupo ou tópico da lista de Favoritos."),
       L::Main, ""},
      // Viewer command list
      {cmd::kBack, QStringLiteral("&Voltar"), "Alt+Left", QStringLiteral("Volta ao tópico visto anteriormente."),
       L::Viewer, ""},
      {cmd::kLocate, QStringLiteral("&Mostrar tópico"), "",
       QStringLiteral("Mostra o tópico ativo na árvore de conteúdo."), L::Viewer, ""},
      {cmd::kPrint, QStringLiteral("&Imprimir..."), "Ctrl+P", QStringLiteral("Imprime o tópico ativo."), L::Viewer, ""},
      {cmd::kSearch, QStringLiteral("&Localizar..."), "Ctrl+F", QStringLiteral("Localiza um texto no tópico ativo."),
       L::Viewer, ""},
      {cmd::kSearchNext, QStringLiteral("Localizar p&róxima"), "F3",
       QStringLiteral("Localiza a próxima ocorrência do texto."), L::Viewer, ""},
      {cmd::kCopySel, QStringLiteral("&Copiar"), "Ctrl+C",
       QStringLiteral("Copia a seleção para a área de transferência."), L::Viewer, ""},
      {cmd::kCopyAll, QStringLiteral("Copiar &tudo"), "",
       QStringLiteral("Copia todo o tópico para a área de transferência."), L::Viewer, ""},
      {cmd::kShowSet, QStringLiteral("C&onjunto de Sinais"), "",
       QStringLiteral("Mostra o conjunto de sinais da tabela."), L::Viewer, "NO_Sound"},
      {cmd::kSectPrior, QStringLiteral("Ir ao subtópico anterior"), "Ctrl+Up",
       QStringLiteral("Vai ao subtópico anterior do texto."), L::Viewer, ""},
      {cmd::kSectNext, QStringLiteral("Ir ao subtópico seguinte "), "Ctrl+Down",
       QStringLiteral("Vai ao subtópico seguinte do texto."), L::Viewer, ""},
      {cmd::kDefinition, QStringLiteral("&Definição..."), "",
       QStringLiteral("Procura a definição do texto selecionado no dicionário."), L::Viewer, ""},
      {cmd::kTextSize, QStringLiteral("&Alterar tamanho do texto"), "", QStringLiteral("Aumenta o tamanho do texto."),
       L::Viewer, ""},
      {cmd::kSpeech, QStringLiteral("Pronunciar"), "", QStringLiteral("Lê o tópico em voz alta."), L::Viewer,
       "NO_Sound"},
      {cmd::kAddToFavorites, QStringLiteral("Adicionar a favoritos"), "",
       QStringLiteral("Adiciona o tópico ativo à listas de favoritos."), L::Viewer, ""},
      {cmd::kSetReaded, QStringLiteral("Marcar como lido"), "", QStringLiteral("Marca o tópico ativo como lido."),
       L::Viewer, ""},
      {cmd::kResetReaded, QStringLiteral("Marcar como não lido"), "",
       QStringLiteral("Marca o tópico ativo como ainda não lido."), L::Viewer, ""},
      {cmd::kDoComment, QStringLiteral("Comentar sobre este tópico"), "",
       QStringLiteral("Abre a janela para escrever um comentário sobre o tópico ativo"), L::Viewer, "NO_Sound"},
  };
}

}  // namespace

std::span<const CommandEntry> commandTable() {
  static const std::vector<CommandEntry> table = buildTable();
  return table;
}

const CommandEntry *findCommand(const QString &name) {
  for (const CommandEntry &command : commandTable())
    if (name == QLatin1String(command.name)) return &command;
  return nullptr;
}

bool commandPlaysClick(const CommandEntry &command) {
  const QLatin1String category(command.category);
  if (command.list == CommandList::Viewer) return category.isEmpty();
  return category == QLatin1String("Nav");
}

}  // namespace vl
