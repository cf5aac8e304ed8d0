/*
 * Builds a page, owned by its parent, where equal stretches keep the bar in the middle.
 */
#include "doc/widgets/loading_page.h"

#include <QProgressBar>
#include <QVBoxLayout>

namespace pelorin::doc {

QWidget *makeLoadingPage(QWidget *parent)
{
    auto *page = new QWidget(parent);
    auto *layout = new QVBoxLayout(page);
    auto *progress = new QProgressBar(page);
    // A minimum and maximum of 0 make Qt show a busy bar without progress.
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    progress->setFixedWidth(240);
    progress->setAccessibleName(QStringLiteral("Loading"));
    layout->addStretch(1);
    layout->addWidget(progress, 0, Qt::AlignCenter);
    layout->addStretch(1);
    return page;
}

} // namespace pelorin::doc
