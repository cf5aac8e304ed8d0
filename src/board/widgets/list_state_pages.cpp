/*
 * Keeps a loading page, a text page and the content handed over later in one stack, where the page
 * in front is the only record of the state.
 */
#include "list_state_pages.h"

#include <QBoxLayout>
#include <QLabel>
#include <QProgressBar>

namespace pelorin::board {

ListStatePages::ListStatePages(QWidget *parent)
    : QStackedWidget(parent)
{
    auto *loading = new QWidget(this);
    auto *column = new QVBoxLayout(loading);
    auto *bar = new QProgressBar(loading);
    // An empty range makes the bar run as a busy indicator, with no percentage.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setMaximumWidth(160);
    bar->setAccessibleName(QStringLiteral("Loading"));
    column->addStretch(1);
    column->addWidget(bar, 0, Qt::AlignCenter);
    column->addStretch(1);
    addWidget(loading);

    m_text = new QLabel(this);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setWordWrap(true);
    addWidget(m_text);
}

void ListStatePages::setContent(QWidget *content)
{
    m_content = content;
    addWidget(content);
}

void ListStatePages::showLoading()
{
    // The constructor adds the loading page first, so its index is 0.
    setCurrentIndex(0);
}

void ListStatePages::showText(const QString &text)
{
    m_text->setText(text);
    setCurrentWidget(m_text);
}

void ListStatePages::showContent()
{
    // Before setContent there is no page to switch to, and the one in front stays.
    if (m_content)
        setCurrentWidget(m_content);
}

QString ListStatePages::shownText() const
{
    return currentWidget() == m_text ? m_text->text() : QString();
}

} // namespace pelorin::board
