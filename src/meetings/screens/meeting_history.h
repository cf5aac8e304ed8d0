#pragma once

#include "meetings/models/meeting_history_filter.h"
#include "meetings/services/meeting_history_state.h"

#include <QCoro/QCoroTask>
#include <QWidget>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;
class QHBoxLayout;
class QVBoxLayout;

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::meetings {

class HistoryCardList;

/// The user's past meetings under "Meeting History": a filter bar (search, "Has" and "No"
/// recording, a day, refresh) in a row, or in a narrower window with a search button that opens
/// the field under the row; then the loaded meetings that pass the filters, five more per
/// "See More", as painted cards with their menus, or "No meeting history found".
class MeetingHistory : public QWidget
{
    Q_OBJECT

public:
    static constexpr int pageStep = 5;
    static constexpr int wideFrom = 600;

    explicit MeetingHistory(platform::ProviderContainer &container, QWidget *parent = nullptr);

    const MeetingHistoryFilter &filter() const { return m_filter; }
    int shownCount() const { return m_shown; }
    bool isNarrow() const { return m_narrow; }
    bool isSearchFieldShown() const { return m_searchShown; }

    QLineEdit *searchField() const { return m_search; }
    QToolButton *searchToggle() const { return m_searchToggle; }
    QToolButton *hasButton() const { return m_has; }
    QToolButton *noButton() const { return m_no; }
    QPushButton *dateButton() const { return m_date; }
    QToolButton *clearDateButton() const { return m_clearDate; }
    QToolButton *refreshButton() const { return m_refresh; }
    HistoryCardList *cards() const { return m_cards; }
    QLabel *emptyLabel() const { return m_empty; }
    QProgressBar *progress() const { return m_progress; }
    QProgressBar *moreProgress() const { return m_moreProgress; }
    QPushButton *seeMoreButton() const { return m_seeMore; }

    /// Sets the chosen day (none clears it) and shows the first five matches again.
    void setDay(std::optional<QDate> day);
    /// The press of a recording button: its own value back to "All", else that value.
    void pressRecording(MeetingHistoryFilter::Recording value);
    /// Opens the date picker; a picked date becomes the day.
    QCoro::Task<> pickDay();
    /// Asks, deletes the meeting, reloads the history and says so.
    QCoro::Task<> confirmDeleteMeeting(MeetingHistoryModel entry);
    /// "See More": the next page when one exists and five more cards.
    void showMore();
    /// Reloads the history from its first page without waiting, and shows five cards again.
    void refresh();

private:
    void takeState(const MeetingHistoryState &state);
    void render();
    void resetShown();
    void applyWindowWidth();
    void setSearchShown(bool shown);
    void paintRecordingButtons();

    platform::ProviderContainer &m_container;
    MeetingHistoryState m_state;
    QList<HistorySearchKeys> m_keys;
    MeetingHistoryFilter m_filter;
    int m_shown = pageStep;
    bool m_narrow = false;
    bool m_searchShown = false;

    QVBoxLayout *m_column = nullptr;
    QHBoxLayout *m_bar = nullptr;
    QLineEdit *m_search = nullptr;
    QToolButton *m_searchToggle = nullptr;
    QToolButton *m_has = nullptr;
    QToolButton *m_no = nullptr;
    QPushButton *m_date = nullptr;
    QToolButton *m_clearDate = nullptr;
    QToolButton *m_refresh = nullptr;
    HistoryCardList *m_cards = nullptr;
    QLabel *m_empty = nullptr;
    QProgressBar *m_progress = nullptr;
    QProgressBar *m_moreProgress = nullptr;
    QPushButton *m_seeMore = nullptr;
};

} // namespace pelorin::meetings
