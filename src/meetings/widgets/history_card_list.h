#pragma once

#include "global/widgets/growing_list_view.h"
#include "meetings/models/meeting_history_model.h"
#include "meetings/widgets/history_card_delegate.h"

#include <QPointer>

class QMenu;

namespace pelorin::meetings {

class MeetingHistoryListModel;

/// The cards of past meetings, as tall as they are (the Meet tab scrolls, not the list). A
/// card's menu offers "View Recording" (recorded meetings only), "View Participants" and
/// "Delete Meeting"; its chart button opens the insights. From the keyboard: the arrows move
/// between cards, Enter, the menu key or Shift+F10 open the menu, I the insights, Delete the
/// deletion.
class HistoryCardList : public global::GrowingListView
{
    Q_OBJECT

public:
    explicit HistoryCardList(QWidget *parent = nullptr);

    MeetingHistoryListModel *entries() const { return m_model; }
    HistoryCardDelegate *cardDelegate() const { return m_delegate; }

    /// Sets the window's form (narrow below 600 pixels).
    void setNarrow(bool narrow);
    /// Opens the menu of the card in row and returns it.
    QMenu *openMenu(int row);
    /// Runs the menu's value for the card in row: "view_recording", "participants",
    /// "delete_meeting" or "insights"; any other value does nothing.
    void handleMenuValue(int row, const QString &value);

Q_SIGNALS:
    void recordingRequested(const pelorin::meetings::MeetingHistoryModel &entry);
    void participantsRequested(const pelorin::meetings::MeetingHistoryModel &entry);
    void deleteRequested(const pelorin::meetings::MeetingHistoryModel &entry);
    void insightsRequested(const pelorin::meetings::MeetingHistoryModel &entry);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void rowClicked(int row, const QRect &rowRect, QPoint position) override;
    void resizeEvent(QResizeEvent *event) override;
    int rowsHeight(int width) const override;

private:
    MeetingHistoryListModel *m_model = nullptr;
    HistoryCardDelegate *m_delegate = nullptr;
    QPointer<QMenu> m_menu;
};

} // namespace pelorin::meetings
