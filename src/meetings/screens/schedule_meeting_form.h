#pragma once

#include "meetings/models/meeting.h"
#include "meetings/screens/weekly_recurrence.h"
#include "meetings/services/rooms_state.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QList>
#include <QTime>
#include <QWidget>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;

namespace pelorin::global {
class Chip;
class ToggleSwitch;
} // namespace pelorin::global

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::meetings {

class MeetingDialog;

/// Schedules a meeting in one of the user's rooms (create mode) or changes one (edit mode, the
/// room then shown locked: the update carries no room). Validates on submit, repeats weekly on
/// the chosen days, reloads the saved meeting's day of the upcoming list and closes its dialog.
class ScheduleMeetingForm : public QWidget
{
    Q_OBJECT

public:
    ScheduleMeetingForm(platform::ProviderContainer &container,
                        std::optional<Meeting> meeting,
                        QWidget *parent = nullptr);

    /// Opens the form in the module's dialog over origin's window ("Schedule Meeting" or
    /// "Edit Meeting").
    static MeetingDialog *
    open(QWidget *origin, platform::ProviderContainer &container, std::optional<Meeting> meeting);

    /// One entry per room id, at the place of its first occurrence, named by its last one.
    static QList<MeetingRoom> roomChoices(const QList<MeetingRoom> &rooms);
    /// The last date the date picker offers.
    static QDate lastPickableDate() { return QDate(2100, 1, 1); }
    /// The date the date picker opens on: the chosen date, or today, kept from today on.
    static QDate pickerInitial(std::optional<QDate> chosen, QDate today);

    bool isEditMode() const { return m_meeting.has_value(); }
    QString roomId() const { return m_roomId; }
    std::optional<QDate> date() const { return m_date; }
    std::optional<QTime> time() const { return m_time; }
    bool isRecurring() const;
    WeeklyRecurrence::Days days() const { return m_days; }

    void setDate(QDate date);
    void setTime(QTime time);

    /// Validates and sends; the entry point of the submit button.
    QCoro::Task<> submit();

    QComboBox *roomField() const { return m_roomField; }
    QLabel *roomFailedLabel() const { return m_roomFailed; }
    QLineEdit *titleField() const { return m_title; }
    QPlainTextEdit *descriptionField() const { return m_description; }
    QPushButton *dateButton() const { return m_dateButton; }
    QPushButton *timeButton() const { return m_timeButton; }
    global::ToggleSwitch *recurringSwitch() const { return m_recurring; }
    const QList<global::Chip *> &dayChips() const { return m_chips; }
    QPushButton *submitButton() const { return m_submit; }
    QPushButton *cancelButton() const { return m_cancel; }
    QLabel *roomError() const { return m_roomError; }
    QLabel *titleError() const { return m_titleError; }
    QLabel *descriptionError() const { return m_descriptionError; }

    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void renderRooms(const RoomsState &state);
    bool validate();
    void closeDialog();
    QCoro::Task<> pickDate();
    QCoro::Task<> pickTime();

    platform::ProviderContainer &m_container;
    std::optional<Meeting> m_meeting;
    QString m_roomId;
    std::optional<QDate> m_date;
    std::optional<QTime> m_time;
    WeeklyRecurrence::Days m_days{};

    QScrollArea *m_scroll = nullptr;
    QWidget *m_body = nullptr;
    QWidget *m_footer = nullptr;
    QProgressBar *m_roomProgress = nullptr;
    QLabel *m_roomFailed = nullptr;
    QComboBox *m_roomField = nullptr;
    QLabel *m_roomError = nullptr;
    QLineEdit *m_title = nullptr;
    QLabel *m_titleError = nullptr;
    QPlainTextEdit *m_description = nullptr;
    QLabel *m_descriptionError = nullptr;
    QPushButton *m_dateButton = nullptr;
    QPushButton *m_timeButton = nullptr;
    global::ToggleSwitch *m_recurring = nullptr;
    QWidget *m_chipRow = nullptr;
    QList<global::Chip *> m_chips;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_submit = nullptr;
};

} // namespace pelorin::meetings
