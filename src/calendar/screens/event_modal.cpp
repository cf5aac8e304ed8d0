/*
 * Builds the form for one event and carries the user's input into an EventDraft. Guests, meeting
 * type, dates and calendar go into the draft as they change, while title, description, location
 * and link stay in their fields until save() reads them. After a change to the draft,
 * updateMeetingType or updateTimes brings the widgets into line with it. The guest model is a
 * second copy of the draft's guest list, and the two must change together. save() joins draft and
 * fields into one event, emits it and then dismisses the sheet, if there is one.
 */
#include "event_modal.h"

#include "best_availability_dialog.h"
#include "calendar/models/calendar_navigation.h"
#include "calendar/widgets/guest_chip_list.h"
#include "calendar/widgets/guest_list_model.h"
#include "global/utils/app_exception.h"
#include "global/widgets/app_frame.h"
#include "global/widgets/bottom_sheet.h"
#include "global/widgets/date_picker_dialog.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/palette_colors.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/theme.h"
#include "platform/date_format/clock.h"
#include "platform/date_format/date_format.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

namespace pelorin::calendar {

namespace {

Q_LOGGING_CATEGORY(lcEditor, "pelorin.calendar")

QString timeText(const QDateTime &time)
{
    // The pattern has no field for minutes, although the draft keeps them.
    return platform::DateFormat::format(time, QStringLiteral("MMM dd, ha"));
}

QPushButton *makeButton(const QString &text,
                        const QString &icon,
                        global::Theme::ButtonVariant variant,
                        QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setAccessibleName(text);
    global::Theme::setButtonVariant(button, variant);
    if (!icon.isEmpty()) {
        // The icon gets its colour once, here: white on a filled button, otherwise the parent's
        // button text colour. An empty icon name, as for the save button, leaves the icon out.
        const QColor ink = variant == global::Theme::ButtonVariant::Filled
                               ? QColor(Qt::white)
                               : parent->palette().color(QPalette::ButtonText);
        button->setIcon(global::IconFont::icon(icon, ink, 18));
    }
    return button;
}

QLabel *makeHeading(const QString &text, int pixelSize, QWidget *parent)
{
    auto *label = global::makeLabel(text, parent);
    label->setFont(global::Theme::pixelFont(pixelSize, QFont::Bold));
    return label;
}

} // namespace

// A given event takes precedence, and prefill is then ignored. The clock is kept by reference and
// read again in save(), so it must outlive this widget. The taken ids are copied, so ids added to
// the calendar later are not seen here.
EventModal::EventModal(const std::optional<CalendarEvent> &event,
                       const std::optional<QDateTime> &prefill,
                       const QList<CalendarAccount> &calendars,
                       const QSet<QString> &takenIds,
                       const platform::Clock &clock,
                       QWidget *parent)
    : QWidget(parent)
    , m_clock(clock)
    , m_draft(event ? EventDraft::forEvent(*event)
                    : EventDraft::forNew(prefill, clock.now(), calendars))
    , m_takenIds(takenIds)
{
    const bool editing = m_draft.isEditing();
    setObjectName(QStringLiteral("eventModal"));
    setAccessibleName(editing ? QStringLiteral("Edit Event") : QStringLiteral("New Event"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);

    m_heading =
        makeHeading(editing ? QStringLiteral("Edit Event") : QStringLiteral("New Event"), 20, this);
    layout->addWidget(m_heading);

    m_title = new QLineEdit(event ? event->title : QString(), this);
    layout->addWidget(labelled(QStringLiteral("Meeting Title"), m_title));

    m_description = new QPlainTextEdit(event ? event->description : QString(), this);
    // Tab moves on to the next field instead of typing a tab character.
    m_description->setTabChangesFocus(true);
    const int lineHeight = m_description->fontMetrics().lineSpacing();
    // Room for three lines of text plus 20 pixels: a line spacing of 16 gives 68.
    m_description->setFixedHeight(3 * lineHeight + 20);
    layout->addWidget(labelled(QStringLiteral("Description"), m_description));

    m_location = new QLineEdit(event ? event->location : QString(), this);
    layout->addWidget(labelled(QStringLiteral("Location"), m_location));

    layout->addWidget(makeHeading(QStringLiteral("Guests"), 15, this));
    m_guests = new GuestListModel(this);
    // Filled from the draft, so that a row in the list is the same index in the draft, as
    // removeGuest needs.
    m_guests->setGuests(m_draft.guests());
    m_guestList = new GuestChipList(m_guests, this);
    connect(m_guestList, &GuestChipList::removeRequested, this, &EventModal::removeGuest);
    layout->addWidget(m_guestList);

    auto *guestRow = new QHBoxLayout;
    guestRow->setSpacing(8);
    m_guestField = new QLineEdit(this);
    m_guestField->setPlaceholderText(QStringLiteral("Add Guest Email"));
    m_guestField->setAccessibleName(QStringLiteral("Add Guest Email"));
    connect(m_guestField, &QLineEdit::returnPressed, this, &EventModal::addGuest);
    m_addGuest = makeButton(QStringLiteral("Add"),
                            QStringLiteral("plus"),
                            global::Theme::ButtonVariant::Outlined,
                            this);
    guestRow->addWidget(m_guestField, 1);
    guestRow->addWidget(m_addGuest);
    layout->addLayout(guestRow);

    auto *typeRow = new QHBoxLayout;
    typeRow->setSpacing(8);
    typeRow->addWidget(global::makeLabel(QStringLiteral("Meeting Type: "), this));
    m_meetingType = new QComboBox(this);
    m_meetingType->setAccessibleName(QStringLiteral("Meeting Type"));
    m_meetingType->addItem(QStringLiteral("Pelorin Meeting"), int(MeetingType::Pelorin));
    m_meetingType->addItem(QStringLiteral("External Meeting"), int(MeetingType::External));
    // The entries carry the enum's number as data, so the lookup does not depend on their order or
    // text.
    m_meetingType->setCurrentIndex(m_meetingType->findData(int(m_draft.meetingType())));
    // The activated signal is sent only for a choice by the user, so the setCurrentIndex above
    // does not run this. The draft is changed first because updateMeetingType reads the type from
    // it.
    connect(m_meetingType, &QComboBox::activated, this, [this](int index) {
        const QVariant value = m_meetingType->itemData(index);
        if (!value.isValid())
            return;
        m_draft.setMeetingType(MeetingType(value.toInt()));
        updateMeetingType();
    });
    typeRow->addWidget(m_meetingType);
    typeRow->addStretch(1);
    layout->addLayout(typeRow);

    // An event without a link starts with an empty field. The typed text survives a switch to a
    // Pelorin meeting and back, since the row is only hidden; toEvent leaves it out unless the
    // type is external.
    m_link = new QLineEdit(event ? event->externalLink.value_or(QString()) : QString(), this);
    // The row is kept as a member so that the caption and the field are shown and hidden together.
    m_linkRow = labelled(QStringLiteral("External Meeting Link"), m_link);
    layout->addWidget(m_linkRow);

    auto *timeRow = new QHBoxLayout;
    timeRow->setSpacing(8);
    // Both are made without text; updateTimes fills them in at the end of the constructor.
    m_start = makeButton({}, QStringLiteral("calendar"), global::Theme::ButtonVariant::Text, this);
    m_end = makeButton({}, QStringLiteral("calendar"), global::Theme::ButtonVariant::Text, this);
    timeRow->addWidget(m_start, 1);
    timeRow->addWidget(m_end, 1);
    connect(m_start, &QPushButton::clicked, this, [this]() { pickDate(true); });
    connect(m_end, &QPushButton::clicked, this, [this]() { pickDate(false); });
    layout->addLayout(timeRow);

    m_calendar = new QComboBox(this);
    for (const CalendarAccount &calendar : calendars)
        m_calendar->addItem(calendar.name, calendar.id);
    // If the draft's calendar is not in the list, findData gives -1 and the box shows no choice.
    // The draft still keeps its calendar id until the user chooses another.
    m_calendar->setCurrentIndex(m_calendar->findData(m_draft.calendarId()));
    connect(m_calendar, &QComboBox::activated, this, [this](int index) {
        m_draft.setCalendarId(m_calendar->itemData(index).toString());
    });
    layout->addWidget(labelled(QStringLiteral("Calendar"), m_calendar));

    m_findAvailability = makeButton(QStringLiteral("Find Best Availability"),
                                    QStringLiteral("clock"),
                                    global::Theme::ButtonVariant::Text,
                                    this);
    connect(m_findAvailability, &QPushButton::clicked, this, &EventModal::showAvailability);
    layout->addWidget(m_findAvailability, 0, Qt::AlignRight);

    m_save = makeButton(editing ? QStringLiteral("Save Changes") : QStringLiteral("Create Event"),
                        {},
                        global::Theme::ButtonVariant::Filled,
                        this);
    connect(m_save, &QPushButton::clicked, this, &EventModal::save);
    layout->addWidget(m_save, 0, Qt::AlignHCenter);

    m_join = makeButton(QStringLiteral("Join Meeting"),
                        QStringLiteral("video"),
                        global::Theme::ButtonVariant::Text,
                        this);
    // Only a message: an external meeting link is never opened by the program.
    connect(m_join, &QPushButton::clicked, this, [this]() {
        global::AppFrame::showMessage(this, QStringLiteral("Joining meeting..."));
    });
    layout->addWidget(m_join, 0, Qt::AlignHCenter);

    // These two calls come last because they use the link row, the join button and the two time
    // buttons, which must exist by then.
    updateMeetingType();
    updateTimes();
}

// Puts the field under its caption in a new box and returns the box, which the caller must add to
// a layout. The field becomes a child of the box, and the caption also serves as its accessible
// name.
QWidget *EventModal::labelled(const QString &caption, QWidget *field)
{
    auto *box = new QWidget(this);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto *label = global::makeLabel(caption, box);
    global::setTextColor(label, global::Theme::colors().onSurfaceVariant);
    label->setBuddy(field);
    field->setParent(box);
    field->setAccessibleName(caption);
    layout->addWidget(label);
    layout->addWidget(field);
    return box;
}

bool EventModal::isLinkShown() const
{
    // isHidden() reports what updateMeetingType last set, even while the sheet itself is not on
    // screen; isVisible() would be false then.
    return !m_linkRow->isHidden();
}

bool EventModal::isJoinShown() const
{
    return !m_join->isHidden();
}

void EventModal::addGuest()
{
    // The draft makes the guest from the text, and the model then receives that same guest, so
    // both lists grow by one equal entry.
    m_draft.addGuest(m_guestField->text());
    m_guests->appendGuest(m_draft.guests().last());
}

void EventModal::removeGuest(int row)
{
    // The same row leaves both lists. Removing it from only one would make later rows point to
    // different guests.
    m_draft.removeGuest(row);
    m_guests->removeGuest(row);
}

void EventModal::updateMeetingType()
{
    const bool external = m_draft.meetingType() == MeetingType::External;
    m_linkRow->setVisible(external);
    // Joining is offered only for an existing event with an external meeting, never for a new one.
    m_join->setVisible(m_draft.isEditing() && external);
    // Tells the parent's layout that the size hint may have changed with the shown rows.
    updateGeometry();
}

void EventModal::updateTimes()
{
    const QString start = QStringLiteral("Start: ") + timeText(m_draft.startTime());
    const QString end = QStringLiteral("End: ") + timeText(m_draft.endTime());
    m_start->setText(start);
    m_start->setAccessibleName(start);
    m_end->setText(end);
    m_end->setAccessibleName(end);
}

void EventModal::applyPickedDate(bool start, QDate date)
{
    if (start)
        m_draft.pickStartDate(date);
    else
        m_draft.pickEndDate(date);
    // Both buttons are refreshed, whichever date was picked, because the draft may move the end
    // when the start changes.
    updateTimes();
}

// Runs as a coroutine that is suspended while the picker is open. The click handlers drop the
// returned task, so an exception must be caught here; no caller would see it.
QCoro::Task<> EventModal::pickDate(bool start)
{
    // The widget can be destroyed while the picker is open, which sets this pointer to null. After
    // the co_await no member may be used before it is checked.
    QPointer<EventModal> self(this);
    try {
        const QDate initial = (start ? m_draft.startTime() : m_draft.endTime()).date();
        const std::optional<QDate> picked =
            co_await global::DatePickerDialog::pick(this,
                                                    initial,
                                                    CalendarNavigation::firstPickableDate(),
                                                    CalendarNavigation::lastPickableDate());
        // Without a picked date the draft stays as it was.
        if (!self || !picked)
            co_return;
        self->applyPickedDate(start, *picked);
    } catch (...) {
        qCWarning(lcEditor) << "Date picker failed:" << global::currentExceptionText();
    }
}

void EventModal::showAvailability()
{
    auto *dialog = new BestAvailabilityDialog(this);
    // open() returns at once, so the dialog has to outlive this function and is created on the
    // heap.
    dialog->open();
}

void EventModal::save()
{
    // The time read here serves only to make a new event's id; the start and end come from the
    // draft.
    const CalendarEvent event = m_draft.toEvent(m_title->text(),
                                                m_description->toPlainText(),
                                                m_location->text(),
                                                m_link->text(),
                                                m_clock.now().toMSecsSinceEpoch(),
                                                m_takenIds);
    // Emitted before the dismissal, so directly connected slots receive the event while the sheet
    // is still there. Outside a sheet only the signal is sent.
    Q_EMIT saved(event);
    if (global::BottomSheet *sheet = global::BottomSheet::of(this))
        sheet->dismiss();
}

} // namespace pelorin::calendar
