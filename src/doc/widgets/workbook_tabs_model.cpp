/*
 * Keeps the workbook's list of tabs and tells views about changes to it. Calls that add, remove or
 * replace tabs do so between Qt's begin and end calls and announce the current tab afterwards. The
 * list can only be empty before the first tab is added: removeTab() keeps the last one and
 * replaceTabs() ignores an empty list, which currentTab() relies on.
 */
#include "doc/widgets/workbook_tabs_model.h"

namespace pelorin::doc {

WorkbookTabsModel::WorkbookTabsModel(QObject *parent)
    : QAbstractListModel(parent)
{}

int WorkbookTabsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_tabs.size());
}

QVariant WorkbookTabsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_tabs.size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return m_tabs[index.row()].name();
    case Qt::AccessibleTextRole:
        return index.row() == m_currentIndex
                   ? m_tabs[index.row()].name() + QStringLiteral(", current")
                   : m_tabs[index.row()].name();
    case IsCurrentRole:
        return index.row() == m_currentIndex;
    default:
        return {};
    }
}

// Refreshes both the row that lost the current mark and the one that gained it. currentTabChanged
// goes out even when the index stays: the first appendTab() moves from 0 to 0, yet a tab now
// exists there.
void WorkbookTabsModel::emitCurrentChanges(int oldIndex)
{
    if (oldIndex != m_currentIndex) {
        for (const int row : {oldIndex, m_currentIndex}) {
            if (row >= 0 && row < m_tabs.size())
                Q_EMIT dataChanged(index(row), index(row));
        }
    }
    Q_EMIT currentTabChanged();
}

void WorkbookTabsModel::appendTab(SpreadsheetTab tab)
{
    const int row = int(m_tabs.size());
    const int old = m_currentIndex;
    beginInsertRows({}, row, row);
    m_tabs.append(std::move(tab));
    endInsertRows();
    m_currentIndex = row;
    emitCurrentChanges(old);
}

void WorkbookTabsModel::setCurrentIndex(int index)
{
    if (index < 0 || index >= m_tabs.size() || index == m_currentIndex)
        return;
    const int old = m_currentIndex;
    m_currentIndex = index;
    emitCurrentChanges(old);
}

void WorkbookTabsModel::renameTab(int index, const QString &name)
{
    if (index < 0 || index >= m_tabs.size())
        return;
    m_tabs[index] = m_tabs[index].copyWith(name);
    Q_EMIT dataChanged(this->index(index), this->index(index));
}

void WorkbookTabsModel::removeTab(int index)
{
    if (m_tabs.size() <= 1 || index < 0 || index >= m_tabs.size())
        return;
    // A copy, taken before the removal, to compare with the sheet shown afterwards. With three
    // tabs and the last one current, removing the middle one shifts the index from 2 to 1 but
    // keeps the same sheet, so currentTabChanged is not emitted.
    const auto shownBefore = currentTab().state();
    beginRemoveRows({}, index, index);
    m_tabs.removeAt(index);
    if (m_currentIndex >= index && m_currentIndex > 0)
        --m_currentIndex;
    endRemoveRows();
    if (m_currentIndex < m_tabs.size())
        Q_EMIT dataChanged(this->index(m_currentIndex), this->index(m_currentIndex));
    if (currentTab().state() != shownBefore)
        Q_EMIT currentTabChanged();
}

void WorkbookTabsModel::replaceTabs(QList<SpreadsheetTab> tabs)
{
    if (tabs.isEmpty())
        return;
    beginResetModel();
    m_tabs = std::move(tabs);
    m_currentIndex = 0;
    endResetModel();
    Q_EMIT currentTabChanged();
}

} // namespace pelorin::doc
