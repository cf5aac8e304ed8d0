#include "loading_slot.h"

#include "global/widgets/plain_label.h"
#include "global/widgets/theme.h"

#include <QBoxLayout>
#include <QProgressBar>

namespace pelorin::board {

LoadingSlot::LoadingSlot(QWidget *content, const QString &loadingName, QWidget *parent)
    : QStackedWidget(parent)
    , m_content(content)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    auto *loading = new QWidget(this);
    auto *row = new QHBoxLayout(loading);
    row->setContentsMargins(0, 8, 0, 8);
    auto *progress = new QProgressBar(loading);
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    progress->setFixedSize(120, 4);
    progress->setAccessibleName(loadingName);
    row->addWidget(progress, 0, Qt::AlignLeft | Qt::AlignVCenter);
    addWidget(loading);
    m_error = global::makeLabel(QString(), this, true);
    QPalette palette = m_error->palette();
    palette.setColor(QPalette::WindowText, global::Theme::colors().error);
    m_error->setPalette(palette);
    addWidget(m_error);
    addWidget(content);
    // Only the shown page decides the height.
    connect(this, &QStackedWidget::currentChanged, this, [this] { updateGeometry(); });
}

void LoadingSlot::showLoading()
{
    setCurrentIndex(0);
}

void LoadingSlot::showError(const QString &text)
{
    m_error->setText(text);
    m_error->setAccessibleName(text);
    setCurrentWidget(m_error);
}

void LoadingSlot::showContent()
{
    setCurrentWidget(m_content);
}

QString LoadingSlot::errorText() const
{
    return currentWidget() == m_error ? m_error->text() : QString();
}

QSize LoadingSlot::sizeHint() const
{
    return currentWidget() ? currentWidget()->sizeHint() : QStackedWidget::sizeHint();
}

QSize LoadingSlot::minimumSizeHint() const
{
    return currentWidget() ? currentWidget()->minimumSizeHint() : QStackedWidget::minimumSizeHint();
}

bool LoadingSlot::hasHeightForWidth() const
{
    return currentWidget() && currentWidget()->hasHeightForWidth();
}

int LoadingSlot::heightForWidth(int width) const
{
    return currentWidget() ? currentWidget()->heightForWidth(width) : -1;
}

} // namespace pelorin::board
