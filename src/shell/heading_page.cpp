#include "shell/heading_page.h"

namespace vl {

namespace {
const QString kScheme = QStringLiteral("vl-child");
}  // namespace

QString headingPictureName() { return QStringLiteral("vl-heading-picture"); }

QUrl childLink(int row) { return QUrl(kScheme + u':' + QString::number(row)); }

int childRowOf(const QUrl &link) {
  if (link.scheme() != kScheme) return -1;
  bool ok = false;
  const int row = link.path().toInt(&ok);
  return ok && row >= 0 ? row : -1;
}

QString headingPageHtml(const QString &title, bool withPicture, const QStringList &children) {
  QString html = QStringLiteral("<table cellpadding=\"4\"><tr>");
  if (withPicture)
    html += QStringLiteral("<td valign=\"middle\"><img src=\"%1\" width=\"48\"></td>").arg(headingPictureName());
  html += QStringLiteral(
              "<td valign=\"middle\"><span style=\"font-size:large; font-weight:bold\">%1</span></td></tr></table>")
              .arg(title.toHtmlEscaped());
  html += QStringLiteral("<p>Tópicos desta seção:</p><ul>");
  for (int i = 0; i < children.size(); ++i)
    html += QStringLiteral("<li><a href=\"%1\">%2</a></li>").arg(childLink(i).toString(), children[i].toHtmlEscaped());
  return html + QStringLiteral("</ul>");
}

}  // namespace vl
