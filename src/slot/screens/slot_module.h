#pragma once

#include <QWidget>

class QTabBar;

namespace pelorin::slot {

/// The booking module's page: a bar of three icon tabs (booking history, event types,
/// contacts) over the selected tab's page, which is built anew each time its tab is selected.
class SlotModule : public QWidget
{
    Q_OBJECT

public:
    explicit SlotModule(QWidget *parent = nullptr);

    QTabBar *tabBar() const { return m_tabs; }
    /// The page of the selected tab.
    QWidget *currentPage() const { return m_page; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void showTab(int index);

    QTabBar *m_tabs = nullptr;
    QWidget *m_page = nullptr;
};

} // namespace pelorin::slot
