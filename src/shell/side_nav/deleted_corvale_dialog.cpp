#include "deleted_corvale_dialog.h"

#include "global/widgets/plain_label.h"
#include "global/widgets/theme.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace pelorin::shell {

using namespace pelorin::global;

DeletedCorvaleDialog::DeletedCorvaleDialog(const CorvaleEntry &entry,
                                           const QDateTime &now,
                                           QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Deleted Corvale"));
    setAccessibleName(QStringLiteral("Deleted Corvale"));
    setModal(true);
    setMinimumWidth(380);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(6);
    auto *title = makeLabel(QStringLiteral("Deleted Corvale"), this);
    title->setFont(Theme::font(15, QFont::DemiBold));
    layout->addWidget(title);
    layout->addSpacing(8);

    m_lines.append(QStringLiteral("\u201C") + entry.name + QStringLiteral("\u201D was deleted by ")
                   + entry.deletedBy + QStringLiteral("."));
    if (entry.deletedAt)
        m_lines.append(entry.deletedDateText);
    const int days = CorvaleEntry::daysLeft(entry.deletedAt, now);
    const QString warning =
        QStringLiteral("This corvale and its data will be permanently deleted in ")
        + QString::number(days) + QStringLiteral(" days.");
    for (const QString &line : std::as_const(m_lines))
        layout->addWidget(makeLabel(line, this, true));
    layout->addSpacing(10);
    m_lines.append(warning);
    layout->addWidget(makeLabel(warning, this, true));
    layout->addSpacing(12);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_close = new QPushButton(QStringLiteral("Close"), this);
    m_close->setAccessibleName(QStringLiteral("Close"));
    Theme::setButtonVariant(m_close, Theme::ButtonVariant::Text);
    buttons->addWidget(m_close);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    if (entry.isAdmin) {
        m_cancelDeletion = new QPushButton(QStringLiteral("Cancel Deletion"), this);
        m_cancelDeletion->setAccessibleName(QStringLiteral("Cancel Deletion"));
        Theme::setButtonVariant(m_cancelDeletion, Theme::ButtonVariant::Filled);
        m_cancelDeletion->setStyleSheet(
            QStringLiteral("QPushButton { background: #2E7D32; color: white; border: none;"
                           " border-radius: 18px; padding: 8px 18px; }"));
        buttons->addWidget(m_cancelDeletion);
        connect(m_cancelDeletion, &QPushButton::clicked, this, [this] {
            accept();
            emit cancelDeletionRequested();
        });
    }
    layout->addLayout(buttons);
}

} // namespace pelorin::shell
