#include "focus_rules.h"

#include "global/widgets/overlay_frame.h"
#include "global/widgets/panel_dialog.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>

namespace pelorin::global::FocusRules {

namespace {

// Marks a button that is no push button as its container's default.
constexpr const char *defaultProperty = "pelorinDefaultButton";

bool isTabStop(const QWidget *widget, const QWidget *container)
{
    return (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy() && widget->isEnabled()
           && widget->isVisibleTo(container->window()) && widget->isVisibleTo(container);
}

/// Clicks its button on Enter and Return.
class EnterClicks : public QObject
{
public:
    explicit EnterClicks(QAbstractButton *button)
        : QObject(button)
        , m_button(button)
    {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_button && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_button->isEnabled()) {
                m_button->click();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QAbstractButton *m_button;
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

bool focusFirstField(QWidget *container)
{
    const QList<QWidget *> stops = tabStops(container);
    if (stops.isEmpty())
        return false;
    QWidget *chosen = nullptr;
    for (QWidget *widget : stops) {
        if (isTextField(widget)) {
            chosen = widget;
            break;
        }
    }
    // Without a field, the action Enter would take is the natural start.
    if (!chosen)
        chosen = defaultButton(container);
    if (!chosen)
        chosen = stops.constFirst();
    chosen->setFocus(Qt::OtherFocusReason);
    return true;
}

void setDefault(QAbstractButton *button)
{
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

void focusFirstFieldWhenShown(QWidget *container)
{
    QPointer<QWidget> page(container);
    QTimer::singleShot(0, container, [page] {
        if (!page || !page->isVisible())
            return;
        QWidget *focused = QApplication::focusWidget();
        if (focused && page->isAncestorOf(focused))
            return;
        focusFirstField(page);
    });
}

void focusFirstFieldWhenLoaded(QWidget *content)
{
    if (!content || !content->isVisible())
        return;
    if (auto *dialog = OverlayFrame::enclosing<PanelDialog>(content))
        dialog->orderTabs();
    QWidget *focused = QApplication::focusWidget();
    if (focused && (focused == content || content->isAncestorOf(focused)))
        return;
    // The innermost dialog frame around content: the focus may be taken back from its controls.
    if (focused) {
        auto *frame = OverlayFrame::enclosing<OverlayFrame>(content);
        if (!frame || (frame != focused && !frame->isAncestorOf(focused)))
            return;
    }
    focusFirstField(content);
}

void activateOnEnter(QAbstractButton *button)
{
    if (button)
        button->installEventFilter(new EnterClicks(button));
}

} // namespace pelorin::global::FocusRules
