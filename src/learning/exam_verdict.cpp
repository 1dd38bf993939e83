#include "learning/exam_verdict.h"

#include "common/safe_format.h"

namespace vl {

bool ExamPasses(int right, int total) {
  if (total <= 0) return false;
  return qint64(right) * kPassQuestions >= qint64(total) * kPassRight;
}

QString SharePercent(int right, int total) {
  if (total <= 0) return QStringLiteral("0%");
  const qint64 percent = (qint64(right) * 200 + total) / (qint64(total) * 2);
  return QString::number(percent) + u'%';
}

QString ExamVerdictText(const ExamTally &t) {
  QString text;
  if (t.stopped())
    text =
        SafeFormat(QStringLiteral("Prova interrompida: você respondeu %d de %d questões e acertou %d (%s do total)."),
                   {t.answered(), t.total, t.right, SharePercent(t.right, t.total)});
  else
    text = SafeFormat(QStringLiteral("Você acertou %d de %d questões (%s)."),
                      {t.right, t.total, SharePercent(t.right, t.total)});
  const QString rule = SafeFormat(QStringLiteral("o exame teórico pede %d acertos em %d questões (dois terços)."),
                                  {kPassRight, kPassQuestions});
  text += u'|';
  text += ExamPasses(t.right, t.total) ? QStringLiteral("Com esse aproveitamento você passaria: ") + rule
                                       : QStringLiteral("Com esse aproveitamento você não passaria: ") + rule;
  if (t.stopped() && !ExamPasses(t.right, t.total))
    text += QStringLiteral("|As questões sem resposta contam como erradas.");
  return text;
}

}  // namespace vl
