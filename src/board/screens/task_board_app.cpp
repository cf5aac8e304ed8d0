/*
 * Builds the task board's nested frame: names and locale first, then a palette tinted from one
 * seed colour, and last the single home widget, which shares the caller's provider container.
 */
#include "task_board_app.h"

#include "board/screens/task_board_home.h"
#include "global/widgets/theme.h"

#include <QLocale>

namespace pelorin::board {

namespace {

// The standard indigo, the primary colour of this frame's theme.
constexpr QRgb indigo = 0xFF3F51B5;

} // namespace

TaskBoardApp::TaskBoardApp(platform::ProviderContainer &container, QWidget *parent)
    : global::AppFrame(parent)
{
    setObjectName(QStringLiteral("taskBoardApp"));
    setTitle(QStringLiteral("Task Board"));
    setAccessibleName(QStringLiteral("Task Board"));
    setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    const global::Theme::Colors colors = global::Theme::colorsFromSeed(QColor::fromRgba(indigo));
    // Starts from the current palette, so roles other than Highlight and Link keep their present
    // colours.
    QPalette pal = palette();
    pal.setColor(QPalette::Highlight, colors.primary);
    pal.setColor(QPalette::Link, colors.primary);
    setPalette(pal);
    m_home = new TaskBoardHome(container);
    setContent(m_home);
}

} // namespace pelorin::board
