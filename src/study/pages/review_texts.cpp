#include "study/pages/review_texts.h"

namespace vl {

QString dueLine(int due) {
  if (due <= 0) return QStringLiteral("Nenhuma revisão para hoje");
  if (due == 1) return QStringLiteral("1 revisão para hoje");
  return QStringLiteral("%1 revisões para hoje").arg(due);
}

QString notebookLine(int items) {
  if (items <= 0) return QStringLiteral("O caderno de erros está vazio.");
  if (items == 1) return QStringLiteral("O caderno de erros tem 1 item.");
  return QStringLiteral("O caderno de erros tem %1 itens.").arg(items);
}

QString notebookRulesText() {
  return QStringLiteral(
      "Toda resposta errada entra no caderno de erros: nas provas por matéria, nos simulados e nos jogos "
      "de placas. Cada item volta para revisão no dia em que você estaria perto de esquecê-lo, e os "
      "intervalos crescem a cada acerto. O item sai do caderno quando a lembrança passa a durar mais de "
      "21 dias, e volta se você errar de novo. Uma segunda resposta no mesmo dia não conta como revisão.");
}

}  // namespace vl
