/*
 * Sets up a stock QProgressBar as a busy indicator.
 */
#include "busy_bar.h"

#include <QProgressBar>

namespace pelorin::global {

QProgressBar *makeBusyBar(const QString &accessibleName, QWidget *parent)
{
    auto *bar = new QProgressBar(parent);
    bar->setAccessibleName(accessibleName);
    // An equal minimum and maximum of 0 put the bar in its busy state.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    return bar;
}

} // namespace pelorin::global
