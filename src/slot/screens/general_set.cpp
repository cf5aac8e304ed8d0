/*
 * Builds the form of a dialog for a new event and checks its title when the button is pressed. The
 * constructor hands the base class an empty widget and stacks the sections in body(), calling
 * builders that also store the controls needed later. Choices in the boxes are copied into members
 * as the user makes them, and the meeting type also drives the location field through
 * redrawLocation(). saveEvent() reads the title field and answers through the error label or the
 * message bar.
 */
#include "general_set.h"

#include "global/widgets/app_frame.h"
#include "global/widgets/field_icon.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/icon_tool_button.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/theme.h"
#include "slot/widgets/avail_time.h"
#include "slot/widgets/slot_look.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace pelorin::slot {

namespace {
constexpr int sectionGap = 24;
constexpr int captionGap = 8;
// redrawLocation() compares the chosen type's name with this text, so the two have to match letter
// for letter. With any difference the room hint and the map action would not appear for that type.
const QString inPerson = QStringLiteral("In-person");

OverlayDialog::Sizing dialogSizing()
{
    OverlayDialog::Sizing sizing;
    sizing.heightShare = 0.8;
    return sizing;
}

QIcon fieldIcon(const QString &name)
{
    return global::IconFont::icon(name, global::Theme::colors().onSurfaceVariant, 20);
}

// A caption with its control 8 below it.
QWidget *section(const QString &caption, QWidget *control, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(captionGap);
    auto *label = global::makeLabel(caption, box);
    label->setFont(SlotLook::font(16, QFont::Bold));
    layout->addWidget(label);
    // Some controls arrive without a parent, the location field and the meeting type box among
    // them. From here box owns the control, and box itself belongs to the given parent.
    control->setParent(box);
    layout->addWidget(control);
    return box;
}

QComboBox *makeOutlinedBox(const QString &name)
{
    auto *box = new QComboBox;
    box->setAccessibleName(name);
    // The kit's drop-down look, as tall as the form's text fields.
    box->setMinimumHeight(44);
    return box;
}
} // namespace

const QString GeneralSet::initialMeetingType = QStringLiteral("Google Meet");
const QString GeneralSet::videoLocationHint =
    QStringLiteral("https://meet.example.com/xxx-yyyy-zzz");
const QString GeneralSet::inPersonLocationHint = QStringLiteral("Office Room 5");
// Each number is both an item's data and the start of its text: 15 is the third entry, shows as
// "15 minutes before" and is stored as 15. The preset m_reminderMinutes has to be in this list, or
// findData() gives -1 and the box opens with no choice.
const QList<int> GeneralSet::reminderMinutesChoices = {5, 10, 15, 30, 60};

GeneralSet::GeneralSet(QWidget *origin)
    : OverlayDialog(origin,
                    QStringLiteral("New Event"),
                    dialogSizing(),
                    new QWidget,
                    QMargins(20, 20, 20, 20),
                    true)
    , m_meetingType(initialMeetingType)
    , m_meetingTypes(MeetingType::offered())
{
    setPanelLook(global::Theme::colors().surfaceContainerLow, 16);
    auto *layout = new QVBoxLayout(body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(sectionGap);
    auto *title = global::makeLabel(QStringLiteral("New Event"), body());
    title->setFont(SlotLook::font(24, QFont::Bold));
    layout->addWidget(title);
    layout->addWidget(buildEventTitleField());
    layout->addWidget(buildLocationPicker());
    layout->addWidget(buildMeetingTypeSelector());
    layout->addWidget(buildAgendaSection());
    layout->addWidget(buildReminderSettings());
    layout->addWidget(buildAvailability());

    m_schedule = new QPushButton(QStringLiteral("Schedule Event"), body());
    m_schedule->setAccessibleName(QStringLiteral("Schedule Event"));
    global::Theme::setButtonVariant(m_schedule, global::Theme::ButtonVariant::Filled);
    m_schedule->setDefault(true);
    m_schedule->setMinimumHeight(50);
    m_schedule->setFont(SlotLook::font(16, QFont::Medium));
    m_schedule->setStyleSheet(
        QStringLiteral("QPushButton { border-radius: 12px; padding: 16px; }"));
    layout->addWidget(m_schedule);
    layout->addStretch(1);

    connect(m_schedule, &QPushButton::clicked, this, [this] { saveEvent(); });
    // Needs the location field and the map action, so it follows the builders. Without it the
    // field would have no hint until a type is picked; the initial type gives the video hint and
    // hides the map action.
    redrawLocation();
}

QWidget *GeneralSet::buildEventTitleField()
{
    auto *holder = new QWidget;
    auto *layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 12);
    layout->setSpacing(4);
    m_title = new QLineEdit(holder);
    m_title->setPlaceholderText(QStringLiteral("Team strategy session"));
    m_title->setAccessibleName(QStringLiteral("Event Title"));
    global::addLeadingIcon(m_title, QStringLiteral("format-title"), QStringLiteral("Event Title"));
    layout->addWidget(m_title);
    m_titleError = global::makeLabel(QString(), holder);
    m_titleError->setFont(SlotLook::font(12));
    SlotLook::setTextColor(m_titleError, global::Theme::colors().error);
    // A hidden widget takes no room in the layout, so the form leaves no gap until saveEvent()
    // shows the label.
    m_titleError->hide();
    layout->addWidget(m_titleError);
    return section(QStringLiteral("Event Title"), holder, body());
}

QWidget *GeneralSet::buildLocationPicker()
{
    m_location = new QLineEdit;
    m_location->setAccessibleName(QStringLiteral("Location"));
    global::addLeadingIcon(m_location, QStringLiteral("map-marker"), QStringLiteral("Location"));
    m_map = m_location->addAction(fieldIcon(QStringLiteral("map")), QLineEdit::TrailingPosition);
    m_map->setText(QStringLiteral("Map"));
    m_map->setToolTip(QStringLiteral("Map"));
    return section(QStringLiteral("Location"), m_location, body());
}

QWidget *GeneralSet::buildMeetingTypeSelector()
{
    m_meetingTypeBox = makeOutlinedBox(QStringLiteral("Meeting Type"));
    // The name goes in twice, as the text and as the item's data, because findData() and the
    // handler below work on the data. std::as_const keeps the loop from detaching the list.
    for (const MeetingType &type : std::as_const(m_meetingTypes))
        m_meetingTypeBox->addItem(fieldIcon(type.iconName), type.name, type.name);
    m_meetingTypeBox->setIconSize({20, 20});
    // The dialog starts on a type that is not offered, so the box shows no choice.
    m_meetingTypeBox->setCurrentIndex(m_meetingTypeBox->findData(m_meetingType));
    // QComboBox emits activated only for a choice made by the user, even if the same entry is
    // picked again, and not for setCurrentIndex(). Until then m_meetingType keeps the initial type
    // while the box looks empty.
    connect(m_meetingTypeBox, &QComboBox::activated, this, [this](int index) {
        m_meetingType = m_meetingTypeBox->itemData(index).toString();
        redrawLocation();
    });
    return section(QStringLiteral("Meeting Type"), m_meetingTypeBox, body());
}

QWidget *GeneralSet::buildAgendaSection()
{
    auto *holder = new QWidget;
    auto *layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto *frame = new QFrame(holder);
    frame->setObjectName(QStringLiteral("agendaBox"));
    frame->setFixedHeight(150);
    frame->setStyleSheet(SlotLook::cardStyle(frame->objectName()));
    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(1, 1, 1, 1);
    m_description = new QPlainTextEdit(frame);
    m_description->setPlaceholderText(QStringLiteral("Meeting agenda and talking points..."));
    m_description->setAccessibleName(QStringLiteral("Description"));
    // Tab then moves on to the next control. Otherwise it would be typed into the text, and a
    // keyboard user could not leave the field with it.
    m_description->setTabChangesFocus(true);
    // The editor drops its own border and background so that the frame's look shows through, and
    // the layout's margin of 1 keeps it off the frame's edge.
    m_description->setStyleSheet(
        QStringLiteral("QPlainTextEdit { border: none; background: transparent; padding: 12px; }"));
    frameLayout->addWidget(m_description);
    layout->addWidget(frame);

    auto *tools = new QWidget(holder);
    auto *toolLayout = new QHBoxLayout(tools);
    toolLayout->setContentsMargins(0, 0, 0, 0);
    toolLayout->setSpacing(8);
    const std::pair<const char *, const char *> formats[] = {
        {"format-list-bulleted", "Bulleted list"},
        {"checkbox-marked-outline", "Checklist"},
        {"link", "Link"},
        {"format-bold", "Bold"},
        {"format-italic", "Italic"},
    };
    global::IconButtonLook look;
    look.iconSize = 20;
    for (const auto &[icon, name] : formats) {
        toolLayout->addWidget(global::makeIconButton(
            QString::fromLatin1(icon), QString::fromLatin1(name), tools, look));
    }
    toolLayout->addStretch(1);
    layout->addWidget(tools);
    return section(QStringLiteral("Description"), holder, body());
}

QWidget *GeneralSet::buildReminderSettings()
{
    auto *holder = new QWidget;
    auto *layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    m_channelBox = makeOutlinedBox(QStringLiteral("Reminder channel"));
    for (const QString &channel :
         {QStringLiteral("Push Notification"), QStringLiteral("Email"), QStringLiteral("SMS")})
        m_channelBox->addItem(channel, channel);
    m_channelBox->setCurrentIndex(m_channelBox->findData(m_reminderChannel));
    m_minutesBox = makeOutlinedBox(QStringLiteral("Reminder time"));
    for (int minutes : reminderMinutesChoices)
        m_minutesBox->addItem(QString::number(minutes) + QStringLiteral(" minutes before"),
                              minutes);
    m_minutesBox->setCurrentIndex(m_minutesBox->findData(m_reminderMinutes));
    for (QComboBox *box : {m_channelBox, m_minutesBox}) {
        box->setParent(holder);
        // The width hint now follows eight characters instead of the longest entry, so "Push
        // Notification" does not force the row wide. The equal stretch below lets the two boxes
        // share the row.
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(8);
        layout->addWidget(box, 1);
    }
    connect(m_channelBox, &QComboBox::activated, this, [this](int index) {
        m_reminderChannel = m_channelBox->itemData(index).toString();
    });
    connect(m_minutesBox, &QComboBox::activated, this, [this](int index) {
        m_reminderMinutes = m_minutesBox->itemData(index).toInt();
    });
    return section(QStringLiteral("Reminders"), holder, body());
}

// Does the work of section() itself, because the caption shares its row with the add button. The
// caption's stretch takes the spare width and pushes the button to the far end.
QWidget *GeneralSet::buildAvailability()
{
    auto *box = new QWidget(body());
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(captionGap);
    auto *header = new QHBoxLayout;
    header->addWidget(global::makeLabel(QStringLiteral("Availability"), box), 1);
    global::IconButtonLook look;
    look.iconSize = 24;
    header->addWidget(global::makeIconButton(
        QStringLiteral("plus"), QStringLiteral("Add availability"), box, look));
    layout->addLayout(header);
    m_availability = new AvailTime(box);
    layout->addWidget(m_availability);
    return box;
}

// Only the hint and the map action change here; a location already typed stays when the meeting
// type does.
void GeneralSet::redrawLocation()
{
    const bool inPersonMeeting = m_meetingType == inPerson;
    m_location->setPlaceholderText(inPersonMeeting ? inPersonLocationHint : videoLocationHint);
    m_map->setVisible(inPersonMeeting);
}

// Returns false, with the error showing, when the title is empty, and true after clearing an
// earlier error and showing the message.
bool GeneralSet::saveEvent()
{
    // Only the title is checked, and only here: an error stays while the user types.
    if (m_title->text().isEmpty()) {
        m_titleError->setText(QStringLiteral("Title required"));
        m_titleError->show();
        // The label stands apart from the field, so the description gives a screen reader the same
        // text on the field itself. It has to be emptied together with the label once the check
        // passes.
        m_title->setAccessibleDescription(QStringLiteral("Title required"));
        return false;
    }
    m_titleError->clear();
    m_titleError->hide();
    m_title->setAccessibleDescription(QString());
    global::AppFrame::showMessage(this, QStringLiteral("Meeting scheduled successfully!"));
    return true;
}

} // namespace pelorin::slot
