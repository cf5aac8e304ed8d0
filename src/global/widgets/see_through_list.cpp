/*
 * Clears both backgrounds a list view can paint: its viewport's automatic fill and its styled one.
 */
#include "see_through_list.h"

#include <QListView>

namespace pelorin::global {

void setSeeThrough(QListView *list)
{
    list->viewport()->setAutoFillBackground(false);
    list->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
}

} // namespace pelorin::global
