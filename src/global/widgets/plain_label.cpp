/*
 * Provides labels that show their text literally, and a helper that keeps a line's room free.
 */
#include "plain_label.h"

namespace pelorin::global {

PlainLabel::PlainLabel(const QString &text, QWidget *parent)
    : QLabel(parent)
{
    // Set before the text, so that no markup is ever looked for in it.
    setTextFormat(Qt::PlainText);
    setOpenExternalLinks(false);
    setTextInteractionFlags(Qt::NoTextInteraction);
    setText(text);
}

void PlainLabel::setSelectable(bool selectable)
{
    setTextInteractionFlags(selectable ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard
                                       : Qt::NoTextInteraction);
}

PlainLabel *makeLabel(const QString &text, QWidget *parent, bool wordWrap)
{
    auto *label = new PlainLabel(text, parent);
    label->setWordWrap(wordWrap);
    return label;
}

void reserveLine(QLabel *label)
{
    QSizePolicy policy = label->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    label->setSizePolicy(policy);
    const QMargins margins = label->contentsMargins();
    // The font and margins are read now, so set them first: a font height of 16 with margins of 2
    // and 2 reserves 20.
    label->setMinimumHeight(label->fontMetrics().height() + margins.top() + margins.bottom());
}

} // namespace pelorin::global
