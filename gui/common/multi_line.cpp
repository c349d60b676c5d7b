/*
 * Turns carriage returns into line feeds, for plain text or an escaped rich-text paragraph.
 */
#include "gui/common/multi_line.h"

QString MultiLine(const std::string& text) {
    // Pairs go first, or each would become two line feeds.
    return QString::fromStdString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QChar('\r'), QChar('\n'));
}

QString WrappedHint(const std::string& text) {
    if (text.empty()) return {};
    // Escaped before the break tags go in, which would otherwise show as text.
    return QStringLiteral("<p>") + MultiLine(text).toHtmlEscaped().replace(QChar('\n'), QStringLiteral("<br>")) +
           QStringLiteral("</p>");
}
