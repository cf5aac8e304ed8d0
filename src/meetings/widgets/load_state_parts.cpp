/*
 * Fits the shared busy bar and label to the meetings views: the bar gets a fixed size, and the
 * label starts without text, which its caller sets once there is something to say.
 */
#include "load_state_parts.h"

#include "global/widgets/busy_bar.h"
#include "global/widgets/plain_label.h"

#include <QLabel>
#include <QProgressBar>

namespace pelorin::meetings {

QProgressBar *makeLoadingBar(const QString &accessibleName, QWidget *parent)
{
    QProgressBar *bar = global::makeBusyBar(accessibleName, parent);
    bar->setFixedSize(160, 4);
    return bar;
}

QLabel *makeStateMessage(const QString &objectName, QWidget *parent)
{
    QLabel *message = global::makeLabel(QString(), parent, true);
    message->setObjectName(objectName);
    message->setAlignment(Qt::AlignCenter);
    return message;
}

} // namespace pelorin::meetings
