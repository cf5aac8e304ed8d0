/*
 * Builds the filter bar in two forms, a scrolling row of fields and a single button, and shows one
 * of them by the width of the window. Both exist from construction on, so chooseLayout only
 * switches visibility and the fields keep their state. The static functions read one table,
 * entryOf, which ties a facet to its label, icon and filter holder; BoardFilterSheet uses them as
 * well, so both places agree. Only the due-date selector receives the container, while facet
 * choices are left to the owner.
 */
#include "board_header.h"

#include "board/services/task_filter_providers.h"
#include "board/widgets/due_date_filter_dropdown.h"
#include "board/widgets/inline_multi_select.h"
#include "global/widgets/breakpoints.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/theme.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

namespace pelorin::board {

namespace {

/// What the header shows and keeps for a facet.
struct FacetEntry
{
    QString label;
    QString icon;
    const platform::StateProvider<QStringList> *holder;
};

// Assignee is handled after the switch, so the function returns an entry on every path. A new
// facet needs its own case here, or it would appear as Assignee and share its holder.
FacetEntry entryOf(BoardHeader::Facet facet)
{
    using Facet = BoardHeader::Facet;
    switch (facet) {
    case Facet::Project:
        return {QStringLiteral("Project"),
                QStringLiteral("folder-outline"),
                &selectedProjectIdsProvider};
    case Facet::Sprint:
        return {
            QStringLiteral("Sprint"), QStringLiteral("calendar-blank"), &selectedSprintIdsProvider};
    case Facet::Label:
        return {QStringLiteral("Label"), QStringLiteral("tag-outline"), &selectedLabelIdsProvider};
    case Facet::Status:
        return {QStringLiteral("Status"),
                QStringLiteral("radiobox-marked"),
                &selectedStatusIdsProvider};
    case Facet::Priority:
        return {QStringLiteral("Priority"),
                QStringLiteral("flag-outline"),
                &selectedPriorityIdsProvider};
    case Facet::Assignee:
        break;
    }
    return {QStringLiteral("Assignee"),
            QStringLiteral("account-outline"),
            &selectedAssigneeIdsProvider};
}

} // namespace

QString BoardHeader::facetLabel(Facet facet)
{
    return entryOf(facet).label;
}

QString BoardHeader::facetIcon(Facet facet)
{
    return entryOf(facet).icon;
}

const platform::StateProvider<QStringList> &BoardHeader::filterHolder(Facet facet)
{
    // The entry is a temporary, but its holder points to the provider object itself, so the
    // returned reference stays valid.
    return *entryOf(facet).holder;
}

InlineMultiSelect *BoardHeader::makeField(Facet facet, QWidget *parent)
{
    return new InlineMultiSelect(facetLabel(facet), facetIcon(facet), parent);
}

BoardHeader::BoardHeader(platform::ProviderContainer &container,
                         QStringList dueDateChoices,
                         QWidget *parent)
    : QWidget(parent)
{
    setAccessibleName(QStringLiteral("Filters"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    m_row = new QScrollArea(this);
    m_row->setFrameShape(QFrame::NoFrame);
    m_row->setWidgetResizable(true);
    m_row->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The kit's thin bar shows when the fields do not fit, so every filter stays in reach of the
    // mouse; Tab brings a hidden field into view, and so does the wheel. The row is no Tab stop.
    m_row->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_row->setFocusPolicy(Qt::NoFocus);
    // A scroll area receives wheel events on its viewport, so the filter has to sit there and not
    // on m_row.
    m_row->viewport()->installEventFilter(this);
    m_row->setFixedHeight(50);
    auto *strip = new QWidget;
    strip->setAutoFillBackground(false);
    auto *fields = new QHBoxLayout(strip);
    fields->setContentsMargins(4, 2, 4, 2);
    fields->setSpacing(8);
    for (Facet facet : facets) {
        InlineMultiSelect *field = makeField(facet, strip);
        field->setFixedWidth(160);
        m_fields[int(facet)] = field;
        fields->addWidget(field);
    }
    m_dueDate = new DueDateFilterDropdown(container, std::move(dueDateChoices), strip);
    // Six fields of 160, this selector of 195, six gaps of 8 and margins of 4 on both sides make
    // 1211 pixels; a narrower row has to scroll.
    m_dueDate->setFixedWidth(195);
    fields->addWidget(m_dueDate);
    fields->addStretch(1);
    // The strip was created without a parent; the scroll area takes ownership here. Its layout
    // must be in place before this call.
    m_row->setWidget(strip);
    m_row->viewport()->setAutoFillBackground(false);
    layout->addWidget(m_row);

    m_narrow = new QWidget(this);
    auto *narrow = new QHBoxLayout(m_narrow);
    narrow->setContentsMargins(0, 0, 0, 0);
    m_filterButton =
        new QPushButton(global::IconFont::icon(
                            QStringLiteral("filter-variant"), global::Theme::colors().primary, 20),
                        QStringLiteral("Filter"),
                        m_narrow);
    m_filterButton->setAccessibleName(QStringLiteral("Filter"));
    global::Theme::setButtonVariant(m_filterButton, global::Theme::ButtonVariant::Text);
    narrow->addStretch(1);
    narrow->addWidget(m_filterButton);
    narrow->addStretch(1);
    layout->addWidget(m_narrow);
    connect(m_filterButton, &QPushButton::clicked, this, &BoardHeader::filterRequested);
    chooseLayout();
}

void BoardHeader::chooseLayout()
{
    // Measures the window and not the header, which may be given only a part of the window's
    // width.
    const QWidget *host = window();
    const int width = host ? host->width() : this->width();
    m_isWide = global::Breakpoints::isAtLeast(width, global::Breakpoints::medium);
    m_row->setVisible(m_isWide);
    m_narrow->setVisible(!m_isWide);
}

void BoardHeader::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    chooseLayout();
}

void BoardHeader::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The constructor may have run before the header was placed in its final window, so the choice
    // is made again when it is shown.
    chooseLayout();
}

bool BoardHeader::eventFilter(QObject *watched, QEvent *event)
{
    // The row has no vertical extent to scroll, so the wheel moves it sideways.
    if (m_row && watched == m_row->viewport() && event->type() == QEvent::Wheel) {
        const auto *wheel = static_cast<QWheelEvent *>(event);
        const QPoint delta = wheel->angleDelta();
        QScrollBar *bar = m_row->horizontalScrollBar();
        // A usual wheel notch of 120 moves the row by 60 pixels: turning up takes the bar from 100
        // to 40. The horizontal delta counts only when the vertical one is 0, and setValue keeps
        // the result within the bar's range.
        bar->setValue(bar->value() - (delta.y() != 0 ? delta.y() : delta.x()) / 2);
        // Marks the event as handled, so the scroll area does not scroll for it a second time.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace pelorin::board
