/*
 * Builds the stacked pages that a loaded list switches between. They are added in the order of the
 * Face values, because a face is shown by using its number as the page index.
 */
#include "list_states.h"

#include "global/widgets/plain_label.h"

#include <QLabel>
#include <QListView>
#include <QProgressBar>
#include <QVBoxLayout>

namespace pelorin::convo {

ListStates::ListStates(QWidget *content, const QString &loadingName, QWidget *parent)
    : QStackedWidget(parent)
{
    auto *loading = new QWidget(this);
    auto *layout = new QVBoxLayout(loading);
    auto *bar = new QProgressBar(loading);
    // A range of 0 to 0 puts the bar in Qt's busy mode, which shows activity without a percentage.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedSize(160, 4);
    bar->setAccessibleName(loadingName);
    layout->addWidget(bar, 0, Qt::AlignCenter);
    addWidget(loading);
    m_text = global::makeLabel(QString(), this, true);
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setContentsMargins(16, 16, 16, 16);
    addWidget(m_text);
    content->setParent(this);
    addWidget(content);
}

void ListStates::prepareList(QListView *list)
{
    list->setFrameShape(QFrame::NoFrame);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without tracking, the list gets mouse moves only while a button is held down.
    list->setMouseTracking(true);
    list->setSelectionMode(QAbstractItemView::NoSelection);
}

void ListStates::showText(const QString &text)
{
    m_text->setText(text);
    setCurrentIndex(Text);
}

} // namespace pelorin::convo
