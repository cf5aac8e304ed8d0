/*
 * Builds a settings form of text fields, two clickable time columns and two buttons. A click on a
 * column goes to TimePicker, which is given the address of the time to fill and a callback. The
 * callback, redrawTimes(), turns both times into visible text and accessible names. The columns
 * must be built before the first redraw, since it writes through the label pointers that
 * buildTimeColumn() sets.
 */
#include "dialog_set.h"

#include "global/widgets/focus_rules.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/theme.h"
#include "slot/widgets/lit_save_btn.h"
#include "slot/widgets/slot_look.h"
#include "slot/widgets/time_picker.h"

#include <QAbstractTextDocumentLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace pelorin::slot {

namespace {
// Must stand before fieldStyle, which reads it: constants of one file that are set up at run time
// are initialised in the order they are written.
const QColor blue = QColor::fromRgba(SlotLook::settingsBlue);
constexpr int minimumDescriptionLines = 5;

// Border and padding add up to the same in both states, 1 + 12 and 2 + 11, so the text does not
// move when a field gains focus.
const QString fieldStyle =
    QStringLiteral(
        "QLineEdit, QPlainTextEdit { border: 1px solid %1; border-radius: 12px; padding: 12px;"
        " background: white; }"
        "QLineEdit:focus, QPlainTextEdit:focus { border: 2px solid %2; padding: 11px; }")
        .arg(QColor(global::Theme::Shade::grey500).name(), blue.name());

QLabel *sectionCaption(const QString &text, QWidget *parent)
{
    auto *label = global::makeLabel(text, parent);
    label->setFont(SlotLook::font(15, QFont::DemiBold));
    SlotLook::setTextColor(label, blue);
    return label;
}

// A multi-line box at least five lines high that grows with its text instead of scrolling.
void growWithText(QPlainTextEdit *edit)
{
    const auto fit = [edit] {
        const QFontMetrics metrics(edit->font());
        // The document layout of a QPlainTextEdit gives its height in lines, not pixels, so it can
        // be compared with the minimum directly: 3 lines count as 5, and 8 stay 8.
        const int lines = std::max(minimumDescriptionLines, int(edit->document()->size().height()));
        // The 2 * 12 is the style sheet's padding above and below, so both must change together.
        // With a line spacing of 16, five lines give 80 + 24 + 4 = 108 pixels.
        edit->setFixedHeight(lines * metrics.lineSpacing() + 2 * 12 + 4);
    };
    // The connection belongs to the layout of the current document; giving the edit another
    // document would end the growing.
    QObject::connect(edit->document()->documentLayout(),
                     &QAbstractTextDocumentLayout::documentSizeChanged,
                     edit,
                     fit);
    // The signal comes only when the size changes, so the height of the empty box has to be set
    // once by hand.
    fit();
}
} // namespace

const QString DialogSet::noTimeText = QStringLiteral("Select time");

DialogSet::DialogSet(QWidget *origin)
    : OverlayDialog(
        origin, QStringLiteral("Settings"), {}, new QWidget, QMargins(30, 25, 30, 25), true)
{
    setPanelLook(Qt::white, 16);
    QWidget *content = body();
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *title = global::makeLabel(QStringLiteral("Settings"), content);
    title->setFont(SlotLook::font(30, QFont::Bold));
    SlotLook::setTextColor(title, blue);
    layout->addWidget(title);
    layout->addSpacing(16);
    auto *divider = new QFrame(content);
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: #BBDEFB;"));
    layout->addWidget(divider);
    layout->addSpacing(16);

    m_name = new QLineEdit(content);
    m_name->setPlaceholderText(QStringLiteral("Name"));
    m_name->setAccessibleName(QStringLiteral("Name"));
    m_name->setStyleSheet(fieldStyle);
    layout->addWidget(m_name);
    layout->addSpacing(20);

    layout->addWidget(sectionCaption(QStringLiteral("Description"), content));
    layout->addSpacing(10);
    m_description = new QPlainTextEdit(content);
    m_description->setPlaceholderText(QStringLiteral("Description"));
    m_description->setAccessibleName(QStringLiteral("Description"));
    m_description->setStyleSheet(fieldStyle);
    m_description->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab moves on to the next field instead of typing a tab into the text.
    m_description->setTabChangesFocus(true);
    growWithText(m_description);
    layout->addWidget(m_description);
    layout->addSpacing(20);

    layout->addWidget(sectionCaption(QStringLiteral("Duration (in minutes)"), content));
    layout->addSpacing(10);
    m_duration = new QLineEdit(content);
    m_duration->setPlaceholderText(QStringLiteral("Duration"));
    m_duration->setAccessibleName(QStringLiteral("Duration"));
    m_duration->setInputMethodHints(Qt::ImhDigitsOnly);
    m_duration->setStyleSheet(fieldStyle);
    layout->addWidget(m_duration);
    layout->addSpacing(20);

    auto *panel = new QFrame(content);
    // The style sheet selects by this name. QLabel is a QFrame as well, so a plain QFrame rule
    // would also draw the border and background around the labels inside the panel.
    panel->setObjectName(QStringLiteral("timePanel"));
    panel->setStyleSheet(
        QStringLiteral(
            "QFrame#timePanel { background: %1; border: 1px solid %2; border-radius: 12px; }")
            .arg(QColor(global::Theme::Shade::blue50).name(), blue.name()));
    auto *panelLayout = new QHBoxLayout(panel);
    panelLayout->setContentsMargins(16, 12, 16, 12);
    m_startColumn = buildTimeColumn(QStringLiteral("Start"), m_startText);
    m_endColumn = buildTimeColumn(QStringLiteral("End"), m_endText);
    panelLayout->addWidget(m_startColumn);
    panelLayout->addStretch(1);
    panelLayout->addWidget(m_endColumn);
    layout->addWidget(panel);
    layout->addSpacing(30);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(20);
    m_cancel = new LitSaveBtn(
        QStringLiteral("Cancel"),
        [this] { dismiss(); },
        QColor::fromRgba(SlotLook::cancelRed),
        content);
    m_update = new LitSaveBtn(QStringLiteral("Update"), {}, blue, content);
    global::FocusRules::setDefault(m_update);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_update);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    // The picker receives the addresses of m_start and m_end. They are members of the dialog, so
    // they last as long as the columns whose clicks use them.
    TimePicker::pickOnClick(m_startColumn, this, &m_start, [this] { redrawTimes(); });
    TimePicker::pickOnClick(m_endColumn, this, &m_end, [this] { redrawTimes(); });
    // The time labels are created empty; this first run gives them their "Select time" text.
    redrawTimes();
}

// Returns the column as one button, so mouse and keyboard treat it as a single control. The inner
// time label goes back through timeText, which redrawTimes() writes to later.
QPushButton *DialogSet::buildTimeColumn(const QString &caption, QLabel *&timeText)
{
    auto *column = new QPushButton(body());
    column->setCursor(Qt::PointingHandCursor);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(4);
    auto *title = global::makeLabel(caption + QStringLiteral(" Time"), column);
    title->setFont(SlotLook::font(14, QFont::Bold));
    SlotLook::setTextColor(title, blue);
    layout->addWidget(title);
    auto *row = new QHBoxLayout;
    row->setSpacing(6);
    auto *icon = new QLabel(column);
    // Drawn for the dialog's device pixel ratio, so the icon stays sharp on scaled screens.
    icon->setPixmap(
        global::IconFont::pixmap(QStringLiteral("clock"), blue, 18, devicePixelRatioF()));
    row->addWidget(icon);
    timeText = global::makeLabel(QString(), column);
    timeText->setFont(SlotLook::font(14));
    SlotLook::setTextColor(timeText, Qt::black);
    row->addWidget(timeText);
    row->addStretch(1);
    layout->addLayout(row);
    // Lets mouse events on the labels reach the button, so the whole column is one click area. The
    // cast gives the braced list a single element type.
    for (QLabel *label : {static_cast<QLabel *>(title), icon, timeText})
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A push button sizes itself by its own text, not by the layout it holds, and the style
    // sheet decides its size over setFixedHeight(): so the sizes go into its style sheet.
    const int height = QFontMetrics(title->font()).height() + 4
                       + std::max(18, QFontMetrics(timeText->font()).height()) + 8;
    // The height above sums title, spacing, the taller of icon and time text, and margins: with
    // both fonts 17 high it is 17 + 4 + 18 + 8 = 47. Of the 40 added to the width here, 18 are the
    // icon, 6 the row spacing and 12 the side margins, which leaves 4 to spare.
    const int width = QFontMetrics(timeText->font()).horizontalAdvance(noTimeText) + 40;
    // The border is 2 pixels thick in either state and only changes colour on focus, so the column
    // keeps its size. Each arg() fills the lowest marker left, so the calls must follow the order
    // height, width, colour.
    column->setStyleSheet(
        QStringLiteral("QPushButton { background: transparent; border: 2px solid transparent;"
                       " border-radius: 8px; padding: 0px; min-height: %1px; min-width: %2px; }"
                       "QPushButton:hover { background: rgba(33, 150, 243, 0.08); }"
                       "QPushButton:focus { border-color: %3; }")
            .arg(height)
            .arg(width)
            .arg(blue.name()));
    return column;
}

// Writes both columns whichever time changed. The buttons have no text of their own, so the
// accessible name carries caption and value, such as "Start Time Select time" while no time is
// set.
void DialogSet::redrawTimes()
{
    const QString start = m_start ? TimePicker::format(*m_start) : noTimeText;
    const QString end = m_end ? TimePicker::format(*m_end) : noTimeText;
    m_startText->setText(start);
    m_endText->setText(end);
    m_startColumn->setAccessibleName(QStringLiteral("Start Time ") + start);
    m_endColumn->setAccessibleName(QStringLiteral("End Time ") + end);
}

} // namespace pelorin::slot
