#pragma once

#include "meetings/models/meeting.h"
#include "platform/state/async_value.h"
#include "platform/state/subscription.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::meetings {

class MeetingCardList;

/// The meetings of one day under "Upcoming Meetings": a day row (previous, the long date with
/// the picker, next) and the day's cards, three at first and three more per "See More", three
/// to a row from a width of 600 where each card still holds a readable title, one under the
/// other otherwise. Each card joins, edits or copies its invite link.
class MeetingScheduleSection : public QWidget
{
    Q_OBJECT

public:
    static constexpr int firstCount = 3;
    static constexpr int wideFrom = 600;
    /// The narrowest card of a row of three: its title keeps room for about twenty letters
    /// beside the edit and Join buttons.
    static constexpr int narrowestThreeUpCard = 260;
    static constexpr int pickerReachDays = 365;

    explicit MeetingScheduleSection(platform::ProviderContainer &container,
                                    QWidget *parent = nullptr);

    /// shown moved by days local calendar dates, keeping its time of day: a daylight-saving
    /// change neither repeats nor skips a date.
    static QDateTime steppedDay(const QDateTime &shown, int days);
    /// The first and last dates the picker offers around now.
    static QDate pickerFirst(const QDateTime &now);
    static QDate pickerLast(const QDateTime &now);
    /// The date the picker opens on: the shown day's date kept inside the picker's range.
    static QDate pickerInitial(const QDateTime &shown, const QDateTime &now);
    /// Cards per row and each card's width for an available width.
    static int perRowFor(int width)
    {
        return width >= wideFrom && (width - 48) / 3 >= narrowestThreeUpCard ? 3 : 1;
    }
    static int cardWidthFor(int width);

    QDateTime shownDay() const { return m_shown; }
    int visibleCount() const { return m_visible; }
    /// Moves the shown day by days (the arrows) and fetches its list again.
    void stepDay(int days);
    /// Shows the midnight of a picked date unless it is exactly the shown day.
    void pickDate(QDate date);

    QToolButton *previousButton() const { return m_previous; }
    QToolButton *nextButton() const { return m_next; }
    QPushButton *dateButton() const { return m_date; }
    QPushButton *seeMoreButton() const { return m_seeMore; }
    QLabel *messageLabel() const { return m_message; }
    QProgressBar *progress() const { return m_progress; }
    MeetingCardList *cards() const { return m_cards; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showDay(const QDateTime &day);
    void render(const platform::AsyncValue<QList<Meeting>> &value);
    void applyWidth();
    QCoro::Task<> openPicker();
    QCoro::Task<> editMeeting(Meeting meeting);
    void copyLink(const Meeting &meeting);

    platform::ProviderContainer &m_container;
    platform::Subscription m_watch;
    QDateTime m_shown;
    int m_visible = firstCount;
    QList<Meeting> m_meetings;

    QToolButton *m_previous = nullptr;
    QToolButton *m_next = nullptr;
    QPushButton *m_date = nullptr;
    QProgressBar *m_progress = nullptr;
    QLabel *m_message = nullptr;
    MeetingCardList *m_cards = nullptr;
    QPushButton *m_seeMore = nullptr;
};

} // namespace pelorin::meetings
