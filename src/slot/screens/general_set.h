#pragma once

#include "slot/models/meeting_type.h"
#include "slot/widgets/overlay_dialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace pelorin::slot {

class AvailTime;

/// The "New Event" dialog: title, location, meeting type, description, reminders and
/// availability. "Schedule Event" checks the title and confirms in the message bar; nothing is
/// kept or sent, and the dialog stays open with what was entered.
class GeneralSet : public OverlayDialog
{
    Q_OBJECT

public:
    /// The meeting type name the dialog starts with; none of the offered types carries it.
    static const QString initialMeetingType;
    /// The location hint for video meetings.
    static const QString videoLocationHint;
    /// The location hint for meetings in person.
    static const QString inPersonLocationHint;
    /// The reminder lead times offered, in minutes.
    static const QList<int> reminderMinutesChoices;

    explicit GeneralSet(QWidget *origin);

    /// Checks the form; on success shows "Meeting scheduled successfully!" in the window's
    /// message bar, else "Title required" under the title. Returns whether the check passed.
    bool saveEvent();

    QString selectedMeetingType() const { return m_meetingType; }
    QString reminderChannel() const { return m_reminderChannel; }
    int reminderMinutes() const { return m_reminderMinutes; }

    QLineEdit *titleField() const { return m_title; }
    /// The text under the title field; empty while the title has not failed its check.
    QLabel *titleError() const { return m_titleError; }
    QLineEdit *locationField() const { return m_location; }
    /// The map button at the end of the location field; visible for meetings in person.
    QAction *mapAction() const { return m_map; }
    QComboBox *meetingTypeBox() const { return m_meetingTypeBox; }
    QPlainTextEdit *descriptionField() const { return m_description; }
    QComboBox *reminderChannelBox() const { return m_channelBox; }
    QComboBox *reminderMinutesBox() const { return m_minutesBox; }
    AvailTime *availability() const { return m_availability; }
    QPushButton *scheduleButton() const { return m_schedule; }

private:
    QWidget *buildEventTitleField();
    QWidget *buildLocationPicker();
    QWidget *buildMeetingTypeSelector();
    QWidget *buildAgendaSection();
    QWidget *buildReminderSettings();
    QWidget *buildAvailability();
    void redrawLocation();

    QString m_meetingType;
    QString m_reminderChannel = QStringLiteral("Email");
    int m_reminderMinutes = 30;
    QList<MeetingType> m_meetingTypes;

    QLineEdit *m_title = nullptr;
    QLabel *m_titleError = nullptr;
    QLineEdit *m_location = nullptr;
    QAction *m_map = nullptr;
    QComboBox *m_meetingTypeBox = nullptr;
    QPlainTextEdit *m_description = nullptr;
    QComboBox *m_channelBox = nullptr;
    QComboBox *m_minutesBox = nullptr;
    AvailTime *m_availability = nullptr;
    QPushButton *m_schedule = nullptr;
};

} // namespace pelorin::slot
