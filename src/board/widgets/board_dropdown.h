#pragma once

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QWidget>

class QComboBox;
class QLabel;
class QProgressBar;

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::board {

/// The board picker: the current Corvale's boards in a dropdown ("Select Board" while the
/// selection is none of them). A choice is stored, so the next start opens the same board.
/// With no selection at all it stores the first board after the current frame.
class BoardDropdown : public QWidget
{
    Q_OBJECT

public:
    explicit BoardDropdown(platform::ProviderContainer &container, QWidget *parent = nullptr);

    QComboBox *comboBox() const { return m_combo; }
    /// The text shown instead of the dropdown (loading, failure, no boards), or empty.
    QString messageText() const;

private:
    void redraw();
    QCoro::Task<> storeFirstBoard(QString boardId);

    platform::ProviderContainer &m_container;
    QComboBox *m_combo = nullptr;
    QLabel *m_message = nullptr;
    QProgressBar *m_progress = nullptr;
    QList<QJsonObject> m_boards;
    bool m_isFilling = false;
};

} // namespace pelorin::board
