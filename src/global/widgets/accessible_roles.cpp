#include "accessible_roles.h"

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

    QStringList actionNames() const override
    {
        if (role() == QAccessible::Button)
            return {pressAction()};
        return QAccessibleWidget::actionNames();
    }

    void doAction(const QString &actionName) override
    {
        if (role() == QAccessible::Button && actionName == pressAction()) {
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
    // An interface made before (a name set earlier may make one) would keep the old role.
    if (QAccessibleInterface *made = QAccessible::queryAccessibleInterface(widget)) {
        if (made->role() != role)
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

} // namespace pelorin::global::AccessibleRoles
