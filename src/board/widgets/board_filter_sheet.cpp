/*
 * Edits copies of the six facet filters and writes them back only on request. The constructor
 * reads each filter holder into m_staged, the fields change that copy, and apply stores all six
 * and dismisses the sheet; closing it any other way drops the changes. Height is a separate path:
 * the handle's mouse and key events reach eventFilter, which calls setHeightFraction, and sizeHint
 * turns the share into pixels.
 */
#include "board_filter_sheet.h"

#include "board/services/task_filter_providers.h"
#include "board/widgets/due_date_filter_dropdown.h"
#include "board/widgets/inline_multi_select.h"
#include "global/widgets/app_frame.h"
#include "global/widgets/bottom_sheet.h"
#include "global/widgets/theme.h"
#include "platform/state/provider_container.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>

namespace pelorin::board {

namespace {

using Facet = BoardHeader::Facet;

int frameHeight(const QWidget *widget)
{
    const global::AppFrame *frame = global::AppFrame::of(const_cast<QWidget *>(widget));
    // Without an AppFrame around the widget, 600 pixels stand in for its height.
    return frame ? frame->height() : 600;
}

} // namespace

BoardFilterSheet::BoardFilterSheet(platform::ProviderContainer &container,
                                   Options options,
                                   QStringList dueDateChoices,
                                   QWidget *parent)
    : QWidget(parent)
    , m_container(container)
{
    setAccessibleName(QStringLiteral("Filter sheet"));
    setProperty("sheetHeightCap", largest);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 0, 16, 16);
    column->setSpacing(12);

    m_handle = new QWidget(this);
    m_handle->setFixedHeight(14);
    m_handle->setCursor(Qt::SizeVerCursor);
    // The handle needs keyboard focus, or the Up and Down keys would not reach eventFilter.
    m_handle->setFocusPolicy(Qt::StrongFocus);
    m_handle->setAccessibleName(QStringLiteral("Resize filter sheet"));
    m_handle->setAccessibleDescription(QStringLiteral("Drag, or press Up or Down"));
    m_handle->installEventFilter(this);
    column->addWidget(m_handle);

    for (Facet facet : BoardHeader::facets) {
        // The enum value is the index into options, m_staged and m_fields alike, so the caller
        // must pass the options in the order of BoardHeader::Facet.
        const int i = int(facet);
        // The facet lists are read once, when the sheet opens.
        m_staged[i] = m_container.read(BoardHeader::filterHolder(facet));
        InlineMultiSelect *field = BoardHeader::makeField(facet, this);
        field->setOptions(options[i]);
        field->setSelectedIds(m_staged[i]);
        connect(
            field, &InlineMultiSelect::selectionChanged, this, [this, i](const QStringList &ids) {
                m_staged[i] = ids;
                m_fields[i]->setSelectedIds(ids);
            });
        m_fields[i] = field;
        column->addWidget(field);
    }
    m_dueDate = new DueDateFilterDropdown(m_container, std::move(dueDateChoices), this);
    column->addWidget(m_dueDate);

    auto *buttons = new QHBoxLayout;
    m_apply = new QPushButton(QStringLiteral("Apply Filters"), this);
    m_apply->setAccessibleName(QStringLiteral("Apply Filters"));
    global::Theme::setButtonVariant(m_apply, global::Theme::ButtonVariant::Filled);
    connect(m_apply, &QPushButton::clicked, this, &BoardFilterSheet::apply);
    buttons->addWidget(m_apply);
    buttons->addStretch(1);
    column->addLayout(buttons);
    column->addStretch(1);
}

QSize BoardFilterSheet::sizeHint() const
{
    // In a frame 800 high, a share of 0.85 gives 680 - 24 = 656 pixels. Half the natural height is
    // the lower bound: at a share of 0.40 the frame allows 296, but content with a natural height
    // of 700 still asks for 350.
    const QSize natural = QWidget::sizeHint();
    // The sheet's handle area (24 px) sits above this content.
    return {natural.width(),
            std::max(natural.height() / 2, int(frameHeight(this) * m_fraction) - 24)};
}

void BoardFilterSheet::setHeightFraction(qreal fraction)
{
    m_fraction = std::clamp(fraction, smallest, largest);
    updateGeometry();
    // Passing the sheet its own progress again leaves that value unchanged and has it use the new
    // height. Outside a BottomSheet only the share and the size hint change.
    if (global::BottomSheet *sheet = global::BottomSheet::of(this))
        sheet->setProgress(sheet->progress());
}

void BoardFilterSheet::apply()
{
    // These are six separate writes, and facets the user did not touch are written too.
    for (Facet facet : {Facet::Project,
                        Facet::Sprint,
                        Facet::Label,
                        Facet::Assignee,
                        Facet::Status,
                        Facet::Priority}) {
        m_container.set(BoardHeader::filterHolder(facet), m_staged.at(int(facet)));
    }
    if (global::BottomSheet *sheet = global::BottomSheet::of(this))
        sheet->dismiss();
}

bool BoardFilterSheet::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_handle)
        return QWidget::eventFilter(watched, event);
    // At least 1, because the mouse move below divides by it.
    const int total = std::max(1, frameHeight(this));
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // Screen coordinates are needed because the handle moves with the sheet during the drag,
        // which would shift positions measured inside it.
        m_dragStartY = int(mouse->globalPosition().y());
        m_dragStartFraction = m_fraction;
        return true;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // Upward movement counts as positive. The share is worked out from the press and not from
        // the previous move, so clamping adds no drift: pressed at y 300 with 0.85 and now at 380
        // in a frame of 800, it becomes 0.85 - 0.10 = 0.75.
        const int moved = m_dragStartY - int(mouse->globalPosition().y());
        setHeightFraction(m_dragStartFraction + qreal(moved) / total);
        return true;
    }
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            setHeightFraction(m_fraction + (key == Qt::Key_Up ? 0.05 : -0.05));
            return true;
        }
        // Other keys go on to the default handling, so Tab still leaves the handle.
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace pelorin::board
