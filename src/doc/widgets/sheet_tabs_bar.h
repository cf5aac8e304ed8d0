#pragma once

#include <QTimer>
#include <QWidget>

class QListView;
class QToolButton;

namespace pelorin::doc {

class WorkbookTabsModel;

/// The 40-pixel bar of sheet tabs: the tabs, "+" to add one, and at the right end the arrow
/// that opens the sheet manager. A click switches tabs; a double click asks to rename the
/// tab without switching to it.
class SheetTabsBar : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kHeight = 40;

    explicit SheetTabsBar(WorkbookTabsModel *tabs, QWidget *parent = nullptr);

    QListView *tabList() const { return m_list; }
    QToolButton *addButton() const { return m_add; }
    QToolButton *managerButton() const { return m_manager; }
    void setDark(bool dark);

Q_SIGNALS:
    void switchRequested(int index);
    void renameRequested(int index);
    void addRequested();
    void managerRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateListWidth();
    void paintIcons();

    WorkbookTabsModel *m_tabs = nullptr;
    QListView *m_list = nullptr;
    QToolButton *m_add = nullptr;
    QToolButton *m_manager = nullptr;
    // A click waits for the double-click time, so a double click renames without switching.
    QTimer m_pendingSwitch;
    int m_pendingIndex = -1;
    bool m_dark = false;
    // Whether a look was applied yet: the same one again is not applied twice.
    bool m_themed = false;
};

} // namespace pelorin::doc
