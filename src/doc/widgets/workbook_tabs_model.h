#pragma once

#include "doc/models/spreadsheet_tab.h"

#include <QAbstractListModel>
#include <QList>

namespace pelorin::doc {

/// The editor's workbook: its tabs in order and the current tab index, as a list for the
/// sheet tabs bar and the sheet manager.
class WorkbookTabsModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role { IsCurrentRole = Qt::UserRole + 1 };

    explicit WorkbookTabsModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    const QList<SpreadsheetTab> &tabs() const { return m_tabs; }
    int currentIndex() const { return m_currentIndex; }
    /// The current tab; the workbook always has one once a tab was added.
    const SpreadsheetTab &currentTab() const { return m_tabs.at(m_currentIndex); }

    /// Appends a tab and makes it current.
    void appendTab(SpreadsheetTab tab);
    /// Makes the tab at index current when the index is below the number of tabs.
    void setCurrentIndex(int index);
    /// Gives the tab at index a new name (the same sheet); other tabs and the current index
    /// stay.
    void renameTab(int index, const QString &name);
    /// Removes the tab at index when there is more than one; then the current index goes
    /// down by one when it is at least index and above 0.
    void removeTab(int index);
    /// Replaces every tab by the given non-empty list and makes the first current.
    void replaceTabs(QList<SpreadsheetTab> tabs);

Q_SIGNALS:
    /// The current tab index changed, or the tab at it now holds another sheet.
    void currentTabChanged();

private:
    void emitCurrentChanges(int oldIndex);

    QList<SpreadsheetTab> m_tabs;
    int m_currentIndex = 0;
};

} // namespace pelorin::doc
