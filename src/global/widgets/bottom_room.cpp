/*
 * Adds the room by raising the maximum of the area's vertical scroll bar above what the area set
 * itself. Range changes are handled at once, while resizes and model changes are gathered into one
 * apply() on the next turn of the event loop. m_natural keeps the area's own maximum and m_applied
 * the one set here, which is how the two are told apart when the bar reports a change.
 */
#include "global/widgets/bottom_room.h"

#include "global/widgets/keyboard_reveal.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace pelorin::global {

namespace {

const char roomProperty[] = "pelorinBottomRoom";

} // namespace

BottomRoom::BottomRoom(QAbstractScrollArea *area, int pixels)
    : QObject(area)
    , m_area(area)
    , m_pixels(pixels)
{
    QScrollBar *bar = area->verticalScrollBar();
    // Taken as the area's own range, which holds because keep() makes only one object per area.
    m_natural = bar->maximum();
    connect(bar, &QScrollBar::rangeChanged, this, [this](int, int maximum) {
        // The list set its own range again: the room goes on top of it.
        if (maximum != m_applied)
            follow(maximum);
    });
    if (auto *view = qobject_cast<QAbstractItemView *>(area)) {
        // Pixels, not rows, so the room is the same whatever the rows' height.
        view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        if (QAbstractItemModel *model = view->model()) {
            // Rows that still fit the viewport change no range; their end may still move.
            connect(model, &QAbstractItemModel::rowsInserted, this, &BottomRoom::applyLater);
            connect(model, &QAbstractItemModel::rowsRemoved, this, &BottomRoom::applyLater);
            connect(model, &QAbstractItemModel::modelReset, this, &BottomRoom::applyLater);
            connect(model, &QAbstractItemModel::layoutChanged, this, &BottomRoom::applyLater);
        }
    }
    area->viewport()->installEventFilter(this);
    if (auto *scroll = qobject_cast<QScrollArea *>(area); scroll && scroll->widget())
        scroll->widget()->installEventFilter(this);
    applyLater();
}

void BottomRoom::keep(QAbstractScrollArea *area, int pixels)
{
    if (!area)
        return;
    // A second object would read the already raised maximum as the natural one and add its room on
    // top. Only direct children are searched, so a nested area's room is not mistaken for this
    // one.
    if (auto *room = area->findChild<BottomRoom *>(QString(), Qt::FindDirectChildrenOnly)) {
        room->m_pixels = pixels;
        room->applyLater();
    } else {
        new BottomRoom(area, pixels);
    }
    area->setProperty(roomProperty, pixels);
    // The keyboard's moves come out from under the room.
    KeyboardReveal::install();
}

int BottomRoom::of(const QAbstractScrollArea *area)
{
    return area ? area->property(roomProperty).toInt() : 0;
}

bool BottomRoom::eventFilter(QObject *, QEvent *event)
{
    if (event->type() == QEvent::Resize)
        applyLater();
    // The event is only observed and goes on to its receiver.
    return false;
}

int BottomRoom::shortContentHeight() const
{
    const int offset = m_area->verticalScrollBar()->value();
    if (auto *scroll = qobject_cast<QScrollArea *>(m_area.data())) {
        QWidget *content = scroll->widget();
        // The size hint is used because a resizable content is stretched to the viewport, so its
        // actual height would hide how short it is.
        return content ? content->sizeHint().height() : 0;
    }
    auto *view = qobject_cast<QAbstractItemView *>(m_area.data());
    QAbstractItemModel *model = view ? view->model() : nullptr;
    if (!model)
        return 0;
    const int rows = model->rowCount(view->rootIndex());
    if (rows == 0)
        return 0;
    const QRect last = view->visualRect(model->index(rows - 1, 0, view->rootIndex()));
    // visualRect() is relative to the viewport, so the scroll offset is added back: a last row
    // with bottom 419 at offset 30 ends at 419 + 1 + 30 = 450.
    return last.isValid() ? last.bottom() + 1 + offset : 0;
}

void BottomRoom::follow(int natural)
{
    m_natural = natural;
    apply();
}

void BottomRoom::apply()
{
    m_pending = false;
    if (!m_area)
        return;
    QScrollBar *bar = m_area->verticalScrollBar();
    const int viewport = m_area->viewport()->height();
    // A natural maximum above 0 is content minus viewport, so adding the viewport gives the
    // content height. With maximum 300, viewport 500 and room 80, content is 800 and the new
    // maximum 380. Rows ending at 450 in that viewport give 30, and at 400 they give 0.
    const int content = m_natural > 0 ? m_natural + viewport : shortContentHeight();
    const int wanted = content > 0 ? std::max(0, content + m_pixels - viewport) : 0;
    if (bar->maximum() == wanted)
        return;
    // Must be stored before setMaximum(), which emits rangeChanged() at once; otherwise the
    // handler would take this value for the list's own and add the room again.
    m_applied = wanted;
    bar->setMaximum(wanted);
}

void BottomRoom::applyLater()
{
    // After the list has laid its rows out and set its own range.
    if (m_pending)
        return;
    m_pending = true;
    QTimer::singleShot(0, this, &BottomRoom::apply);
}

} // namespace pelorin::global
