#pragma once

#include "meetings/models/meeting.h"
#include "meetings/widgets/meeting_list_model.h"
#include "platform/state/async_value.h"

#include <QListView>

#include <functional>

class QLabel;
class QProgressBar;

namespace pelorin::meetings {

class MeetingCardDelegate;

/// A list of meeting cards over a MeetingListModel and its painting delegate. Wrapped, it lays
/// the cards in rows and grows to show them all (the page scrolls); otherwise it scrolls by
/// itself. From the keyboard: Enter joins the current meeting, E edits it, Ctrl+C copies its
/// invite link.
class MeetingCardList : public QListView
{
    Q_OBJECT

public:
    static constexpr int gap = 8;

    MeetingCardList(MeetingListModel::Style style, bool wrapped, QWidget *parent = nullptr);

    MeetingListModel *meetings() const { return m_model; }
    MeetingCardDelegate *cardDelegate() const { return m_delegate; }

    /// Sets the cards' width and, for a wrapped list, how many stand in a row.
    void setCardLayout(int cardWidth, int perRow);
    int perRow() const { return m_perRow; }

    /// Draws a list area from the state of its meetings: the progress indicator on a first
    /// load; "Error loading: " and the failure; else the cards that pick chooses from the
    /// loaded meetings, or the text it gives when it chooses none. Returns the cards shown.
    QList<Meeting>
    showState(QProgressBar *progress,
              QLabel *message,
              const platform::AsyncValue<QList<Meeting>> &value,
              const std::function<QList<Meeting>(const QList<Meeting> &, QString &)> &pick);

Q_SIGNALS:
    void joinRequested(const pelorin::meetings::Meeting &meeting);
    void editRequested(const pelorin::meetings::Meeting &meeting);
    void copyRequested(const pelorin::meetings::Meeting &meeting);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitHeight();
    void emitFor(int row, void (MeetingCardList::*signal)(const Meeting &));

    MeetingListModel *m_model = nullptr;
    MeetingCardDelegate *m_delegate = nullptr;
    bool m_wrapped = false;
    int m_perRow = 1;
};

} // namespace pelorin::meetings
