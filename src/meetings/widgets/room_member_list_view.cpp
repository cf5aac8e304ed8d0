/*
 * Shows the room's members and turns clicks and keys on a row into requests, changing no member
 * itself. Both the row controls and keyPressEvent end in openRoleMenu or requestRemoval, which
 * check the model's flags and then emit a signal with the member's id. Whoever listens to
 * roleChosen and removalRequested carries out the change and gives the model its new list.
 */
#include "room_member_list_view.h"

#include "global/widgets/member_role_menu.h"
#include "global/widgets/row_controls.h"
#include "meetings/models/room_rights.h"
#include "meetings/widgets/room_member_delegate.h"
#include "meetings/widgets/room_member_list_model.h"

#include <QKeyEvent>
#include <QMenu>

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
    // Holds because the delegate gives each row the same fixed height; it spares the view from
    // measuring them one by one.
    setUniformItemSizes(true);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // A click on a row's role picker or remove cross presses it; Tab reaches each.
    global::RowControls::attach(this, [this](const QModelIndex &index, const QRect &rowRect) {
        // The callbacks keep the plain row number, since a QModelIndex is not meant to be held
        // across model changes. Both methods look the row up again and recheck its flags when they
        // run.
        const int row = index.row();
        return global::RowControls::roleAndRemove(
            index.data(RoomMemberListModel::NameRole).toString(),
            index.data(RoomMemberListModel::RoleTextRole).toString(),
            m_delegate->selectorRect(rowRect, index),
            m_delegate->deleteRect(rowRect, index),
            [this, row] { openRoleMenu(row); },
            [this, row] { requestRemoval(row); });
    });
}

QMenu *RoomMemberListView::openRoleMenu(int row)
{
    const QModelIndex index = m_model->index(row);
    // Refuses rows without a selector here, so the mouse and the keyboard follow the same rule;
    // keyPressEvent reads the null as "no menu opened".
    if (!index.isValid() || !index.data(RoomMemberListModel::SelectorRole).toBool())
        return nullptr;
    // At most one role menu stays open. The QPointer turns null by itself once a menu is
    // destroyed, so a stale menu is not touched.
    if (m_menu)
        m_menu->close();
    // The id is taken now and captured below, so a choice still names this member if the rows
    // shift while the menu is open.
    const QString memberId = index.data(RoomMemberListModel::MemberIdRole).toString();
    const QString current = index.data(RoomMemberListModel::MemberRoleRole).toString();
    // visualRect answers in viewport coordinates, which is why the corner is later mapped through
    // viewport() and not through the view.
    const QRect selector = m_delegate->selectorRect(visualRect(index), index);
    global::MemberRoleMenu spec{QStringLiteral("roomMemberRoleMenu"),
                                index.data(RoomMemberListModel::NameRole).toString(),
                                RoomRights::roles(),
                                current};
    m_menu = global::popupMemberRoleMenu(
        this,
        std::move(spec),
        viewport()->mapToGlobal(selector.bottomLeft()),
        [this, memberId](const QString &chosen) { Q_EMIT roleChosen(memberId, chosen); });
    return m_menu;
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
    const auto openMenu = [this](int row) {
        return openRoleMenu(row) != nullptr;
    };
    const auto remove = [this](int row) {
        requestRemoval(row);
    };
    // A key that is not taken as a row command goes on to QListView, which keeps its own handling
    // such as moving with the arrows.
    if (!global::takeMemberRowKey(*event, currentIndex(), openMenu, remove))
        QListView::keyPressEvent(event);
}

} // namespace pelorin::meetings
