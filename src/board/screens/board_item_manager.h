#pragma once

#include <QCoro/QCoroTask>
#include <QPoint>
#include <QString>
#include <QWidget>

class QListView;
class QPushButton;

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::board {

class BoardItemCardDelegate;
class BoardItemListModel;
class ListStatePages;

/// A tab of the board settings that lists the board's labels, or its statuses of one type, as
/// cards that open the label or status form to edit and delete after a confirmation. Statuses
/// can be reordered, by dragging a card or with Alt+Up and Alt+Down; the new order shows at once
/// and is then stored position by position.
class BoardItemManager : public QWidget
{
    Q_OBJECT

public:
    /// The label manager when statusType is empty, else the manager of that status type
    /// ("project", "sprint" or "task").
    BoardItemManager(platform::ProviderContainer &container,
                     QString statusType,
                     QWidget *parent = nullptr);

    bool managesLabels() const { return m_type.isEmpty(); }
    QPushButton *newButton() const { return m_new; }
    QListView *list() const { return m_list; }
    BoardItemListModel *items() const { return m_items; }
    BoardItemCardDelegate *delegate() const { return m_delegate; }
    /// The loading, error or empty text shown instead of the list, else empty.
    QString statusText() const;

    /// "New Label", or "New " + the type label + " Status".
    static QString newButtonText(const QString &statusType);

    /// As the card's edit button: the form filled with the row's item.
    void editItem(int row);
    /// As the card's delete button.
    QCoro::Task<> deleteItem(int row);
    /// As dropping the card at row from at the place to, counted before it is taken out.
    QCoro::Task<> reorder(int from, int to);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void show();
    void openNew();
    int dropPlaceAt(const QPoint &point) const;
    void endDrag();

    platform::ProviderContainer &m_container;
    QString m_type;
    QPushButton *m_new = nullptr;
    ListStatePages *m_pages = nullptr;
    QListView *m_list = nullptr;
    BoardItemListModel *m_items = nullptr;
    BoardItemCardDelegate *m_delegate = nullptr;
    int m_pressRow = -1;
    QPoint m_pressPoint;
    bool m_dragging = false;
};

} // namespace pelorin::board
