/*
 * Keeps a list's fixed height equal to its rows, so that the surrounding page does the scrolling.
 * Model signals and resizes both lead to fitHeight(), which asks the subclass's rowsHeight() for
 * the current width. Releases of the left button are passed on to rowClicked() with the row under
 * them.
 */
#include "growing_list_view.h"

#include "global/widgets/see_through_list.h"

#include <QMouseEvent>

namespace pelorin::global {

namespace {
// The width rows are measured at before the view has been laid out.
constexpr int unlaidWidth = 600;
} // namespace

GrowingListView::GrowingListView(QWidget *parent)
    : QListView(parent)
{
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setSeeThrough(this);
}

void GrowingListView::setRowsModel(QAbstractItemModel *model)
{
    // Set before connecting, so the view's own handlers for these signals run ahead of
    // fitHeight().
    setModel(model);
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(model, signal, this, &GrowingListView::fitHeight);
    // A changed row may take another number of lines.
    connect(model, &QAbstractItemModel::dataChanged, this, &GrowingListView::fitHeight);
    connect(model, &QAbstractItemModel::modelReset, this, &GrowingListView::fitHeight);
}

int GrowingListView::contentHeight() const
{
    const int width = viewport()->width() > 0 ? viewport()->width() : unlaidWidth;
    return rowsHeight(width) + 2 * frameWidth();
}

QSize GrowingListView::sizeHint() const
{
    return QSize(QListView::sizeHint().width(), contentHeight());
}

QSize GrowingListView::minimumSizeHint() const
{
    return QSize(0, contentHeight());
}

void GrowingListView::fitHeight()
{
    // A new height resizes the view and brings resizeEvent() back here. That settles because the
    // width is unchanged, so rowsHeight() must not depend on the current height.
    setFixedHeight(contentHeight());
    updateGeometry();
}

void GrowingListView::resizeEvent(QResizeEvent *event)
{
    QListView::resizeEvent(event);
    // The rows' lines follow the width.
    fitHeight();
    scheduleDelayedItemsLayout();
}

void GrowingListView::rowClicked(int, const QRect &, QPoint) {}

void GrowingListView::mouseReleaseEvent(QMouseEvent *event)
{
    // The base class goes first, so its selection and click handling is done before rowClicked()
    // runs. A release below the last row has no valid index and reports nothing.
    QListView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint position = event->position().toPoint();
    const QModelIndex index = indexAt(position);
    if (index.isValid())
        rowClicked(index.row(), visualRect(index), position);
}

} // namespace pelorin::global
