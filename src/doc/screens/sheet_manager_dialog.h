#pragma once

#include <QWidget>

class QListView;

namespace pelorin::doc {

class WorkbookTabsModel;

/// The sheet manager, shown in a 400-pixel bottom sheet: "Sheet Manager" over one entry per
/// tab with a check before the current one, an edit button and, while there is more than one
/// tab, a delete button. Keys: Enter switches, F2 renames, Delete deletes.
class SheetManagerDialog : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kHeight = 400;

    explicit SheetManagerDialog(WorkbookTabsModel *tabs, QWidget *parent = nullptr);

    QListView *list() const { return m_list; }
    /// Where the edit and delete buttons of an entry are drawn, in list viewport coordinates;
    /// the delete rectangle is empty while it is hidden.
    QRect editButtonRect(int row) const;
    QRect deleteButtonRect(int row) const;

Q_SIGNALS:
    void switchRequested(int index);
    void renameRequested(int index);
    void deleteRequested(int index);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    WorkbookTabsModel *m_tabs = nullptr;
    QListView *m_list = nullptr;
};

} // namespace pelorin::doc
