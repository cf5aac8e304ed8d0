/*
 * Shows the task list's due date filter as a drop-down button and lets the user change it. The
 * filter lives in two providers of the container, one for the chosen preset and one for the date
 * range. A click opens a menu, choose writes the providers, and the watches set up in the
 * constructor call redraw, which derives the shown text from them again. The button therefore
 * never sets its text from a click directly, and a change made elsewhere shows up too.
 */
#include "due_date_filter_dropdown.h"

#include "board/services/task_filter_providers.h"
#include "board/widgets/outlined_box.h"
#include "global/utils/app_exception.h"
#include "global/widgets/app_frame.h"
#include "global/widgets/date_range_picker_dialog.h"
#include "global/widgets/drop_down_look.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/theme.h"
#include "platform/date_format/clock.h"
#include "platform/state/provider_container.h"

#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionToolButton>

namespace pelorin::board {

namespace {

// These must match the entries in the choices list exactly, as choose compares the text; any other
// entry is treated as a plain preset.
const QString customRange = QStringLiteral("Custom Range");
const QString clearChoice = QStringLiteral("Clear");

} // namespace

DueDateFilterDropdown::DueDateFilterDropdown(platform::ProviderContainer &container,
                                             QStringList choices,
                                             QWidget *parent)
    : QToolButton(parent)
    , m_container(container)
    , m_choices(std::move(choices))
{
    setFixedHeight(40);
    // Its box darkens under the pointer, as a combo box's does.
    setAttribute(Qt::WA_Hover);
    setMinimumWidth(150);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(QStringLiteral("Due Date"));
    connect(this, &QToolButton::clicked, this, &DueDateFilterDropdown::openList);
    // Both providers are watched because the text depends on both: a new range changes it even
    // while the preset stays "Custom Range".
    m_container.watch(selectedDueDateFilterProvider, this, [this](const auto &) { redraw(); });
    m_container.watch(selectedDueRangeProvider, this, [this](const auto &) { redraw(); });
}

QString DueDateFilterDropdown::formatDate(const QDate &date)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(date, QStringLiteral("MMM d"));
}

QString DueDateFilterDropdown::shownText() const
{
    return m_text.isEmpty() ? QStringLiteral("Due Date") : m_text;
}

// A custom preset with a range shows its dates, such as "Mar 3 - Mar 10". Another preset shows its
// own name if it is among the choices; otherwise the text is emptied and shownText falls back to
// "Due Date".
void DueDateFilterDropdown::redraw()
{
    const std::optional<QString> preset = m_container.read(selectedDueDateFilterProvider);
    const std::optional<DueDateRange> range = m_container.read(selectedDueRangeProvider);
    if (preset == customRange && range) {
        m_text =
            formatDate(range->start.date()) + QStringLiteral(" - ") + formatDate(range->end.date());
    } else if (preset && m_choices.contains(*preset)) {
        m_text = *preset;
    } else {
        m_text.clear();
    }
    setAccessibleDescription(shownText());
    setToolTip(shownText());
    update();
}

void DueDateFilterDropdown::openList()
{
    auto *menu = new QMenu(this);
    // popup returns at once, so the menu lives on the heap and deletes itself on closing;
    // otherwise each click would leave one more child behind.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setAccessibleName(QStringLiteral("Due date choices"));
    const QIcon icon = global::IconFont::icon(
        QStringLiteral("calendar-multiple"), global::Theme::colors().onSurfaceVariant, 18);
    for (const QString &choice : std::as_const(m_choices)) {
        QAction *action = menu->addAction(icon, choice);
        connect(action, &QAction::triggered, this, [this, choice] { choose(choice); });
    }
    menu->setMinimumWidth(width());
    // Opens at the button's lower left corner and, by the minimum width above, at least as wide as
    // the button.
    menu->popup(mapToGlobal(QPoint(0, height())));
}

// Writes a choice to both providers. The choice is taken by value so that the coroutine owns its
// text across the wait for the picker.
QCoro::Task<> DueDateFilterDropdown::choose(QString choice)
{
    try {
        if (choice == clearChoice) {
            m_container.set(selectedDueDateFilterProvider, std::optional<QString>());
            m_container.set(selectedDueRangeProvider, std::optional<DueDateRange>());
            co_return;
        }
        if (choice != customRange) {
            m_container.set(selectedDueDateFilterProvider, std::optional<QString>(choice));
            // A plain preset drops the range, so no dates from an earlier custom choice remain
            // beside it.
            m_container.set(selectedDueRangeProvider, std::optional<DueDateRange>());
            co_return;
        }
        QPointer<DueDateFilterDropdown> self(this);
        const std::optional<DueDateRange> current = m_container.read(selectedDueRangeProvider);
        const QDateTime now = platform::Clock::current().now();
        // Starts from the current range, or from today to a week on: 604800 seconds are 7 days of
        // 86400, so 3 March gives 3 to 10 March.
        const global::DateRangePickerDialog::Range initial =
            current
                ? global::DateRangePickerDialog::Range{current->start.date(), current->end.date()}
                : global::DateRangePickerDialog::Range{now.date(), now.addSecs(604800).date()};
        const auto picked = co_await global::DateRangePickerDialog::pick(
            this, initial, QDate(2000, 1, 1), QDate(2100, 1, 1));
        // Cancelling the picker leaves the filter as it was, since neither provider has been
        // written yet.
        if (!self || !picked)
            co_return;
        m_container.set(selectedDueDateFilterProvider, std::optional<QString>(customRange));
        // Both ends are stored as 00:00 local time of the picked day, the end included.
        m_container.set(
            selectedDueRangeProvider,
            std::optional<DueDateRange>(DueDateRange{QDateTime(picked->first, QTime(0, 0)),
                                                     QDateTime(picked->second, QTime(0, 0))}));
    } catch (...) {
        global::AppFrame::showMessage(
            this, QStringLiteral("Exception: ") + global::currentExceptionText());
    }
}

void DueDateFilterDropdown::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintOutlinedBox(painter, *this);
    const auto &colors = global::Theme::colors();
    const QColor grey = colors.onSurfaceVariant;
    painter.drawPixmap(10,
                       (height() - 18) / 2,
                       global::IconFont::pixmap(QStringLiteral("calendar-multiple"), grey, 18));
    global::DropDownLook::paintArrow(&painter, rect(), isEnabled());
    // An empty m_text means no filter is shown as chosen, so the "Due Date" label is drawn in grey
    // like the icon.
    painter.setPen(m_text.isEmpty() ? grey : colors.onSurface);
    QRect textRect = global::DropDownLook::textRect(rect());
    // Makes room for the icon: it starts at 10 and is 18 wide, which leaves a gap of 6 before the
    // text.
    textRect.setLeft(34);
    painter.drawText(textRect,
                     Qt::AlignVCenter | Qt::AlignLeft,
                     fontMetrics().elidedText(shownText(), Qt::ElideRight, textRect.width()));
}

} // namespace pelorin::board
