/*
 * Builds an event type card, paints its surface and turns clicks into signals, leaving their
 * effect to whoever connects them. The constructor makes both action rows, wide and narrow;
 * applyWidths() then chooses what shows. The width inside the card sets the header's fonts, the
 * title's line break and the identifier, while the window's width picks the row. Resizing the
 * card, resizing its window and showing the card all lead back to applyWidths(); showEvent()
 * installs the event filter that follows the window.
 */
#include "event_type_card.h"

#include "global/widgets/breakpoints.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/icon_tool_button.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/push_button.h"
#include "global/widgets/theme.h"
#include "slot/widgets/slot_look.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTextLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace pelorin::slot {

namespace {
// The margins lie outside the painted surface, the padding inside it. Together they make the
// layout's 26 at the sides and 24 above and below, and innerWidth() has to subtract the same sum.
constexpr int marginX = 10;
constexpr int marginY = 8;
constexpr int padding = 16;
constexpr int actionIconSize = 20;

// The title on at most two lines, the second cut with an ellipsis when the text runs on.
QString twoLines(const QString &text, const QFont &font, int width)
{
    // A card 52 wide or less has no inner width at all. The text then stays whole until a later
    // resize gives room to break it.
    if (width <= 0)
        return text;
    QTextLayout layout(text, font);
    layout.beginLayout();
    QStringList lines;
    int consumed = 0;
    // Only the first line comes from the layout, broken between words; everything after it becomes
    // the second line. When just "Clarity Session on" fits, the rest is "Django Tenant", and
    // trimming both parts drops the space at the break. The rest is elided only if it is wider
    // than the card allows.
    while (lines.size() < 1) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
        consumed = line.textStart() + line.textLength();
    }
    layout.endLayout();
    const QString rest = text.mid(consumed).trimmed();
    if (rest.isEmpty())
        return lines.join(QString());
    lines << QFontMetrics(font).elidedText(rest, Qt::ElideRight, width);
    return lines.join(QLatin1Char('\n'));
}

QPushButton *makeActionButton(const QString &label, const QString &icon, QWidget *parent)
{
    const QColor accent = QColor::fromRgba(SlotLook::accent);
    QPushButton *button = global::makePushButton(label, global::Theme::ButtonVariant::Text, parent);
    button->setIcon(global::IconFont::icon(icon, accent, actionIconSize));
    button->setIconSize({actionIconSize, actionIconSize});
    button->setFont(SlotLook::font(14, QFont::Medium));
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; }").arg(accent.name()));
    return button;
}
} // namespace

const QString EventTypeCard::title = QStringLiteral("Clarity Session on Django Tenant");
const QString EventTypeCard::identifier = QStringLiteral("23456789");

// Works on the width inside the card, not the card's own. With medium at 600, a card 652 wide has
// 652 - 52 = 600 inside and hides the identifier, while one 651 wide shows it. Below tiny the
// sizes drop from 17 and 14 to 15 and 12.
EventTypeCard::HeaderStyle EventTypeCard::headerStyleFor(int innerWidth)
{
    const bool small = !global::Breakpoints::isAtLeast(innerWidth, global::Breakpoints::tiny);
    return {small ? 15 : 17,
            small ? 12 : 14,
            !global::Breakpoints::isAtLeast(innerWidth, global::Breakpoints::medium)};
}

bool EventTypeCard::showsLabelledActions(int windowWidth)
{
    return global::Breakpoints::isAtLeast(windowWidth, global::Breakpoints::medium);
}

EventTypeCard::EventTypeCard(QWidget *parent)
    : QWidget(parent)
{
    setAccessibleName(title);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(
        marginX + padding, marginY + padding, marginX + padding, marginY + padding);
    layout->setSpacing(0);

    // The title's lines are broken by hand (at most two, the second elided), so no word wrap.
    m_title = global::makeLabel(title, this);
    // The label's text may later be broken and elided, so the accessible name keeps the whole
    // title for a screen reader.
    m_title->setAccessibleName(title);
    layout->addWidget(m_title);
    m_id = global::makeLabel(QStringLiteral("ID: ") + identifier, this);
    SlotLook::setTextColor(m_id, QColor::fromRgba(SlotLook::secondaryText));
    layout->addSpacing(4);
    layout->addWidget(m_id);
    layout->addSpacing(12);

    m_wideRow = new QWidget(this);
    // A single row: the four actions need about 430 pixels, which every card has at the
    // window's minimum width.
    auto *wide = new QHBoxLayout(m_wideRow);
    wide->setContentsMargins(0, 0, 0, 0);
    wide->setSpacing(8);
    m_wideCopy = makeCopyButton(m_wideRow);
    wide->addWidget(m_wideCopy);
    m_availability =
        makeActionButton(QStringLiteral("Availability"), QStringLiteral("check-circle"), m_wideRow);
    m_schedule =
        makeActionButton(QStringLiteral("Schedule"), QStringLiteral("calendar"), m_wideRow);
    m_settings =
        makeActionButton(QStringLiteral("Settings"), QStringLiteral("settings"), m_wideRow);
    wide->addWidget(m_availability);
    wide->addWidget(m_schedule);
    wide->addWidget(m_settings);
    wide->addStretch(1);
    layout->addWidget(m_wideRow);

    m_narrowRow = new QWidget(this);
    auto *narrow = new QHBoxLayout(m_narrowRow);
    narrow->setContentsMargins(0, 0, 0, 0);
    m_narrowCopy = makeCopyButton(m_narrowRow);
    narrow->addWidget(m_narrowCopy);
    narrow->addStretch(1);
    global::IconButtonLook look;
    look.iconSize = 24;
    look.color = QColor::fromRgba(SlotLook::accent);
    m_menuButton = global::makeIconButton(
        QStringLiteral("dots-vertical"), QStringLiteral("More actions"), m_narrowRow, look);
    narrow->addWidget(m_menuButton);
    layout->addWidget(m_narrowRow);

    m_menu = new QMenu(this);
    m_menu->setStyleSheet(QStringLiteral("QMenu::item { padding: 14px 24px; }"));
    m_menu->addAction(QStringLiteral("Available"), this, &EventTypeCard::availabilityRequested);
    m_menu->addAction(QStringLiteral("Settings"), this, &EventTypeCard::settingsRequested);
    // popup() rather than the tool button's own menu, which would run a nested event loop.
    connect(m_menuButton, &QToolButton::clicked, this, [this] {
        m_menu->popup(m_menuButton->mapToGlobal(QPoint(0, m_menuButton->height())));
    });

    connect(m_availability, &QPushButton::clicked, this, &EventTypeCard::availabilityRequested);
    connect(m_schedule, &QPushButton::clicked, this, &EventTypeCard::scheduleRequested);
    connect(m_settings, &QPushButton::clicked, this, &EventTypeCard::settingsRequested);
    // Comes last because it touches both labels and both rows. The card may not be in its final
    // window yet, so showEvent() repeats it.
    applyWidths();
}

QToolButton *EventTypeCard::makeCopyButton(QWidget *parent)
{
    global::IconButtonLook look;
    look.iconSize = actionIconSize;
    look.color = QColor::fromRgba(SlotLook::accent);
    auto *button = global::makeIconButton(
        QStringLiteral("content-copy"), QStringLiteral("Copy link"), parent, look);
    connect(button, &QToolButton::clicked, this, &EventTypeCard::copyRequested);
    return button;
}

int EventTypeCard::innerWidth() const
{
    return width() - 2 * (marginX + padding);
}

// isVisibleTo(this) tells whether the row is hidden within the card, even while the card itself is
// off screen. isVisible() would be false then, and the narrow button would be returned for a wide
// window.
QToolButton *EventTypeCard::copyButton() const
{
    return m_wideRow->isVisibleTo(this) ? m_wideCopy : m_narrowCopy;
}

void EventTypeCard::applyWidths()
{
    const HeaderStyle style = headerStyleFor(innerWidth());
    // The title must be measured with the font the label draws with, or the line break and the
    // ellipsis would fall in the wrong place.
    const QFont titleFont = SlotLook::font(style.titleSize, QFont::DemiBold);
    m_title->setFont(titleFont);
    m_title->setText(twoLines(title, titleFont, innerWidth()));
    m_id->setFont(SlotLook::font(style.idSize));
    m_id->setVisible(style.showsId);

    const bool labelled = showsLabelledActions(window()->width());
    // The two rows get opposite values, so one of them is in force at any width.
    m_wideRow->setVisible(labelled);
    m_narrowRow->setVisible(!labelled);
    // The card's height follows what it now shows (the identifier line, the taller row).
    updateGeometry();
}

bool EventTypeCard::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watchedWindow && event->type() == QEvent::Resize)
        applyWidths();
    return QWidget::eventFilter(watched, event);
}

void EventTypeCard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applyWidths();
}

void EventTypeCard::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The action row follows the window, which can change width while the card keeps its own.
    if (m_watchedWindow != window()) {
        // The card may have moved to another window since it was last shown. Removing the old
        // filter stops that window's resizes from reaching this card; the QPointer is null when
        // the old window has already been destroyed.
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = window();
        m_watchedWindow->installEventFilter(this);
    }
    applyWidths();
}

void EventTypeCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    SlotLook::paintSurface(
        painter, QRectF(rect()).adjusted(marginX, marginY, -marginX, -marginY), 12, 4, Qt::white);
}

} // namespace pelorin::slot
