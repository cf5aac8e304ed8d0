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

/// The role menu of one member of a member list, shown at the global point at: the roles
/// (label and value) as checkable entries, the member's own checked and active. Choosing
/// another role than current calls chosen with its value; the member's own again does nothing.
/// The menu is owner's child and deletes itself when closed.
QMenu *popupMemberRoleMenu(QWidget *owner,
                           const QString &objectName,
                           const QString &memberName,
                           const QList<std::pair<QString, QString>> &roles,
                           const QString &current,
                           const QPoint &at,
                           std::function<void(const QString &)> chosen);

/// The keys of a member list on its current row: Enter, Space or F2 open the row's role menu
/// (openMenu tells whether the row has one), Delete or Backspace ask for its removal. True
/// when the key was taken; any other key, or none current, is left to the view.
bool takeMemberRowKey(QKeyEvent *event,
                      const QModelIndex &current,
                      const std::function<bool(int)> &openMenu,
                      const std::function<void(int)> &remove);

} // namespace pelorin::global
