/*
 * Builds the calendar's application frame: it derives a colour set from one indigo seed, applies
 * it as palette and style sheet together with the fonts, and then puts a UnifiedCalendarScreen in
 * as the content.
 */
#include "pelorin_calendar_app.h"

#include "global/widgets/theme.h"
#include "unified_calendar_screen.h"

namespace pelorin::calendar {

namespace {

// The standard indigo of the material palette, the primary colour of this frame's theme.
constexpr QRgb indigo = 0xFF3F51B5;

QString frameStyleSheet(const global::Theme::Colors &c)
{
    QString sheet = QStringLiteral(R"(
QPushButton[variant="text"], QPushButton[variant="outlined"] { color: @primary; }
QPushButton:focus { border-color: @primary; }
QPushButton[variant="filled"] { background: @primary; color: @onPrimary; }
QLineEdit:focus, QPlainTextEdit:focus { border: 2px solid @primary; padding: 6px 9px; }
)");
    // name() gives the colour as #rrggbb, a form the style sheet parser reads.
    sheet.replace(QStringLiteral("@onPrimary"), c.onPrimary.name());
    sheet.replace(QStringLiteral("@primary"), c.primary.name());
    return sheet;
}

} // namespace

PelorinCalendarApp::PelorinCalendarApp(const platform::Clock &clock, QWidget *parent)
    : global::AppFrame(parent)
{
    setObjectName(QStringLiteral("pelorinCalendarApp"));
    setTitle(QStringLiteral("Enhanced Pelorin Calendar"));
    setAccessibleName(QStringLiteral("Enhanced Pelorin Calendar"));
    setLocale(QLocale(QLocale::English, QLocale::UnitedStates));

    const global::Theme::Colors colors = global::Theme::colorsFromSeed(QColor::fromRgba(indigo));
    // A copy of the current palette, so roles not set below keep their values. The calendar grids
    // take Highlight from their palette for the focus ring and for cards when there are no
    // calendars.
    QPalette pal = palette();
    pal.setColor(QPalette::Highlight, colors.primary);
    pal.setColor(QPalette::ButtonText, colors.primary);
    pal.setColor(QPalette::Link, colors.primary);
    setPalette(pal);
    QFont font = this->font();
    font.setFamilies(QStringList{QStringLiteral("Inter")} + global::Theme::fontFamilies());
    setFont(font);
    setStyleSheet(frameStyleSheet(colors));

    // The screen holds clock by reference, so the clock must outlive this frame.
    m_screen = new UnifiedCalendarScreen(clock);
    setContent(m_screen);
}

} // namespace pelorin::calendar
