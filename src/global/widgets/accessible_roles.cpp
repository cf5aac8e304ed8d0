#include "accessible_roles.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace pelorin::global::AccessibleRoles {

namespace {

constexpr const char *roleProperty = "kitAccessibleRole";

class KitAccessibleWidget : public QAccessibleWidget
{
public:
    KitAccessibleWidget(QWidget *widget, QAccessible::Role role)
        : QAccessibleWidget(widget, role)
    {}

    QString text(QAccessible::Text t) const override
    {
        // A button without a name of its own is named by its label, as Qt's buttons are.
        const auto *button = qobject_cast<const QAbstractButton *>(widget());
        if (t == QAccessible::Name && button && widget()->accessibleName().isEmpty())
            return button->text();
        return QAccessibleWidget::text(t);
    }

    QAccessibleInterface *parent() const override
    {
        // An editor open on a cell of an item view is the view's child (the view lists it in
        // the cell's place), not its viewport's.
        if (QWidget *up = widget()->parentWidget()) {
            auto *view = qobject_cast<QAbstractItemView *>(up->parentWidget());
            if (view && view->viewport() == up)
                return QAccessible::queryAccessibleInterface(view);
        }
        return QAccessibleWidget::parent();
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (const auto *button = qobject_cast<const QAbstractButton *>(widget())) {
            state.pressed = button->isDown();
            if (button->isCheckable()) {
                state.checkable = true;
                state.checked = button->isChecked();
            }
        }
        return state;
    }

    QStringList actionNames() const override
    {
        if (role() != QAccessible::Button)
            return QAccessibleWidget::actionNames();
        const auto *button = qobject_cast<const QAbstractButton *>(widget());
        if (button && button->isCheckable())
            return {toggleAction(), pressAction()};
        return {pressAction()};
    }

    void doAction(const QString &actionName) override
    {
        // Pressing or toggling acts as a click does: a checkable button's work hangs on its
        // click, which a bare toggle of its checked state would skip.
        if (role() == QAccessible::Button
            && (actionName == pressAction() || actionName == toggleAction())) {
            if (widget()->isEnabled())
                QMetaObject::invokeMethod(widget(), "click");
            return;
        }
        QAccessibleWidget::doAction(actionName);
    }
};

QAccessibleInterface *kitFactory(const QString &, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    const QVariant role = object->property(roleProperty);
    if (!role.isValid())
        return nullptr;
    return new KitAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Role(role.toInt()));
}

void mark(QWidget *widget, QAccessible::Role role)
{
    static const bool installed = [] {
        QAccessible::installFactory(kitFactory);
        return true;
    }();
    Q_UNUSED(installed);
    if (!widget)
        return;
    widget->setProperty(roleProperty, int(role));
    // An interface made before (a name set earlier may make one) would keep the old role, or
    // Qt's own actions for the same role.
    if (QAccessibleInterface *made = QAccessible::queryAccessibleInterface(widget)) {
        if (made->role() != role || !dynamic_cast<KitAccessibleWidget *>(made))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
}

} // namespace

void markDialog(QWidget *widget)
{
    mark(widget, QAccessible::Dialog);
}

void markButton(QWidget *widget)
{
    mark(widget, QAccessible::Button);
}

void markGroup(QWidget *widget)
{
    mark(widget, QAccessible::Grouping);
}

} // namespace pelorin::global::AccessibleRoles
