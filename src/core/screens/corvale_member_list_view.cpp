/*
 * Shows the members in a list as tall as its rows and turns clicks and keys into roleChosen and
 * removalRequested; it changes no member itself. The model says which rows are editable, and the
 * delegate says where their controls lie. Mouse and keyboard both end in openRoleMenu() or
 * requestRemoval(), which check the row again. The viewport's width sets the delegate's form, and
 * that form sets the list's height.
 */
#include "corvale_member_list_view.h"

#include "core/models/corvale_roles.h"
#include "core/screens/corvale_member_delegate.h"
#include "core/screens/corvale_member_list_model.h"
#include "global/widgets/member_role_menu.h"
#include "global/widgets/row_controls.h"

#include <QKeyEvent>
#include <QMenu>

namespace pelorin::core {

CorvaleMemberListView::CorvaleMemberListView(QWidget *parent)
    : GrowingListView(parent)
    , m_model(new CorvaleMemberListModel(this))
    , m_delegate(new CorvaleMemberDelegate(this))
{
    setObjectName(QStringLiteral("memberList"));
    setAccessibleName(QStringLiteral("Corvale members"));
    setItemDelegate(m_delegate);
    setRowsModel(m_model);
    // Needs the model and delegate in place, since rowsHeight() reads both.
    fitHeight();
    // A click on a row's role picker or remove cross presses it; Tab reaches each.
    global::RowControls::attach(this, [this](const QModelIndex &index, const QRect &rowRect) {
        const int row = index.row();
        // For a locked row both rectangles are empty, as the delegate paints neither control
        // there.
        return global::RowControls::roleAndRemove(
            index.data(CorvaleMemberListModel::NameRole).toString(),
            index.data(CorvaleMemberListModel::RoleTextRole).toString(),
            m_delegate->selectorRect(rowRect, index),
            m_delegate->deleteRect(rowRect, index),
            [this, row] { openRoleMenu(row); },
            [this, row] { requestRemoval(row); });
    });
}

int CorvaleMemberListView::rowsHeight(int) const
{
    // The height follows the delegate's current form, not the width passed in: five members take
    // 300 px wide or 620 px narrow.
    const int row = m_delegate->isNarrow() ? CorvaleMemberDelegate::narrowHeight
                                           : CorvaleMemberDelegate::wideHeight;
    return m_model->rowCount() * row;
}

void CorvaleMemberListView::resizeEvent(QResizeEvent *event)
{
    // A viewport of 359 px stacks the rows, one of 360 does not. The form must be set before the
    // base handler runs, or the height would be taken from the old one.
    const bool narrow = viewport()->width() < CorvaleMemberDelegate::narrowWidth;
    if (narrow != m_delegate->isNarrow())
        m_delegate->setNarrow(narrow);
    // Takes the height of the rows in their form for this width.
    GrowingListView::resizeEvent(event);
}

QMenu *CorvaleMemberListView::openRoleMenu(int row)
{
    const QModelIndex index = m_model->index(row);
    if (!index.isValid() || !index.data(CorvaleMemberListModel::EditableRole).toBool())
        return nullptr;
    // m_menu is a QPointer, so a menu that has already been deleted reads as null here and is not
    // closed twice.
    if (m_menu)
        m_menu->close();
    // The id and name are copied out because the members may be reloaded while the menu is open,
    // and the row number could then mean another member.
    const QString membershipId = index.data(CorvaleMemberListModel::MembershipIdRole).toString();
    const QString current = index.data(CorvaleMemberListModel::MemberRoleRole).toString();
    const QString name = index.data(CorvaleMemberListModel::NameRole).toString();
    const QRect selector = m_delegate->selectorRect(visualRect(index), index);
    global::MemberRoleMenu spec{QStringLiteral("memberRoleMenu"),
                                name,
                                CorvaleRoles::roleOptions(m_model->currentRole()),
                                current};
    // visualRect() works in viewport coordinates, so the position is mapped through the viewport
    // and not through the list widget.
    m_menu = global::popupMemberRoleMenu(this,
                                         std::move(spec),
                                         viewport()->mapToGlobal(selector.bottomLeft()),
                                         [this, membershipId, name](const QString &chosen) {
                                             emit roleChosen(membershipId, chosen, name);
                                         });
    return m_menu;
}

void CorvaleMemberListView::requestRemoval(int row)
{
    const QModelIndex index = m_model->index(row);
    // A row out of range or locked is ignored silently, so callers need not check first.
    if (!index.isValid() || !index.data(CorvaleMemberListModel::EditableRole).toBool())
        return;
    emit removalRequested(index.data(CorvaleMemberListModel::MembershipIdRole).toString(),
                          index.data(CorvaleMemberListModel::NameRole).toString());
}

void CorvaleMemberListView::keyPressEvent(QKeyEvent *event)
{
    const auto openMenu = [this](int row) {
        // Tells the key helper whether a menu really opened; a locked row gives false.
        return openRoleMenu(row) != nullptr;
    };
    const auto remove = [this](int row) {
        requestRemoval(row);
    };
    // Keys the helper does not take go on to the base list.
    if (!global::takeMemberRowKey(*event, currentIndex(), openMenu, remove))
        GrowingListView::keyPressEvent(event);
}

} // namespace pelorin::core
