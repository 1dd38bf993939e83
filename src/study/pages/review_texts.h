#pragma once
// The notebook's sentences, shared by the review page and the welcome topic's line.
#include <QString>

namespace vl {

// "Nenhuma revisão para hoje", "1 revisão para hoje", "12 revisões para hoje".
QString dueLine(int due);
// "O caderno de erros está vazio" / "O caderno de erros tem 1 item" / "... tem 40 itens".
QString notebookLine(int items);
// How the notebook works, for the review page.
QString notebookRulesText();

}  // namespace vl
