/*
 * Builds the bar above the calendar and turns clicks into signals, without keeping a date or view
 * of its own. Whoever owns the header answers the signals and passes the new state back through
 * setSelectedDate, setCalendars and setSelectedCalendar. The filter stores a calendar id, or the
 * unified value, as the data of each entry, and both choosing and selecting work on that data
 * rather than on the shown name. The bar and its shadow are painted by the widget itself.
 */
#include "calendar_header.h"

#include "calendar/models/calendar_filter.h"
#include "global/widgets/icon_tool_button.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/theme.h"
#include "platform/date_format/date_format.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

namespace pelorin::calendar {

namespace {
constexpr int barHeight = 56;
constexpr int shadowHeight = 3;
} // namespace

CalendarHeader::CalendarHeader(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("calendarHeader"));
    setAccessibleName(QStringLiteral("Calendar header"));
    // The shadow is part of the widget's height, 56 + 3 = 59 pixels; the layout's bottom margin of
    // shadowHeight keeps the controls off it.
    setFixedHeight(barHeight + shadowHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 0, 8, shadowHeight);
    layout->setSpacing(4);

    m_previous = makeIconButton(QStringLiteral("chevron-left"), QStringLiteral("Previous"), false);
    m_title = global::makeLabel({}, this);
    m_title->setAlignment(Qt::AlignCenter);
    QFont titleFont = global::Theme::font();
    titleFont.setPixelSize(18);
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    // Measured after the font is set, since the width depends on it. The sample text stands for a
    // three-letter month and a four-digit year.
    m_title->setMinimumWidth(m_title->fontMetrics().horizontalAdvance(QStringLiteral("Mmm 0000")));
    m_next = makeIconButton(QStringLiteral("chevron-right"), QStringLiteral("Next"), false);
    layout->addWidget(m_previous);
    layout->addWidget(m_title, 1);
    layout->addWidget(m_next);
    layout->addSpacing(8);

    // The order must match the CalendarView enumerators, because viewButton uses the enum's number
    // as an index into the buttons made here.
    const QList<std::pair<QString, CalendarView>> views = {
        {QStringLiteral("Month"), CalendarView::Month},
        {QStringLiteral("Week"), CalendarView::Week},
        {QStringLiteral("Day"), CalendarView::Day},
    };
    for (const auto &[text, view] : views) {
        auto *button = new QPushButton(text, this);
        button->setAccessibleName(text);
        global::Theme::setButtonVariant(button, global::Theme::ButtonVariant::Text);
        // A copy is captured by value, as the list being looped over is gone by the time a button
        // is clicked.
        const CalendarView target = view;
        connect(button, &QPushButton::clicked, this, [this, target]() {
            Q_EMIT viewRequested(target);
        });
        layout->addWidget(button);
        m_viewButtons.append(button);
    }

    m_filter = new QComboBox(this);
    m_filter->setObjectName(QStringLiteral("calendarFilter"));
    m_filter->setAccessibleName(QStringLiteral("Calendar filter"));
    m_filter->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_filter->setCursor(Qt::PointingHandCursor);
    // The activated signal comes only from the user's choice, so filling the filter or selecting
    // an entry in code does not emit calendarChosen. It also comes when the current entry is
    // chosen again.
    connect(m_filter, &QComboBox::activated, this, [this](int index) {
        const QString value = m_filter->itemData(index).toString();
        if (!value.isEmpty())
            Q_EMIT calendarChosen(value);
    });
    layout->addWidget(m_filter);

    m_pickDate = makeIconButton(QStringLiteral("calendar"), QStringLiteral("Pick Date"), true);
    m_today = makeIconButton(QStringLiteral("calendar-today"), QStringLiteral("Today"), true);
    layout->addWidget(m_pickDate);
    layout->addWidget(m_today);

    connect(m_previous, &QToolButton::clicked, this, &CalendarHeader::previousRequested);
    connect(m_next, &QToolButton::clicked, this, &CalendarHeader::nextRequested);
    connect(m_pickDate, &QToolButton::clicked, this, &CalendarHeader::pickDateRequested);
    connect(m_today, &QToolButton::clicked, this, &CalendarHeader::todayRequested);
}

QToolButton *
CalendarHeader::makeIconButton(const QString &icon, const QString &name, bool withTooltip)
{
    global::IconButtonLook look;
    look.iconSize = 24;
    // The colour is read once, when the button is made.
    look.color = palette().color(QPalette::WindowText);
    look.side = 40;
    look.clickFocus = true;
    QToolButton *button = global::makeIconButton(icon, name, this, look);
    // Previous and Next go without a tooltip; their accessible name is still given.
    if (!withTooltip)
        button->setToolTip(QString());
    return button;
}

void CalendarHeader::setSelectedDate(const QDateTime &selected)
{
    const QString text = platform::DateFormat::format(selected, QStringLiteral("MMM yyyy"));
    m_title->setText(text);
    m_title->setAccessibleName(text);
}

void CalendarHeader::setCalendars(const QList<CalendarAccount> &calendars)
{
    // Read before clear(), which would lose the selection.
    const QString current = m_filter->currentData().toString();
    m_filter->clear();
    m_filter->addItem(QStringLiteral("Unified"), CalendarFilter::unified());
    for (const CalendarAccount &calendar : calendars)
        m_filter->addItem(calendar.name, calendar.id);
    // Puts the earlier choice back after the refill. If its calendar is no longer listed, nothing
    // is found and the filter stays on the first entry, "Unified". On the first fill there is no
    // earlier choice, so the unified value is used.
    setSelectedCalendar(current.isEmpty() ? CalendarFilter::unified() : current);
}

void CalendarHeader::setSelectedCalendar(const QString &value)
{
    // findData gives -1 for an unknown value; the filter then keeps its entry.
    const int index = m_filter->findData(value);
    if (index >= 0)
        m_filter->setCurrentIndex(index);
}

QString CalendarHeader::title() const
{
    return m_title->text();
}

QPushButton *CalendarHeader::viewButton(CalendarView view) const
{
    // Month is 0, Week 1 and Day 2; value() gives a null pointer for an index outside the list.
    return m_viewButtons.value(int(view));
}

void CalendarHeader::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // QRect::bottom() is the last row inside the rectangle, hence the + 1 below: at height 59 the
    // bar covers rows 0 to 55 and the shadow starts at row 56, fading out over three rows.
    const QRect bar(0, 0, width(), height() - shadowHeight);
    painter.fillRect(bar, Qt::white);
    QLinearGradient shadow(0, bar.bottom() + 1, 0, height());
    shadow.setColorAt(0, QColor(0, 0, 0, 40));
    shadow.setColorAt(1, QColor(0, 0, 0, 0));
    painter.fillRect(QRect(0, bar.bottom() + 1, width(), shadowHeight), shadow);
}

} // namespace pelorin::calendar
