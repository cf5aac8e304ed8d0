#include "best_availability_dialog.h"

#include "global/widgets/plain_label.h"
#include "global/widgets/theme.h"

#include <QBoxLayout>
#include <QPushButton>

namespace pelorin::calendar {

BestAvailabilityDialog::BestAvailabilityDialog(QWidget *parent)
    : QDialog(parent)
{
    const QString title = QStringLiteral("Best Availability");
    setWindowTitle(title);
    setAccessibleName(title);
    setModal(true);
    setMinimumWidth(320);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 16);
    layout->setSpacing(4);
    auto *heading = global::makeLabel(title, this);
    heading->setFont(global::Theme::font(14, QFont::DemiBold));
    layout->addWidget(heading);
    layout->addSpacing(12);
    for (const QString &row : rows()) {
        auto *label = global::makeLabel(row, this);
        label->setContentsMargins(0, 8, 0, 8);
        label->setAccessibleName(row);
        layout->addWidget(label);
    }
    layout->addSpacing(12);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_close = new QPushButton(QStringLiteral("Close"), this);
    m_close->setAccessibleName(QStringLiteral("Close"));
    global::Theme::setButtonVariant(m_close, global::Theme::ButtonVariant::Text);
    m_close->setDefault(true);
    buttons->addWidget(m_close);
    layout->addLayout(buttons);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
}

QStringList BestAvailabilityDialog::rows()
{
    return {QStringLiteral("10:00 AM - 11:00 AM"),
            QStringLiteral("2:00 PM - 3:00 PM"),
            QStringLiteral("4:00 PM - 5:00 PM")};
}

} // namespace pelorin::calendar
