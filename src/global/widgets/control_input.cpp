#include "global/widgets/control_input.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QRadioButton>
#include <QWidget>

namespace pelorin::global::ControlInput {

namespace {

/// Controls whose value the wheel changes.
bool turnsWithWheel(const QWidget *widget)
{
    return qobject_cast<const QComboBox *>(widget)
           || qobject_cast<const QAbstractSpinBox *>(widget);
}

/// Buttons that Enter presses as Space does.
bool pressesOnEnter(const QWidget *widget)
{
    return qobject_cast<const QAbstractButton *>(widget) && !qobject_cast<const QCheckBox *>(widget)
           && !qobject_cast<const QRadioButton *>(widget);
}

bool isPlainEnter(const QKeyEvent *key)
{
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
           && !(key->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier));
}

/// On each control it is put on: Enter as Space, the wheel only while focused.
class ControlFilter : public QObject
{
public:
    using QObject::QObject;

    void take(QWidget *widget)
    {
        if (turnsWithWheel(widget)) {
            // The wheel would otherwise hand it the focus on the way and change its value.
            if (widget->focusPolicy() == Qt::WheelFocus)
                widget->setFocusPolicy(Qt::StrongFocus);
        } else if (!pressesOnEnter(widget)) {
            return;
        }
        // A widget polished again keeps one filter: installing moves it to the front.
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *widget = static_cast<QWidget *>(watched);
        const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
        if (key && isPlainEnter(static_cast<QKeyEvent *>(event)) && pressesOnEnter(widget)
            && widget->isEnabled()) {
            QKeyEvent space(event->type(),
                            Qt::Key_Space,
                            Qt::NoModifier,
                            QStringLiteral(" "),
                            static_cast<QKeyEvent *>(event)->isAutoRepeat());
            QCoreApplication::sendEvent(widget, &space);
            return true;
        }
        if (event->type() == QEvent::Wheel && turnsWithWheel(widget) && !widget->hasFocus()) {
            // Ignored, the turn goes on to the parents: the page or list holding it scrolls.
            event->ignore();
            return true;
        }
        return false;
    }
};

/// Puts the control filter on each control as it is polished, before it takes any input.
class PolishWatch : public QObject
{
public:
    explicit PolishWatch(QApplication *app)
        : QObject(app)
        , m_filter(new ControlFilter(this))
    {
        const QList<QWidget *> widgets = QApplication::allWidgets();
        for (QWidget *widget : widgets)
            m_filter->take(widget);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Polish && watched->isWidgetType())
            m_filter->take(static_cast<QWidget *>(watched));
        return false;
    }

private:
    ControlFilter *m_filter;
};

QPointer<PolishWatch> installed;

} // namespace

void install(QApplication *app)
{
    if (installed || !app)
        return;
    installed = new PolishWatch(app);
    app->installEventFilter(installed);
}

} // namespace pelorin::global::ControlInput
