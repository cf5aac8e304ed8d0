#include "global/widgets/row_control_stops.h"

#include "global/widgets/accessible_roles.h"
#include "global/widgets/keyboard_reveal.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>

namespace pelorin::global {

/// The control of a row that holds the focus: a button over what the row draws, which draws
/// nothing itself and leaves the mouse to the list.
class RowControlStop : public QAbstractButton
{
public:
    RowControlStop(RowControlStops *owner, QWidget *viewport)
        : QAbstractButton(viewport)
        , m_owner(owner)
    {
        setObjectName(QStringLiteral("rowControlStop"));
        setFocusPolicy(Qt::TabFocus);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setProperty("focusRingGap", 1);
        setProperty("focusRingRadius", 6);
        // Read as a button of the list it lies over, under its own name.
        AccessibleRoles::markButton(this);
        connect(this, &QAbstractButton::clicked, owner, &RowControlStops::press);
        hide();
    }

protected:
    void paintEvent(QPaintEvent *) override {}
    bool focusNextPrevChild(bool next) override
    {
        // Past the last control, on from the list, as Tab on the list itself goes.
        return m_owner->step(next) || QAbstractButton::focusNextPrevChild(next);
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        // Enter comes as Space (ControlInput).
        const bool plain = !(event->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier));
        if (plain && event->key() == Qt::Key_Space) {
            QAbstractButton::keyPressEvent(event);
            return;
        }
        // A modifier held before its key (Shift before Shift+Tab) keeps the stop.
        switch (event->key()) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Meta:
            event->accept();
            return;
        default:
            break;
        }
        m_owner->forwardKey(event);
    }
    void focusOutEvent(QFocusEvent *event) override
    {
        QAbstractButton::focusOutEvent(event);
        // A menu the control opened takes the focus for a while; anything else ends the stop.
        if (event->reason() != Qt::PopupFocusReason)
            m_owner->dropStop();
    }

private:
    RowControlStops *m_owner;
};

RowControlStops::RowControlStops(QAbstractItemView *view, RowControlsOf stops)
    : QObject(view)
    , m_view(view)
    , m_viewport(view->viewport())
    , m_stopsOf(std::move(stops))
{
    view->installEventFilter(this);
    m_viewport->installEventFilter(this);
}

QWidget *RowControlStops::focusedStop() const
{
    for (const QPointer<RowControlStop> &button : m_buttons) {
        if (button && button->hasFocus())
            return button;
    }
    return nullptr;
}

QList<RowControl> RowControlStops::stopsOf(const QModelIndex &row) const
{
    if (!row.isValid() || row.model() != m_view->model())
        return {};
    return m_stopsOf(row, m_view->visualRect(row));
}

bool RowControlStops::enter(const QModelIndex &row, int stop)
{
    if (stop < 0 || stop >= stopsOf(row).size())
        return false;
    KeyboardReveal::reveal(m_view, row);
    const QList<RowControl> stops = stopsOf(row);
    if (stop >= stops.size())
        return false;
    // A button of its own for each control, so the focus moves from one to the next.
    while (m_buttons.size() <= stop)
        m_buttons.append(new RowControlStop(this, m_viewport));
    RowControlStop *button = m_buttons.at(stop);
    m_row = row;
    m_stop = stop;
    button->setText(stops.at(stop).name);
    button->setAccessibleName(stops.at(stop).name);
    button->setGeometry(stops.at(stop).rect);
    button->show();
    button->raise();
    button->setFocus(Qt::TabFocusReason);
    return true;
}

bool RowControlStops::step(bool next)
{
    const QPersistentModelIndex row = m_row;
    const int stop = m_stop + (next ? 1 : -1);
    if (stop >= 0 && row.isValid() && enter(row, stop))
        return true;
    backToRow(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    // Shift+Tab ends on the row; Tab goes on from it.
    return !next;
}

void RowControlStops::press()
{
    const QList<RowControl> stops = stopsOf(m_row);
    const std::function<void()> action =
        m_stop >= 0 && m_stop < stops.size() ? stops.at(m_stop).press : std::function<void()>();
    // What the control opens (a menu, a question) gives the focus back to the row.
    backToRow(Qt::OtherFocusReason);
    if (action)
        action();
}

void RowControlStops::forwardKey(QKeyEvent *event)
{
    backToRow(Qt::OtherFocusReason);
    // Sent on from the list (and up from it when the list leaves the key, as Escape closing a
    // dialog); the key is then done with here, or it would reach the list a second time.
    QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text());
    QCoreApplication::sendEvent(m_view, &copy);
    event->accept();
}

void RowControlStops::backToRow(Qt::FocusReason reason)
{
    if (m_row.isValid())
        m_view->setCurrentIndex(m_row);
    m_view->setFocus(reason);
    dropStop();
}

void RowControlStops::dropStop()
{
    // Moved on to the row's next control: only the one left goes.
    QWidget *focused = focusedStop();
    if (!focused) {
        m_row = QPersistentModelIndex();
        m_stop = -1;
    }
    for (const QPointer<RowControlStop> &button : std::as_const(m_buttons)) {
        if (button && button != focused)
            button->hide();
    }
}

bool RowControlStops::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Tab
            && !(key->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier)))
            return enter(m_view->currentIndex(), 0);
        return false;
    }
    // Rows that move under the stop (a row put in above, the list scrolled) take it along.
    if (watched == m_viewport && event->type() == QEvent::Paint && focusedStop()) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                const QList<RowControl> stops = stopsOf(m_row);
                if (QWidget *focused = focusedStop(); focused && m_stop < stops.size())
                    focused->setGeometry(stops.at(m_stop).rect);
            },
            Qt::QueuedConnection);
    }
    return false;
}

} // namespace pelorin::global
