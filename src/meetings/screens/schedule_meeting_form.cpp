/*
 * Collects the details of a new meeting, or of one being edited, and sends them as a schedule or
 * update request. Input is held partly in widgets and partly in members: the room id, date, time
 * and marked days live in members written by handlers and setters, while the title, description
 * and recurring switch are read when needed. Rooms arrive through a watch on roomsProvider, and
 * each state rebuilds the room field around the remembered id. Submitting validates, copies the
 * input into a request, awaits it, then invalidates the upcoming meetings of the start day and
 * closes the dialog. A failure leaves the form open with its input.
 */
#include "schedule_meeting_form.h"

#include "global/utils/app_exception.h"
#include "global/widgets/app_frame.h"
#include "global/widgets/busy_bar.h"
#include "global/widgets/chip.h"
#include "global/widgets/date_picker_dialog.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/palette_colors.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/push_button.h"
#include "global/widgets/theme.h"
#include "global/widgets/toggle_switch.h"
#include "meetings/services/meeting_providers.h"
#include "meetings/widgets/meeting_action_button.h"
#include "meetings/widgets/meeting_dialog.h"
#include "meetings/widgets/meeting_sheet.h"
#include "meetings/widgets/time_picker_dialog.h"
#include "platform/date_format/clock.h"
#include "platform/date_format/date_format.h"
#include "platform/state/provider_container.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace pelorin::meetings {

using global::Theme;

namespace {

// The line starts hidden and empty; from then on setError decides whether it shows.
QLabel *errorLine(QWidget *parent, const QString &name)
{
    auto *label = global::makeLabel(QString(), parent);
    label->setObjectName(name);
    global::setTextColor(label, Theme::colors().error);
    label->setFont(Theme::font(9));
    label->hide();
    return label;
}

// Text and visibility change together, so an empty text also gives the line's space back to the
// layout. That alters the body's size, which eventFilter reports to the dialog.
void setError(QLabel *label, const QString &text)
{
    label->setText(text);
    label->setVisible(!text.isEmpty());
}

QLabel *fieldLabel(const QString &text, QWidget *parent)
{
    auto *label = global::makeLabel(text, parent);
    label->setFont(Theme::font(9.5, QFont::DemiBold));
    return label;
}

} // namespace

// The order matters here: widgets first, then the signal connections, then the prefill of an
// edited meeting, which relies on those connections, and the rooms watch last.
ScheduleMeetingForm::ScheduleMeetingForm(platform::ProviderContainer &container,
                                         std::optional<Meeting> meeting,
                                         QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_meeting(std::move(meeting))
{
    setObjectName(QStringLiteral("scheduleMeetingForm"));
    const auto &colors = Theme::colors();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    m_scroll = new QScrollArea(this);

    // The page scrolls with the wheel and follows the focus; it is no Tab stop of its own.

    m_scroll->setFocusPolicy(Qt::NoFocus);
    // The body follows the width of the viewport, which matters as there is no horizontal scroll
    // bar to reach anything cut off.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_body = new QWidget(m_scroll);
    auto *column = new QVBoxLayout(m_body);
    column->setContentsMargins(24, 16, 24, 8);
    column->setSpacing(6);

    column->addWidget(fieldLabel(QStringLiteral("Select Room"), m_body));
    m_roomProgress = global::makeBusyBar(QStringLiteral("Loading rooms"), m_body);
    m_roomProgress->setFixedHeight(4);
    column->addWidget(m_roomProgress);
    m_roomFailed = global::makeLabel(QStringLiteral("Error loading rooms"), m_body);
    m_roomFailed->setObjectName(QStringLiteral("roomsFailed"));
    global::setTextColor(m_roomFailed, colors.error);
    column->addWidget(m_roomFailed);
    m_roomField = new QComboBox(m_body);
    m_roomField->setObjectName(QStringLiteral("roomField"));
    m_roomField->setAccessibleName(QStringLiteral("Select Room"));
    m_roomField->setPlaceholderText(QStringLiteral("Select Room"));
    column->addWidget(m_roomField);
    m_roomError = errorLine(m_body, QStringLiteral("roomError"));
    column->addWidget(m_roomError);

    column->addSpacing(6);
    column->addWidget(fieldLabel(QStringLiteral("Meeting Title"), m_body));
    m_title = new QLineEdit(m_body);
    m_title->setObjectName(QStringLiteral("titleField"));
    m_title->setAccessibleName(QStringLiteral("Meeting Title"));
    m_title->setPlaceholderText(QStringLiteral("Meeting Title"));
    // The field's icon is named too: screen readers list it as a button of its own.
    m_title
        ->addAction(global::IconFont::icon(QStringLiteral("format-text"), colors.onSurfaceVariant),
                    QLineEdit::LeadingPosition)
        ->setText(QStringLiteral("Meeting Title"));
    column->addWidget(m_title);
    m_titleError = errorLine(m_body, QStringLiteral("titleError"));
    column->addWidget(m_titleError);

    column->addSpacing(6);
    auto *descriptionHead = new QHBoxLayout;
    auto *clip = new QLabel(m_body);
    clip->setPixmap(global::IconFont::pixmap(
        QStringLiteral("clipboard-outline"), colors.onSurfaceVariant, 16, devicePixelRatioF()));
    descriptionHead->addWidget(clip);
    descriptionHead->addWidget(fieldLabel(QStringLiteral("Description"), m_body), 1);
    column->addLayout(descriptionHead);
    m_description = new QPlainTextEdit(m_body);
    m_description->setObjectName(QStringLiteral("descriptionField"));
    m_description->setAccessibleName(QStringLiteral("Description"));
    m_description->setPlaceholderText(QStringLiteral("Description"));
    // Tab moves on to the next field instead of typing a tab character, so the keyboard can leave
    // the description.
    m_description->setTabChangesFocus(true);
    const int line = m_description->fontMetrics().lineSpacing();
    // Room for three lines of text plus 20 pixels: with a line spacing of 16 the field is 68
    // pixels high. Longer text scrolls inside it.
    m_description->setFixedHeight(3 * line + 20);
    column->addWidget(m_description);
    m_descriptionError = errorLine(m_body, QStringLiteral("descriptionError"));
    column->addWidget(m_descriptionError);

    column->addSpacing(8);
    auto *pickers = new QHBoxLayout;
    pickers->setSpacing(12);
    m_dateButton = new QPushButton(QStringLiteral("Pick Date"), m_body);
    m_dateButton->setObjectName(QStringLiteral("pickDateButton"));
    m_dateButton->setIcon(global::IconFont::icon(QStringLiteral("calendar"), colors.primary));
    Theme::setButtonVariant(m_dateButton, Theme::ButtonVariant::Outlined);
    m_timeButton = new QPushButton(QStringLiteral("Pick Time"), m_body);
    m_timeButton->setObjectName(QStringLiteral("pickTimeButton"));
    m_timeButton->setIcon(global::IconFont::icon(QStringLiteral("clock"), colors.primary));
    Theme::setButtonVariant(m_timeButton, Theme::ButtonVariant::Outlined);
    pickers->addWidget(m_dateButton, 1);
    pickers->addWidget(m_timeButton, 1);
    column->addLayout(pickers);

    column->addSpacing(8);
    m_recurring = new global::ToggleSwitch(0.8, m_body);
    m_recurring->setObjectName(QStringLiteral("recurringSwitch"));
    column->addWidget(global::ToggleSwitch::labelledRow(
        QStringLiteral("Recurring Meeting"), m_recurring, m_body));
    m_chipRow = new QWidget(m_body);
    auto *chips = new QHBoxLayout(m_chipRow);
    chips->setContentsMargins(0, 4, 0, 4);
    chips->setSpacing(6);
    // The index day means the same weekday in dayLabels, m_days and m_chips, so the three must
    // keep one order.
    for (int day = 0; day < 7; ++day) {
        auto *chip = new global::Chip(WeeklyRecurrence::dayLabels().at(day), m_chipRow);
        chip->setCheckable(true);
        chip->setAccessibleName(WeeklyRecurrence::dayLabels().at(day));
        // The handler stores the chip's state in m_days, which submit later reads. The prefill
        // below sets only the chips and relies on this handler to fill m_days, so the connection
        // has to be made before it.
        connect(chip, &global::Chip::toggled, this, [this, day, chip](bool on) {
            m_days[day] = on;
            chip->setIconName(on ? QStringLiteral("check") : QString());
        });
        m_chips.append(chip);
        chips->addWidget(chip);
    }
    chips->addStretch(1);
    // The row appears through the recurring switch. Switching off merely hides it: the marked days
    // stay in m_days, and submit passes the switch's state along with them to ruleFor.
    m_chipRow->hide();
    column->addWidget(m_chipRow);
    column->addStretch(1);
    m_scroll->setWidget(m_body);
    outer->addWidget(m_scroll, 1);
    // The dialog grows with what the body shows (the day chips, the error lines).
    m_body->installEventFilter(this);

    m_footer = new QWidget(this);
    auto *footer = new QHBoxLayout(m_footer);
    footer->setContentsMargins(24, 8, 24, 16);
    footer->addStretch(1);
    m_cancel =
        global::makePushButton(QStringLiteral("Cancel"), Theme::ButtonVariant::Text, m_footer);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    const QString action = isEditMode() ? QStringLiteral("Update") : QStringLiteral("Schedule");
    m_submit = new QPushButton(action, m_footer);
    m_submit->setObjectName(QStringLiteral("submitButton"));
    m_submit->setAccessibleName(action);
    // Enter in the title or another single-line field submits the form.
    m_submit->setDefault(true);
    applyMeetingAccent(m_submit);
    footer->addWidget(m_cancel);
    footer->addWidget(m_submit);
    outer->addWidget(m_footer);

    connect(m_recurring, &global::ToggleSwitch::toggled, m_chipRow, &QWidget::setVisible);
    // The signal activated reports choices made by the user, not changes made in code. When
    // renderRooms clears and refills the field, m_roomId therefore survives and can be selected
    // again; with currentIndexChanged the clearing would overwrite it.
    connect(m_roomField, &QComboBox::activated, this, [this](int index) {
        m_roomId = m_roomField->itemData(index).toString();
    });
    // The tasks of pickDate, pickTime and submit are dropped here and nobody awaits them, so each
    // of them catches its exceptions itself.
    connect(m_dateButton, &QPushButton::clicked, this, [this] { pickDate(); });
    connect(m_timeButton, &QPushButton::clicked, this, [this] { pickTime(); });
    connect(m_cancel, &QPushButton::clicked, this, &ScheduleMeetingForm::closeDialog);
    connect(m_submit, &QPushButton::clicked, this, [this] { submit(); });

    // Runs after the connections above, so that checking the recurring switch also reveals the
    // chips and checking a chip also records its day.
    if (m_meeting) {
        m_title->setText(m_meeting->title);
        m_description->setPlainText(m_meeting->description.value_or(QString()));
        m_roomId = m_meeting->room;
        // The update request carries no room: the field only shows it.
        m_roomField->setEnabled(false);
        // The pickers work in local time, so date and time are both taken from the one converted
        // value; near midnight the local date can differ from the stored one.
        const QDateTime local = m_meeting->startTime.toLocalTime();
        setDate(local.date());
        setTime(local.time());
        const bool recurring = m_meeting->meetingType == QLatin1String("recurring");
        m_recurring->setChecked(recurring);
        const WeeklyRecurrence::Days marked =
            WeeklyRecurrence::daysOf(m_meeting->meetingType, m_meeting->recurrenceRule);
        for (int day = 0; day < 7; ++day)
            m_chips.at(day)->setChecked(marked[day]);
    }
    // Comes after the prefill because renderRooms selects the room whose id equals m_roomId, which
    // must be known by then.
    m_container.watch(roomsProvider, this, [this](const RoomsState &state) { renderRooms(state); });
}

MeetingDialog *ScheduleMeetingForm::open(QWidget *origin,
                                         platform::ProviderContainer &container,
                                         std::optional<Meeting> meeting)
{
    // Whether there is a meeting has to be asked before it is moved into the form.
    const QString title =
        meeting ? QStringLiteral("Edit Meeting") : QStringLiteral("Schedule Meeting");
    auto *form = new ScheduleMeetingForm(container, std::move(meeting));
    return MeetingDialog::open(origin, title, form, 0.9, MeetingDialog::Height::FitContent);
}

// Keeps one entry per room id, at the place of its first occurrence and with the name of its last.
// Rooms a "Red", b "Blue", a "Green" become a "Green", b "Blue". The other fields of a repeated
// room stay those of the first.
QList<MeetingRoom> ScheduleMeetingForm::roomChoices(const QList<MeetingRoom> &rooms)
{
    QList<MeetingRoom> choices;
    QHash<QString, qsizetype> placeOf;
    for (const MeetingRoom &room : rooms) {
        const auto found = placeOf.constFind(room.id);
        if (found != placeOf.constEnd()) {
            choices[*found].name = room.name;
            continue;
        }
        // The size before the append is the index the room is about to get.
        placeOf.insert(room.id, choices.size());
        choices.append(room);
    }
    return choices;
}

// Brings the day the picker opens on into the range that pickDate offers. A meeting dated 3 March
// and edited on 10 March opens on 10 March; the form's own date stays 3 March until a day is
// picked.
QDate ScheduleMeetingForm::pickerInitial(std::optional<QDate> chosen, QDate today)
{
    return global::DatePickerDialog::clampToRange(
        chosen.value_or(today), today, lastPickableDate());
}

bool ScheduleMeetingForm::isRecurring() const
{
    return m_recurring->isChecked();
}

// Stores the date and shows it on the button in one step, so the two cannot drift apart. Until the
// first call m_date is empty and submit refuses.
void ScheduleMeetingForm::setDate(QDate date)
{
    m_date = date;
    m_dateButton->setText(date.toString(QStringLiteral("yyyy-MM-dd")));
    m_dateButton->setAccessibleName(QStringLiteral("Pick Date: ") + m_dateButton->text());
}

void ScheduleMeetingForm::setTime(QTime time)
{
    // Seconds are dropped, so 14:35:20 is kept as 14:35 and the request matches what the button
    // shows.
    m_time = QTime(time.hour(), time.minute());
    // The formatter wants a full date and time; the fixed day only carries the time and does not
    // show in the text.
    m_timeButton->setText(platform::DateFormat::formatSkeleton(
        QDateTime(QDate(2000, 1, 1), *m_time), QStringLiteral("jm")));
    m_timeButton->setAccessibleName(QStringLiteral("Pick Time: ") + m_timeButton->text());
}

// Shows one of three things: the loading bar, the failure line or the room field. The field is
// rebuilt for each state, and the earlier choice is found again by its id.
void ScheduleMeetingForm::renderRooms(const RoomsState &state)
{
    const bool failed = state.error.has_value();
    // A failure outranks loading, and a reload with rooms already present does not count as
    // loading, so the field stays usable while the list is refreshed.
    const bool loading = !failed && state.isLoading && state.rooms.isEmpty();
    m_roomProgress->setVisible(loading);
    m_roomFailed->setVisible(failed);
    m_roomField->setVisible(!loading && !failed);
    const QList<MeetingRoom> choices = roomChoices(state.rooms);
    m_roomField->clear();
    // Stays -1 when the remembered room is not in the list, which leaves the field showing its
    // placeholder. m_roomId itself is not cleared, so the room is selected again if a later state
    // contains it.
    int current = -1;
    for (const MeetingRoom &room : choices) {
        // The count before addItem is the index this room will have.
        if (room.id == m_roomId)
            current = m_roomField->count();
        m_roomField->addItem(room.name, room.id);
    }
    m_roomField->setCurrentIndex(current);
}

// Checks every field before returning instead of stopping at the first gap, so that all error
// lines are brought up to date together. Date and time have no line of their own and are checked
// by submit.
bool ScheduleMeetingForm::validate()
{
    // In edit mode the prefilled room stands even when it is not among the loaded rooms: the
    // field is locked there, so nothing else could satisfy the check.
    const bool roomShown = m_roomField->currentIndex() >= 0;
    // For a new meeting an id alone is not enough: m_roomId may still name a room that has left
    // the list, and then the field shows no selection.
    const bool roomOk = isEditMode() ? !m_roomId.isEmpty() : roomShown && !m_roomId.isEmpty();
    // While the failure line is visible it already explains the missing room, so no second error
    // is added. The room still counts as missing and a new meeting is still refused.
    setError(m_roomError,
             roomOk || m_roomFailed->isVisible() ? QString() : QStringLiteral("Room is required"));
    const bool titleOk = !m_title->text().isEmpty();
    setError(m_titleError, titleOk ? QString() : QStringLiteral("Required field"));
    const bool descriptionOk = !m_description->toPlainText().isEmpty();
    setError(m_descriptionError, descriptionOk ? QString() : QStringLiteral("Required field"));
    return roomOk && titleOk && descriptionOk;
}

// Everything the request needs is copied from the widgets and members before the first suspension.
// After it only locals are used, and the form itself only through self.
QCoro::Task<> ScheduleMeetingForm::submit()
{
    QPointer<ScheduleMeetingForm> self(this);
    // Looked up while the form certainly exists, so that the outcome can be reported even if the
    // form is closed before the answer arrives.
    QPointer<global::AppFrame> frame = MeetingSheet::rootFrame(this);
    try {
        // validate stands first so that its error lines are updated even when the date or time is
        // missing too.
        if (!validate() || !m_date || !m_time) {
            if (frame)
                frame->showMessage(QStringLiteral("Please complete all required fields"));
            co_return;
        }
        platform::ProviderContainer &container = m_container;
        const bool editing = isEditMode();
        const QDateTime start = WeeklyRecurrence::startOf(*m_date, *m_time);
        const bool recurring = isRecurring();
        // The rule gets both the switch and the days, since days marked earlier remain in m_days
        // after the switch is turned off.
        const std::optional<QString> rule = WeeklyRecurrence::ruleFor(recurring, m_days);
        const QString title = m_title->text().trimmed();
        const QString description = m_description->toPlainText().trimmed();
        // Records and tasks are made in statements of their own: no temporary lives across
        // a suspension.
        if (editing) {
            // An update names the meeting by its id and leaves the room out; the branch for a new
            // meeting sends m_roomId instead.
            const platform::Identity<UpdateMeetingParams> change = params(
                UpdateMeetingParams{m_meeting->id, title, description, start, recurring, rule});
            QCoro::Task<Meeting> saved = container.future(updateMeetingProvider(change));
            co_await std::move(saved);
        } else {
            const platform::Identity<ScheduleParams> change =
                params(ScheduleParams{title, description, m_roomId, start, recurring, rule});
            QCoro::Task<Meeting> saved = container.future(scheduleMeetingProvider(change));
            co_await std::move(saved);
        }
        // Reached only once the request has succeeded, since a failure jumps to the catch block.
        // The upcoming meetings are kept per day, so the key is the day the meeting now starts on.
        container.invalidate(upcomingMeetingsProvider(start.date()));
        if (frame)
            frame->showMessage(editing ? QStringLiteral("Meeting updated")
                                       : QStringLiteral("Meeting scheduled"));
        // The form may have been closed during the request, for instance with Cancel; the message
        // above is shown regardless, as it belongs to the frame.
        if (self)
            self->closeDialog();
    } catch (...) {
        if (frame)
            frame->showMessage(QStringLiteral("Error: ") + global::currentShownFailureText());
    }
}

// Shared by Cancel and a successful submit. It does nothing when the form is not inside a
// MeetingDialog.
void ScheduleMeetingForm::closeDialog()
{
    if (MeetingDialog *dialog = MeetingDialog::of(this))
        dialog->dismiss();
}

QCoro::Task<> ScheduleMeetingForm::pickDate()
{
    QPointer<ScheduleMeetingForm> self(this);
    try {
        // The clock is read once, so the opening day and the earliest pickable day agree even if
        // midnight passes in between.
        const QDate today = platform::Clock::current().now().date();
        const QDate initial = pickerInitial(m_date, today);
        QCoro::Task<std::optional<QDate>> picking =
            global::DatePickerDialog::pick(this, initial, today, lastPickableDate());
        const std::optional<QDate> picked = co_await std::move(picking);
        // No value means nothing was picked: the earlier date, or its absence, stays as it was.
        if (self && picked)
            self->setDate(*picked);
    } catch (...) {
        MeetingDialog::showMessage(self, global::currentShownFailureText());
    }
}

QCoro::Task<> ScheduleMeetingForm::pickTime()
{
    QPointer<ScheduleMeetingForm> self(this);
    try {
        // Starts from the time already chosen, or from the current time on the first visit. That
        // suggestion is not stored, so leaving without picking keeps m_time empty.
        const QTime initial = m_time.value_or(platform::Clock::current().now().time());
        QCoro::Task<std::optional<QTime>> picking = TimePickerDialog::pick(this, initial);
        const std::optional<QTime> picked = co_await std::move(picking);
        if (self && picked)
            self->setTime(*picked);
    } catch (...) {
        MeetingDialog::showMessage(self, global::currentShownFailureText());
    }
}

// Qt sends the body a LayoutRequest when something in it is shown, hidden or resized. The scroll
// area does not pass that on as a new size of the form, so updateGeometry tells the surrounding
// layout to ask sizeHint again. The event is not consumed, because the body's own layout needs it
// too.
bool ScheduleMeetingForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_body && event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QWidget::eventFilter(watched, event);
}

// Measures the body directly, since a scroll area limits its own hint and would keep the dialog
// small. The width is at least 360, and the height adds the footer and 4 pixels: a body of 300 by
// 420 with a footer 56 high gives 360 by 480.
QSize ScheduleMeetingForm::sizeHint() const
{
    const QSize body = m_body->sizeHint();
    return {std::max(body.width(), 360), body.height() + m_footer->sizeHint().height() + 4};
}

} // namespace pelorin::meetings
