/*
 * Builds the card of one meeting room in two forms and shows the one that fits its width. Both are
 * made once in the constructor: the wide one has Meet beside the name and a row of buttons below,
 * the narrow one has Meet, Copy and a menu in a single row. resizeEvent() calls applyWidth() for a
 * new width, which switches between them and sets the fonts and the name anew. The card does
 * nothing itself on a click: the buttons of both forms lead to the same signals, which carry the
 * room.
 */
#include "room_card.h"

#include "global/widgets/icon_font.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/theme.h"
#include "meetings/services/share_links.h"
#include "meetings/widgets/meeting_action_button.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QTextLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace pelorin::meetings {

using global::Theme;

namespace {

QPushButton *textButton(const QString &icon, const QString &label, QWidget *parent)
{
    auto *button = new QPushButton(label, parent);
    button->setAccessibleName(label);
    button->setIcon(global::IconFont::icon(icon, Theme::colors().primary));
    Theme::setButtonVariant(button, Theme::ButtonVariant::Text);
    return button;
}

} // namespace

RoomCard::RoomCard(const MeetingRoom &room, QWidget *parent)
    : QFrame(parent)
    , m_room(room)
{
    setObjectName(QStringLiteral("roomCard"));
    Theme::makeCard(this);
    setAccessibleName(QStringLiteral("Space ") + room.name);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 12, 10);
    column->setSpacing(6);

    auto *heading = new QHBoxLayout;
    heading->setSpacing(12);
    auto *names = new QVBoxLayout;
    names->setSpacing(2);
    m_name = global::makeLabel(room.name, this);
    m_name->setObjectName(QStringLiteral("roomName"));
    // Ignored keeps a long name from widening the card; applyWidth() breaks and cuts the text to
    // the width instead.
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_name->setToolTip(room.name);
    m_id = global::makeLabel(QStringLiteral("ID: ") + spacedId(room.roomIdentifier), this);
    m_id->setObjectName(QStringLiteral("roomIdentifier"));
    m_id->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QPalette idPalette = m_id->palette();
    idPalette.setColor(QPalette::WindowText, Theme::colors().onSurfaceVariant);
    m_id->setPalette(idPalette);
    names->addWidget(m_name);
    names->addWidget(m_id);
    heading->addLayout(names, 1);
    m_wideMeet = makeMeetButton(this);
    heading->addWidget(m_wideMeet, 0, Qt::AlignVCenter);
    column->addLayout(heading);

    m_wideActions = new QWidget(this);
    m_wideRow = new QHBoxLayout(m_wideActions);
    m_wideRow->setContentsMargins(0, 0, 0, 0);
    m_wideRow->setSpacing(6);
    m_copy = makeCopyButton(m_wideActions);
    m_wideRow->addWidget(m_copy);
    // The default room gets no Access button here and no Access entry in the menu, so m_access is
    // tested before it is connected.
    if (!room.defaultRoom) {
        m_access = new QPushButton(QStringLiteral("Access"), m_wideActions);
        m_access->setObjectName(QStringLiteral("roomAccessButton"));
        m_access->setAccessibleName(QStringLiteral("Access"));
        m_access->setIcon(global::IconFont::icon(QStringLiteral("account-plus"),
                                                 Theme::colors().onSecondaryContainer));
        Theme::setButtonVariant(m_access, Theme::ButtonVariant::Tonal);
        m_wideRow->addWidget(m_access);
    }
    m_schedule = textButton(QStringLiteral("calendar"), QStringLiteral("Schedule"), m_wideActions);
    m_schedule->setObjectName(QStringLiteral("roomScheduleButton"));
    m_settings = textButton(QStringLiteral("settings"), QStringLiteral("Settings"), m_wideActions);
    m_settings->setObjectName(QStringLiteral("roomSettingsButton"));
    m_wideRow->addWidget(m_schedule);
    m_wideRow->addWidget(m_settings);
    m_wideRow->addStretch(1);
    // Neither row holds the card wider than its width: the form follows the width instead.
    m_wideActions->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(m_wideActions);

    m_narrowActions = new QWidget(this);
    m_narrowRow = new QHBoxLayout(m_narrowActions);
    m_narrowRow->setContentsMargins(0, 0, 0, 0);
    m_narrowMeet = makeMeetButton(m_narrowActions);
    m_narrowCopy = makeCopyButton(m_narrowActions);
    m_menuButton = new QToolButton(m_narrowActions);
    m_menuButton->setObjectName(QStringLiteral("roomMenuButton"));
    m_menuButton->setAccessibleName(QStringLiteral("More actions"));
    m_menuButton->setToolTip(QStringLiteral("More actions"));
    m_menuButton->setIcon(
        global::IconFont::icon(QStringLiteral("dots-vertical"), Theme::colors().onSurfaceVariant));
    m_menuButton->setAutoRaise(true);
    m_menuButton->setPopupMode(QToolButton::InstantPopup);
    m_menu = new QMenu(m_menuButton);
    auto entry = [this](const QString &label, const QString &value) {
        QAction *action = m_menu->addAction(label);
        action->setData(value);
        // The value is captured by copy, since the action is triggered long after this helper's
        // arguments are gone.
        connect(action, &QAction::triggered, this, [this, value] { chooseEntry(value); });
    };
    if (!room.defaultRoom)
        entry(QStringLiteral("Access"), QStringLiteral("access"));
    entry(QStringLiteral("Schedule"), QStringLiteral("schedule"));
    entry(QStringLiteral("Settings"), QStringLiteral("settings"));
    m_menuButton->setMenu(m_menu);
    // The space is spread between the items.
    m_narrowRow->addWidget(m_narrowMeet);
    m_narrowRow->addStretch(1);
    m_narrowRow->addWidget(m_narrowCopy);
    m_narrowRow->addStretch(1);
    m_narrowRow->addWidget(m_menuButton);
    m_narrowActions->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(m_narrowActions);

    for (QPushButton *meet : {m_wideMeet, m_narrowMeet})
        connect(meet, &QPushButton::clicked, this, [this] { Q_EMIT meetRequested(m_room); });
    for (QToolButton *copy : {m_copy, m_narrowCopy})
        connect(copy, &QToolButton::clicked, this, [this] { Q_EMIT copyRequested(m_room); });
    if (m_access)
        connect(m_access, &QPushButton::clicked, this, [this] {
            chooseEntry(QStringLiteral("access"));
        });
    connect(m_schedule, &QPushButton::clicked, this, [this] {
        chooseEntry(QStringLiteral("schedule"));
    });
    connect(m_settings, &QPushButton::clicked, this, [this] {
        chooseEntry(QStringLiteral("settings"));
    });
    // A first form before the real width is known, so that the card has its fonts, its name and
    // just one form switched on; resizeEvent() then applies the real width.
    applyWidth(600);
}

QString RoomCard::spacedId(const std::optional<QString> &identifier)
{
    if (!identifier || identifier->isEmpty())
        return {};
    return groupedJoinId(*identifier).trimmed();
}

// Lets QTextLayout break the text at the given width and keeps up to two lines. A text that fits
// is returned unchanged, without a break added; a longer one comes back as two lines joined by a
// line break, the second shortened with an ellipsis where needed.
QString RoomCard::twoLines(const QString &text, const QFont &font, int width)
{
    if (width <= 0)
        return text;
    QTextLayout layout(text, font);
    layout.beginLayout();
    QStringList lines;
    int start = 0;
    while (lines.size() < 2) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        // After the loop, start is where the last line begins, which the cut below needs.
        start = line.textStart();
        lines.append(text.mid(start, line.textLength()));
    }
    // Asking for a third line is the test for overflow; it has to come before endLayout().
    const bool cut = layout.createLine().isValid();
    layout.endLayout();
    if (!cut)
        return text;
    // Taken up to the end of the text, not of the second line, so that elidedText() sees what did
    // not fit and puts in the ellipsis. For "one two three" with one word to a line, the rest is
    // "two three".
    const QString rest = text.mid(start);
    lines.last() = QFontMetrics(font).elidedText(rest.trimmed(), Qt::ElideRight, width);
    lines.first() = lines.first().trimmed();
    return lines.join(QLatin1Char('\n'));
}

QPushButton *RoomCard::makeMeetButton(QWidget *parent)
{
    auto *meet = new QPushButton(QStringLiteral("Meet"), parent);
    meet->setObjectName(QStringLiteral("roomMeetButton"));
    meet->setAccessibleName(QStringLiteral("Meet in ") + m_room.name);
    meet->setIcon(global::IconFont::icon(QStringLiteral("video"), Qt::white));
    applyMeetingAccent(meet);
    return meet;
}

QToolButton *RoomCard::makeCopyButton(QWidget *parent)
{
    auto *copy = new QToolButton(parent);
    copy->setObjectName(QStringLiteral("roomCopyButton"));
    copy->setAccessibleName(QStringLiteral("Copy meeting link"));
    copy->setToolTip(QStringLiteral("Copy meeting link"));
    copy->setIcon(
        global::IconFont::icon(QStringLiteral("content-copy"), Theme::colors().onSurfaceVariant));
    copy->setAutoRaise(true);
    return copy;
}

// The one way from a choice to its signal, used by the wide buttons and the menu entries alike.
// The values must match those given in the constructor; an unknown one emits nothing.
void RoomCard::chooseEntry(const QString &value)
{
    if (value == QLatin1String("access"))
        Q_EMIT accessRequested(m_room);
    else if (value == QLatin1String("schedule"))
        Q_EMIT scheduleRequested(m_room);
    else if (value == QLatin1String("settings"))
        Q_EMIT settingsRequested(m_room);
}

void RoomCard::applyWidth(int width)
{
    m_narrow = isNarrowAt(width);
    m_wideMeet->setVisible(!m_narrow);
    m_wideActions->setVisible(!m_narrow);
    m_narrowActions->setVisible(m_narrow);
    QFont nameFont = Theme::font();
    nameFont.setPixelSize(namePixelsAt(width));
    nameFont.setWeight(QFont::DemiBold);
    m_name->setFont(nameFont);
    QFont idFont = Theme::font();
    idFont.setPixelSize(idPixelsAt(width));
    m_id->setFont(idFont);
    // In the wide form the name shares its line with Meet, which takes its own width and the
    // heading's spacing of 12.
    const int meetRoom = m_narrow ? 0 : m_wideMeet->sizeHint().width() + 12;
    // 28 is the card's left and right margins, 16 and 12. With a Meet button 100 wide, a card of
    // 600 leaves 600 - 28 - 112 = 460 for the name.
    const int textWidth = width - 28 - meetRoom;
    // Starts from the room's name, not the label's text, which may already be cut for another
    // width.
    m_name->setText(twoLines(m_room.name, nameFont, textWidth));
}

void RoomCard::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // A change of height alone needs no new form. The test also ends the round when the new text
    // or fonts change the card's height and bring another resize.
    if (width() != m_width) {
        m_width = width();
        applyWidth(m_width);
    }
}

} // namespace pelorin::meetings
