/*
 * Builds the menu that changes a member's role and maps a member list's keys to opening that menu
 * or removing the row. Both report through callbacks and change no member data themselves.
 */
#include "global/widgets/member_role_menu.h"

#include "global/widgets/popup_placement.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QModelIndex>
#include <QPoint>
#include <QWidget>

#include <memory>

namespace pelorin::global {

QMenu *popupMemberRoleMenu(QWidget *owner,
                           MemberRoleMenu spec,
                           const QPoint &at,
                           std::function<void(const QString &)> chosen)
{
    auto *menu = new QMenu(owner);
    menu->setObjectName(spec.objectName);
    menu->setAccessibleName(QStringLiteral("Role of ") + spec.memberName);
    // The returned pointer is good only until the menu closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // One callback is shared by all the actions, and their connections keep it alive after this
    // function returns.
    auto report = std::make_shared<std::function<void(const QString &)>>(std::move(chosen));
    const QString current = spec.current;
    for (const auto &[label, value] : std::as_const(spec.roles)) {
        QAction *action = menu->addAction(label);
        action->setCheckable(true);
        action->setChecked(value == current);
        action->setData(value);
        const QString role = value;
        // With owner as context, the connection ends if owner is destroyed.
        QObject::connect(action, &QAction::triggered, owner, [report, role, current] {
            if (role != current)
                (*report)(role);
        });
        if (value == current)
            menu->setActiveAction(action);
    }
    keepMenuInsideWindow(menu);
    // Returns at once; the choice arrives later through the callback.
    menu->popup(at);
    return menu;
}

bool takeMemberRowKey(const QKeyEvent &event,
                      const QModelIndex &current,
                      const std::function<bool(int)> &openMenu,
                      const std::function<void(int)> &remove)
{
    if (!current.isValid())
        return false;
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_F2:
        // A row without a menu leaves the key to the view, whereas a removal key is taken whatever
        // the callback does.
        if (!openMenu(current.row()))
            return false;
        break;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        remove(current.row());
        break;
    default:
        return false;
    }
    return true;
}

} // namespace pelorin::global
