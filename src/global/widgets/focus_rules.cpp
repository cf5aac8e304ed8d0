/*
 * Works out where the keyboard focus starts and where Tab takes it inside a container, asking the
 * live widgets on each call, so controls added later count without being registered. tabStops() is
 * the base: moving the focus, choosing the first field and the reading order start from its list.
 * For a page, keepReadingOrder() installs an application-wide filter that, ahead of a Tab, places
 * the stops with laidOutIn(), sorts them with readingOrder() and writes the result back into the
 * window's Tab order.
 */
#include "focus_rules.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>

namespace pelorin::global::FocusRules {

namespace {

// Marks a button that is no push button as its container's default.
constexpr const char *defaultProperty = "pelorinDefaultButton";

// isVisibleTo() rather than isVisible() lets this answer before the window is shown, so a form can
// pick its first field early. A widget with a focus proxy is passed over because the proxy takes
// the focus in its place.
bool isTabStop(const QWidget *widget, const QWidget *container)
{
    return (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy() && widget->isEnabled()
           && widget->isVisibleTo(container->window()) && widget->isVisibleTo(container);
}

/// Puts its page's Tab stops in reading order before each Tab in the page's window.
class ReadingOrderKeeper : public QObject
{
public:
    explicit ReadingOrderKeeper(QWidget *page)
        : QObject(page)
        , m_page(page)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The filter sits on the application and sees a key press for other receivers too, such as
        // the parents an unhandled key climbs to. Acting only for the focus widget avoids that
        // repeated work and makes the cast of watched below valid.
        if (event->type() != QEvent::KeyPress || watched != QApplication::focusWidget())
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        if (tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            && m_page->isVisible() && m_page->window() == static_cast<QWidget *>(watched)->window())
            order();
        // The key goes on to Qt, which then moves the focus along the order just set.
        return false;
    }

private:
    void order()
    {
        // Stops A, B, C give setTabOrder(A, B), then (B, C): A keeps its place in the window's
        // chain and the others line up behind it. The pairs must run front to back, as each call
        // moves its second widget behind its first.
        const QList<QWidget *> stops = stopsInReadingOrder(m_page);
        for (qsizetype at = 1; at < stops.size(); ++at)
            QWidget::setTabOrder(stops.at(at - 1), stops.at(at));
    }

    QWidget *m_page;
};

bool isTextField(const QWidget *widget)
{
    if (const auto *edit = qobject_cast<const QLineEdit *>(widget))
        return !edit->isReadOnly();
    if (const auto *combo = qobject_cast<const QComboBox *>(widget))
        return combo->isEditable();
    return qobject_cast<const QTextEdit *>(widget) || qobject_cast<const QPlainTextEdit *>(widget)
           || qobject_cast<const QAbstractSpinBox *>(widget);
}

} // namespace

QList<QWidget *> tabStops(QWidget *container)
{
    QList<QWidget *> stops;
    if (!container)
        return stops;
    // The chain is a ring through the whole window, so the walk ends on coming back to container
    // and has to skip widgets outside it.
    for (QWidget *widget = container->nextInFocusChain(); widget && widget != container;
         widget = widget->nextInFocusChain()) {
        if (container->isAncestorOf(widget) && isTabStop(widget, container)
            && !stops.contains(widget))
            stops.append(widget);
    }
    return stops;
}

bool moveFocusWithin(QWidget *container, bool next)
{
    const QList<QWidget *> stops = tabStops(container);
    if (stops.isEmpty())
        return false;
    QWidget *focused = container->focusWidget();
    if (focused && !container->isAncestorOf(focused))
        focused = nullptr;
    qsizetype index = focused ? stops.indexOf(focused) : -1;
    // With three stops and none focused, next starts from 2 and lands on (2 + 1) % 3 = 0, while
    // previous starts from 0 and lands on (0 + 2) % 3 = 2. Adding size - 1 steps back without a
    // negative remainder.
    if (index < 0)
        index = next ? stops.size() - 1 : 0;
    const qsizetype target = (index + (next ? 1 : stops.size() - 1)) % stops.size();
    QWidget *stop = stops.at(target);
    stop->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    // A scroll area brings a stop into view only when Tab starts inside it: one reached from
    // outside (the wrap from the bottom bar to the top) is brought there too.
    for (QWidget *up = stop->parentWidget(); up && up != container; up = up->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(up))
            area->ensureWidgetVisible(stop);
    }
    return true;
}

QWidget *firstField(QWidget *container)
{
    // A container without Tab stops gives null here, before its default button is considered.
    const QList<QWidget *> stops = tabStops(container);
    if (stops.isEmpty())
        return nullptr;
    for (QWidget *widget : stops) {
        if (isTextField(widget))
            return widget;
    }
    // Without a field, the action Enter would take is the natural start.
    if (QAbstractButton *button = defaultButton(container))
        return button;
    return stops.constFirst();
}

bool focusFirstField(QWidget *container)
{
    QWidget *chosen = firstField(container);
    if (!chosen)
        return false;
    chosen->setFocus(Qt::OtherFocusReason);
    return true;
}

void setDefault(QAbstractButton *button)
{
    // Earlier marks stay in place; with several, defaultButton() takes the first one it finds
    // enabled and visible.
    button->setProperty(defaultProperty, true);
}

QAbstractButton *defaultButton(QWidget *container)
{
    if (!container)
        return nullptr;
    const QList<QAbstractButton *> buttons = container->findChildren<QAbstractButton *>();
    for (QAbstractButton *button : buttons) {
        const auto *push = qobject_cast<QPushButton *>(button);
        const bool isDefault =
            (push && push->isDefault()) || button->property(defaultProperty).toBool();
        if (isDefault && button->isEnabled() && button->isVisibleTo(container))
            return button;
    }
    return nullptr;
}

bool clickDefaultButton(QWidget *container)
{
    QAbstractButton *button = defaultButton(container);
    if (!button)
        return false;
    button->click();
    return true;
}

QRect laidOutIn(QWidget *widget, QWidget *top)
{
    QPoint at;
    for (QWidget *step = widget; step && step != top; step = step->parentWidget()) {
        QWidget *viewport = step->parentWidget();
        auto *area = viewport ? qobject_cast<QScrollArea *>(viewport->parentWidget()) : nullptr;
        // A scroll area scrolls by moving its content widget, so that widget's position is the
        // scroll offset and is left out. A field at y 500 in content scrolled by 300 counts as
        // 500, not 200, and the order does not change with scrolling.
        if (area && area->viewport() == viewport && area->widget() == step)
            continue;
        at += step->pos();
    }
    return QRect(at, widget->size());
}

QList<QWidget *> readingOrder(QList<Place> places)
{
    std::stable_sort(places.begin(), places.end(), [](const Place &a, const Place &b) {
        return a.rect.top() < b.rect.top();
    });
    QList<QList<Place>> lines;
    int bottom = 0;
    for (const Place &place : std::as_const(places)) {
        // A control 40 high at top 10 ends at 49. One of the same height at top 20 has its middle
        // at 39, so it joins the line and moves the bottom to 59; one at top 50 has its middle at
        // 69 and starts a new line.
        if (!lines.isEmpty() && place.rect.center().y() <= bottom) {
            lines.last().append(place);
            bottom = std::max(bottom, place.rect.bottom());
            continue;
        }
        lines.append({place});
        bottom = place.rect.bottom();
    }
    QList<QWidget *> order;
    for (QList<Place> &line : lines) {
        std::stable_sort(line.begin(), line.end(), [](const Place &a, const Place &b) {
            return a.rect.left() < b.rect.left();
        });
        for (const Place &place : std::as_const(line))
            order.append(place.widget);
    }
    return order;
}

QList<QWidget *> stopsInReadingOrder(QWidget *page)
{
    QList<Place> places;
    QList<QWidget *> floating;
    for (QWidget *stop : tabStops(page)) {
        // A row's own control lies over its list and is reached from the row.
        auto *up = stop->parentWidget();
        auto *view = up ? qobject_cast<QAbstractItemView *>(up->parentWidget()) : nullptr;
        if (view && view->viewport() == up)
            continue;
        if (stop->property("floatingButton").toBool())
            floating.append(stop);
        else
            places.append({stop, laidOutIn(stop, page)});
    }
    return readingOrder(places) + floating;
}

void keepReadingOrder(QWidget *page)
{
    // The page owns the keeper, which goes with it. Each call adds another filter, so call this
    // once per page.
    if (page)
        new ReadingOrderKeeper(page);
}

} // namespace pelorin::global::FocusRules
