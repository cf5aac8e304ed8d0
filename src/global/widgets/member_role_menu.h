#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <utility>

class QKeyEvent;
class QMenu;
class QModelIndex;
class QPoint;
class QWidget;

namespace pelorin::global {

/// What the role menu of one member of a member list offers.
struct MemberRoleMenu
{
    QString objectName;
    /// The member's name, in the menu's accessible name.
    QString memberName;
    /// Label and value of each role, in menu order.
    QList<std::pair<QString, QString>> roles;
    /// The member's own role: checked and active.
    QString current;
};

/// Shows the role menu at the global point at, a child of owner that deletes itself when
/// closed. Choosing another role than the member's own calls chosen with its value; the
/// member's own again does nothing.
QMenu *popupMemberRoleMenu(QWidget *owner,
                           MemberRoleMenu menu,
                           const QPoint &at,
                           std::function<void(const QString &)> chosen);

/// The keys of a member list on its current row: Enter, Space or F2 open the row's role menu
/// (openMenu tells whether the row has one), Delete or Backspace ask for its removal. True
/// when the key was taken; any other key, or none current, is left to the view.
bool takeMemberRowKey(const QKeyEvent &event,
                      const QModelIndex &current,
                      const std::function<bool(int)> &openMenu,
                      const std::function<void(int)> &remove);

} // namespace pelorin::global
