#include "uncovered_column.h"

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace pelorin::global {

namespace {

// The marked columns, few and read on every layout of the panel: kept apart rather than found
// among all the page's widgets.
QList<QPointer<QWidget>> &marked()
{
    static QList<QPointer<QWidget>> columns;
    return columns;
}

} // namespace

void UncoveredColumn::mark(QWidget *column, bool uncovered)
{
    if (!column)
        return;
    QList<QPointer<QWidget>> &columns = marked();
    columns.removeAll(nullptr);
    const bool listed = columns.contains(column);
    if (uncovered && !listed)
        columns.append(column);
    else if (!uncovered && listed)
        columns.removeAll(column);
}

int UncoveredColumn::rightEdge(const QWidget *within)
{
    int edge = -1;
    if (!within)
        return edge;
    for (const QPointer<QWidget> &column : std::as_const(marked())) {
        if (!column || !within->isAncestorOf(column) || !column->isVisibleTo(within))
            continue;
        const QPoint right = column->mapTo(within, QPoint(column->width(), 0));
        edge = std::max(edge, right.x());
    }
    return edge;
}

} // namespace pelorin::global
