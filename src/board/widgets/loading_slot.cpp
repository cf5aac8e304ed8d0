/*
 * Puts a progress bar, an error label and the given content in one column and keeps one of them
 * unhidden through showPage. The slot starts in the loading state and leaves it when showError or
 * showContent is called.
 */
#include "loading_slot.h"

#include "global/widgets/busy_bar.h"
#include "global/widgets/palette_colors.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/theme.h"

#include <QBoxLayout>
#include <QProgressBar>

namespace pelorin::board {

LoadingSlot::LoadingSlot(QWidget *content, const QString &loadingName, QWidget *parent)
    : QWidget(parent)
    , m_content(content)
{
    // Only the shown page takes room: the others are hidden, not stacked.
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_loading = new QWidget(this);
    auto *row = new QHBoxLayout(m_loading);
    row->setContentsMargins(0, 8, 0, 8);
    auto *progress = global::makeBusyBar(loadingName, m_loading);
    progress->setFixedSize(120, 4);
    row->addWidget(progress, 0, Qt::AlignLeft | Qt::AlignVCenter);
    column->addWidget(m_loading);
    m_error = global::makeLabel(QString(), this, true);
    global::setTextColor(m_error, global::Theme::colors().error);
    column->addWidget(m_error);
    content->setParent(this);
    column->addWidget(content);
    // Comes last: showPage touches all three widgets, so each must exist by now.
    showPage(m_loading);
}

void LoadingSlot::showPage(QWidget *page)
{
    for (QWidget *each : {m_loading, static_cast<QWidget *>(m_error), m_content})
        each->setVisible(each == page);
}

void LoadingSlot::showLoading()
{
    showPage(m_loading);
}

void LoadingSlot::showError(const QString &text)
{
    m_error->setText(text);
    m_error->setAccessibleName(text);
    showPage(m_error);
}

void LoadingSlot::showContent()
{
    showPage(m_content);
}

QString LoadingSlot::errorText() const
{
    // Asks whether the label would show if the slot did, so a failure is reported even while the
    // slot itself is hidden.
    return m_error->isVisibleTo(this) ? m_error->text() : QString();
}

} // namespace pelorin::board
