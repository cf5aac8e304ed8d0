#include "rail_look.h"

#include <QWidget>

namespace pelorin::shell {

void RailLook::apply(QWidget *rail, QRgb background, int buttonRadius, const QString &listName)
{
    rail->setAttribute(Qt::WA_StyledBackground, true);
    // The kit draws the scroll bar and the focus ring light on the dark rail.
    rail->setProperty("darkSurface", true);
    rail->setStyleSheet(QStringLiteral("#%1 { background: %2; }"
                                       " QToolButton { border: none; border-radius: %3px; }"
                                       " QToolButton:hover { background: rgba(255,255,255,0.12); }"
                                       " QScrollArea, #%4 { background: transparent; }")
                            .arg(rail->objectName(),
                                 QColor(background).name(),
                                 QString::number(buttonRadius),
                                 listName));
}

} // namespace pelorin::shell
