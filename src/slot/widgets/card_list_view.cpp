/*
 * Applies one set of view options to a list, so that card lists scroll and resize alike.
 */
#include "card_list_view.h"

#include "global/widgets/see_through_list.h"

#include <QListView>

namespace pelorin::slot {

void CardListView::configure(QListView *view)
{
    view->setFrameShape(QFrame::NoFrame);
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setResizeMode(QListView::Adjust);
    // Reports mouse moves without a pressed button, which hover effects need.
    view->setMouseTracking(true);
    global::setSeeThrough(view);
}

} // namespace pelorin::slot
