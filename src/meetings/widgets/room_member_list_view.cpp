#include "room_member_list_view.h"

#include "meetings/models/room_rights.h"
#include "meetings/widgets/room_member_delegate.h"
#include "meetings/widgets/room_member_list_model.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

namespace pelorin::meetings {

RoomMemberListView::RoomMemberListView(QWidget *parent)
    : QListView(parent)
    , m_model(new RoomMemberListModel(this))
    , m_delegate(new RoomMemberDelegate(this))
{
    setObjectName(QStringLiteral("roomMemberList"));
    setAccessibleName(QStringLiteral("Current Members"));
    setModel(m_model);
    setItemDelegate(m_delegate);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

QMenu *RoomMemberListView::openRoleMenu(int row)
{
    const QModelIndex index = m_model->index(row);
    if (!index.isValid() || !index.data(RoomMemberListModel::SelectorRole).toBool())
        return nullptr;
    if (m_menu)
        m_menu->close();
    const QString memberId = index.data(RoomMemberListModel::MemberIdRole).toString();
    const QString current = index.data(RoomMemberListModel::MemberRoleRole).toString();
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("roomMemberRoleMenu"));
    menu->setAccessibleName(QStringLiteral("Role of ")
                            + index.data(RoomMemberListModel::NameRole).toString());
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const auto &[label, value] : RoomRights::roles()) {
        QAction *action = menu->addAction(label);
        action->setCheckable(true);
        action->setChecked(value == current);
        action->setData(value);
        const QString chosen = value;
        connect(action, &QAction::triggered, this, [this, memberId, chosen, current] {
            // The member's own role again changes nothing.
            if (chosen != current)
                Q_EMIT roleChosen(memberId, chosen);
        });
        if (value == current)
            menu->setActiveAction(action);
    }
    m_menu = menu;
    const QRect selector = m_delegate->selectorRect(visualRect(index), index);
    menu->popup(viewport()->mapToGlobal(selector.bottomLeft()));
    return menu;
}

void RoomMemberListView::requestRemoval(int row)
{
    const QModelIndex index = m_model->index(row);
    if (!index.isValid() || !index.data(RoomMemberListModel::RemovableRole).toBool())
        return;
    Q_EMIT removalRequested(index.data(RoomMemberListModel::MemberIdRole).toString());
}

void RoomMemberListView::keyPressEvent(QKeyEvent *event)
{
    const int row = currentIndex().isValid() ? currentIndex().row() : -1;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (row >= 0 && openRoleMenu(row)) {
            event->accept();
            return;
        }
        break;
    case Qt::Key_Delete:
        if (row >= 0) {
            requestRemoval(row);
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    QListView::keyPressEvent(event);
}

void RoomMemberListView::mouseReleaseEvent(QMouseEvent *event)
{
    QListView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint position = event->position().toPoint();
    const QModelIndex index = indexAt(position);
    if (!index.isValid())
        return;
    const QRect rect = visualRect(index);
    if (m_delegate->deleteRect(rect, index).contains(position))
        requestRemoval(index.row());
    else if (m_delegate->selectorRect(rect, index).contains(position))
        openRoleMenu(index.row());
}

} // namespace pelorin::meetings
