#include "corvale_member_list_view.h"

#include "core/models/corvale_roles.h"
#include "core/screens/corvale_member_delegate.h"
#include "core/screens/corvale_member_list_model.h"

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
    fitHeight();
}

int CorvaleMemberListView::rowsHeight(int) const
{
    const int row = m_delegate->isNarrow() ? CorvaleMemberDelegate::narrowHeight
                                           : CorvaleMemberDelegate::wideHeight;
    return m_model->rowCount() * row;
}

void CorvaleMemberListView::resizeEvent(QResizeEvent *event)
{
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
    if (m_menu)
        m_menu->close();
    const QString membershipId = index.data(CorvaleMemberListModel::MembershipIdRole).toString();
    const QString current = index.data(CorvaleMemberListModel::MemberRoleRole).toString();
    const QString name = index.data(CorvaleMemberListModel::NameRole).toString();
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("memberRoleMenu"));
    menu->setAccessibleName(QStringLiteral("Role of ") + name);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const auto &[label, value] : CorvaleRoles::roleOptions(m_model->currentRole())) {
        QAction *action = menu->addAction(label);
        action->setCheckable(true);
        action->setChecked(value == current);
        const QString chosen = value;
        connect(action, &QAction::triggered, this, [this, membershipId, chosen, current, name] {
            if (chosen != current)
                emit roleChosen(membershipId, chosen, name);
        });
        if (value == current)
            menu->setActiveAction(action);
    }
    m_menu = menu;
    const QRect selector = m_delegate->selectorRect(visualRect(index), index);
    menu->popup(viewport()->mapToGlobal(selector.bottomLeft()));
    return menu;
}

void CorvaleMemberListView::requestRemoval(int row)
{
    const QModelIndex index = m_model->index(row);
    if (!index.isValid() || !index.data(CorvaleMemberListModel::EditableRole).toBool())
        return;
    emit removalRequested(index.data(CorvaleMemberListModel::MembershipIdRole).toString(),
                          index.data(CorvaleMemberListModel::NameRole).toString());
}

void CorvaleMemberListView::keyPressEvent(QKeyEvent *event)
{
    const int row = currentIndex().isValid() ? currentIndex().row() : -1;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_F2:
        if (row >= 0 && openRoleMenu(row)) {
            event->accept();
            return;
        }
        break;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        if (row >= 0) {
            requestRemoval(row);
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    GrowingListView::keyPressEvent(event);
}

void CorvaleMemberListView::rowClicked(int row, const QRect &rowRect, QPoint position)
{
    const QModelIndex index = m_model->index(row);
    if (m_delegate->deleteRect(rowRect, index).contains(position))
        requestRemoval(row);
    else if (m_delegate->selectorRect(rowRect, index).contains(position))
        openRoleMenu(row);
}

} // namespace pelorin::core
