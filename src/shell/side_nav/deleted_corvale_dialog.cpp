/*
 * Builds the notice from a finished CorvaleEntry and a fixed moment, so the day count does not
 * change while the dialog is open. Each text goes both into m_lines and into a label, which keeps
 * lines() equal to what is on screen. The dialog does not cancel the deletion itself; it closes
 * and leaves that to whoever listens to its signal.
 */
#include "deleted_corvale_dialog.h"

#include "global/widgets/plain_label.h"
#include "global/widgets/theme.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace pelorin::shell {

using namespace pelorin::global;

namespace {

PanelDialog::Sizing noticeSizing()
{
    PanelDialog::Sizing sizing = FormDialog::formSizing();
    sizing.maxWidth = 440;
    return sizing;
}

} // namespace

DeletedCorvaleDialog::DeletedCorvaleDialog(const CorvaleEntry &entry,
                                           const QDateTime &now,
                                           QWidget *parent)
    : FormDialog(QStringLiteral("Deleted Corvale"), parent, noticeSizing())
{
    QVBoxLayout *layout = contentLayout();
    layout->setSpacing(6);
    m_lines.append(QStringLiteral("\u201C") + entry.name + QStringLiteral("\u201D was deleted by ")
                   + entry.deletedBy + QStringLiteral("."));
    if (entry.deletedAt)
        m_lines.append(entry.deletedDateText);
    const int days = CorvaleEntry::daysLeft(entry.deletedAt, now);
    const QString warning =
        QStringLiteral("This corvale and its data will be permanently deleted in ")
        + QString::number(days) + QStringLiteral(" days.");
    // The warning joins m_lines only after this loop. Added earlier, it would get a second label
    // and lose the gap set before it.
    for (const QString &line : std::as_const(m_lines))
        layout->addWidget(makeLabel(line, panel(), true));
    layout->addSpacing(10);
    m_lines.append(warning);
    layout->addWidget(makeLabel(warning, panel(), true));

    m_close = addButton(QStringLiteral("Close"));
    if (entry.isAdmin) {
        m_cancelDeletion = addButton(QStringLiteral("Cancel Deletion"), true);
        m_cancelDeletion->setStyleSheet(
            QStringLiteral("QPushButton { background: %1; color: white; border: none;"
                           " border-radius: 18px; padding: 8px 18px; }")
                .arg(QColor(global::Theme::Shade::green800).name()));
        // accept() runs before the signal, so slots called directly find the dialog already
        // accepted.
        connect(m_cancelDeletion, &QPushButton::clicked, this, [this] {
            accept();
            emit cancelDeletionRequested();
        });
    }
}

} // namespace pelorin::shell
