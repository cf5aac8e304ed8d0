/*
 * Cuts the first grapheme off a text, so an avatar shows a composed character whole.
 */
#include "first_character.h"

#include <QTextBoundaryFinder>

namespace pelorin::mail {

QString firstCharacter(const QString &text)
{
    if (text.isEmpty())
        return {};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    const qsizetype end = finder.toNextBoundary();
    return text.left(end > 0 ? end : 1);
}

} // namespace pelorin::mail
