#include "corvale_member_list_view.h"

#include "core/models/corvale_roles.h"
#include "core/screens/corvale_member_delegate.h"
#include "core/screens/corvale_member_list_model.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

namespace pelorin::core {

CorvaleMemberListView::CorvaleMemberListView(QWidget *parent)
    : QListView(parent)
    , m_model(new CorvaleMemberListModel(this))
    , m_delegate(new CorvaleMemberDelegate(this))
{
    setObjectName(QStringLiteral("memberList"));
    setAccessibleName(QStringLiteral("Corvale members"));
    setModel(m_model);
    setItemDelegate(m_delegate);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(m_model, signal, this, &CorvaleMemberListView::updateHeight);
    connect(m_model, &QAbstractItemModel::modelReset, this, &CorvaleMemberListView::updateHeight);
    updateHeight();
}

int CorvaleMemberListView::contentHeight() const
{
    const int row = m_delegate->isNarrow() ? CorvaleMemberDelegate::narrowHeight
                                           : CorvaleMemberDelegate::wideHeight;
    return m_model->rowCount() * row + 2 * frameWidth();
}

QSize CorvaleMemberListView::sizeHint() const
{
    return QSize(QListView::sizeHint().width(), contentHeight());
}

QSize CorvaleMemberListView::minimumSizeHint() const
{
    return QSize(0, contentHeight());
}

void CorvaleMemberListView::updateHeight()
{
    setFixedHeight(contentHeight());
    updateGeometry();
}

void CorvaleMemberListView::resizeEvent(QResizeEvent *event)
{
    QListView::resizeEvent(event);
    const bool narrow = viewport()->width() < CorvaleMemberDelegate::narrowWidth;
    if (narrow != m_delegate->isNarrow()) {
        m_delegate->setNarrow(narrow);
        updateHeight();
        scheduleDelayedItemsLayout();
    }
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
    QListView::keyPressEvent(event);
}

void CorvaleMemberListView::mouseReleaseEvent(QMouseEvent *event)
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

} // namespace pelorin::core
