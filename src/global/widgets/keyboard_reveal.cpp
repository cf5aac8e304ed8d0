#include "global/widgets/keyboard_reveal.h"

#include "global/widgets/bottom_room.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>

namespace pelorin::global {

namespace {

/// How far to scroll so that the span from start, length long, shows in [0, room): the least
/// move that shows it whole, or, for a span longer than the room, one that shows its start.
int shiftToShow(int start, int length, int room)
{
    if (start < 0)
        return start;
    const int end = start + length;
    if (end <= room)
        return 0;
    if (length > room)
        return start >= room ? start : 0;
    return end - room;
}

} // namespace

// Watches the whole application: a key opens a turn of keyboard moves that lasts until the event
// loop turns; a mouse press ends it, and a held button keeps every move where it is.
class KeyboardRevealTracker : public QObject
{
public:
    explicit KeyboardRevealTracker(QObject *parent)
        : QObject(parent)
    {
        m_turnEnd.setSingleShot(true);
        m_turnEnd.setInterval(0);
        // A timer, not a queued call: what the key itself queued still belongs to its turn.
        connect(&m_turnEnd, &QTimer::timeout, this, [this] { m_keyTurn = false; });
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
            watch(now);
            if (now)
                follow(now);
        });
    }

    bool keyboardMoving() const
    {
        return m_keyTurn && m_buttons == Qt::NoButton
               && QGuiApplication::mouseButtons() == Qt::NoButton;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
            if (watched->isWidgetType()) {
                m_keyTurn = true;
                m_turnEnd.start();
                // The view the key goes to, its model set since it took the focus.
                watch(QApplication::focusWidget());
            }
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            m_keyTurn = false;
            ++m_presses;
            m_buttons = static_cast<QMouseEvent *>(event)->buttons();
            break;
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
            m_buttons = static_cast<QMouseEvent *>(event)->buttons();
            break;
        default:
            break;
        }
        return false;
    }

private:
    /// Follows the current item of the focused view.
    void watch(QWidget *focus)
    {
        auto *view = qobject_cast<QAbstractItemView *>(focus);
        QItemSelectionModel *selection = view ? view->selectionModel() : nullptr;
        if (selection == m_selection)
            return;
        disconnect(m_currentWatch);
        m_selection = selection;
        if (!selection)
            return;
        m_currentWatch = connect(selection,
                                 &QItemSelectionModel::currentChanged,
                                 this,
                                 [this, view = QPointer<QAbstractItemView>(view)] {
                                     if (view && view->hasFocus())
                                         follow(view);
                                 });
    }

    void follow(QWidget *focus)
    {
        if (!keyboardMoving())
            return;
        KeyboardReveal::revealFocusOf(focus);
        // Once more when the page has laid out what the move showed, unless the mouse came since.
        const quint64 presses = m_presses;
        QTimer::singleShot(0, this, [this, presses, focus = QPointer<QWidget>(focus)] {
            if (focus && focus == QApplication::focusWidget() && presses == m_presses
                && m_buttons == Qt::NoButton && QGuiApplication::mouseButtons() == Qt::NoButton)
                KeyboardReveal::revealFocusOf(focus);
        });
    }

    bool m_keyTurn = false;
    QTimer m_turnEnd;
    Qt::MouseButtons m_buttons;
    quint64 m_presses = 0;
    QPointer<QItemSelectionModel> m_selection;
    QMetaObject::Connection m_currentWatch;
};

namespace {
QPointer<KeyboardRevealTracker> tracker;
} // namespace

void KeyboardReveal::install()
{
    if (tracker || !qApp)
        return;
    tracker = new KeyboardRevealTracker(qApp);
    qApp->installEventFilter(tracker);
}

bool KeyboardReveal::keyboardMoving()
{
    return tracker && tracker->keyboardMoving();
}

void KeyboardReveal::reveal(QWidget *widget, const QRect &rect)
{
    if (!widget || rect.isEmpty() || !widget->isVisible())
        return;
    for (QWidget *at = widget; at && !at->isWindow(); at = at->parentWidget()) {
        auto *area = qobject_cast<QAbstractScrollArea *>(at->parentWidget());
        if (!area || area->viewport() != at)
            continue;
        const QRect shown(widget->mapTo(at, rect.topLeft()), rect.size());
        // A view that scrolls by items has brought it in its own way.
        const auto *view = qobject_cast<QAbstractItemView *>(area);
        if (!view || view->verticalScrollMode() == QAbstractItemView::ScrollPerPixel) {
            QScrollBar *bar = area->verticalScrollBar();
            const int room = at->height() - BottomRoom::of(area);
            bar->setValue(bar->value() + shiftToShow(shown.top(), shown.height(), room));
        }
        if (!view || view->horizontalScrollMode() == QAbstractItemView::ScrollPerPixel) {
            QScrollBar *bar = area->horizontalScrollBar();
            bar->setValue(bar->value() + shiftToShow(shown.left(), shown.width(), at->width()));
        }
    }
}

void KeyboardReveal::reveal(QAbstractItemView *view, const QModelIndex &index)
{
    if (!view || !index.isValid() || index.model() != view->model())
        return;
    view->scrollTo(index);
    reveal(view->viewport(), view->visualRect(index));
}

void KeyboardReveal::revealFocusOf(QWidget *widget)
{
    if (!widget)
        return;
    // A view that keeps its place itself (a chat following its newest message) shows whole.
    auto *view = qobject_cast<QAbstractItemView *>(widget);
    if (view && view->hasAutoScroll() && view->currentIndex().isValid())
        reveal(view, view->currentIndex());
    else
        reveal(widget, widget->rect());
}

} // namespace pelorin::global
