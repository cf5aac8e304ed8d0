/*
 * Lays out a titled list for a sheet, with a progress bar and a message that take the place of the
 * rows. A derived class supplies the model and delegate and passes each new value to showLoaded,
 * which fills the model before calling showState, because showState reads the row count.
 */
#include "meeting_sheet_list.h"

#include "global/widgets/plain_label.h"
#include "global/widgets/theme.h"
#include "meetings/widgets/load_state_parts.h"

#include <QAbstractItemDelegate>
#include <QLabel>
#include <QListView>
#include <QProgressBar>
#include <QVBoxLayout>

namespace pelorin::meetings {

MeetingSheetList::MeetingSheetList(const QString &title,
                                   QAbstractItemModel *model,
                                   QAbstractItemDelegate *delegate,
                                   int rowHeight,
                                   QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 4, 16, 12);
    column->setSpacing(8);
    auto *heading = global::makeLabel(title, this);
    heading->setObjectName(QStringLiteral("sheetHeading"));
    heading->setFont(global::Theme::font(14, QFont::DemiBold));
    column->addWidget(heading);
    m_progress = makeLoadingBar(QStringLiteral("Loading ") + title.toLower(), this);
    column->addWidget(m_progress, 0, Qt::AlignCenter);
    m_message = makeStateMessage(QStringLiteral("sheetMessage"), this);
    m_message->setMinimumHeight(80);
    column->addWidget(m_message, 1);
    m_list = new QListView(this);
    m_list->setAccessibleName(title);
    m_list->setModel(model);
    // setItemDelegate takes no ownership, so the parent is what deletes the delegate with the
    // list. The model gets no such parent here and stays its owner's to delete.
    delegate->setParent(m_list);
    m_list->setItemDelegate(delegate);
    m_list->setFrameShape(QFrame::NoFrame);
    // Lets the view measure one row for all, which holds only while the delegate gives every row
    // the same size.
    m_list->setUniformItemSizes(true);
    m_list->setMouseTracking(true);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setMinimumHeight(rowHeight * 3);
    column->addWidget(m_list, 1);
}

void MeetingSheetList::showState(bool loading, const QString &text)
{
    m_progress->setVisible(loading);
    m_message->setText(text);
    m_message->setVisible(!loading && !text.isEmpty());
    // At most one of the three widgets is visible; with no text and no rows, none is.
    m_list->setVisible(!loading && text.isEmpty() && m_list->model()->rowCount() > 0);
}

} // namespace pelorin::meetings
