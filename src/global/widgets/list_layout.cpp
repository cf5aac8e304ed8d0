/*
 * Switches a list view between wrapping tiles and a single column of rows.
 */
#include "list_layout.h"

#include <QListView>

namespace pelorin::global {

void ListLayout::apply(QListView *view, bool grid)
{
    if (grid) {
        view->setViewMode(QListView::IconMode);
        view->setFlow(QListView::LeftToRight);
        view->setWrapping(true);
        // Icon mode by itself lets the user drag items about; Static stops that.
        view->setMovement(QListView::Static);
    } else {
        view->setViewMode(QListView::ListMode);
        view->setFlow(QListView::TopToBottom);
        view->setWrapping(false);
        // An empty size turns off any fixed grid cell set for the tiles.
        view->setGridSize(QSize());
    }
}

} // namespace pelorin::global
