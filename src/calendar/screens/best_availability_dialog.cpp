/*
 * Shows a fixed list of time ranges as labels above a close button. The constructor reads the
 * texts from rows(), so a change there changes the dialog.
 */
#include "best_availability_dialog.h"

#include "global/widgets/plain_label.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace pelorin::calendar {

namespace {

global::PanelDialog::Sizing availabilitySizing()
{
    global::PanelDialog::Sizing sizing = global::FormDialog::formSizing();
    // Starts from the common form sizing and alters only the maximum width.
    sizing.maxWidth = 360;
    return sizing;
}

} // namespace

BestAvailabilityDialog::BestAvailabilityDialog(QWidget *parent)
    : FormDialog(QStringLiteral("Best Availability"), parent, availabilitySizing())
{
    QVBoxLayout *layout = contentLayout();
    layout->setSpacing(0);
    for (const QString &row : rows()) {
        auto *label = global::makeLabel(row, panel());
        // The layout's spacing is 0, so these margins alone part the rows: 8 + 8 = 16 pixels
        // between two texts.
        label->setContentsMargins(0, 8, 0, 8);
        label->setAccessibleName(row);
        layout->addWidget(label);
    }
    m_close = addButton(QStringLiteral("Close"));
    m_close->setDefault(true);
}

QStringList BestAvailabilityDialog::rows()
{
    return {QStringLiteral("10:00 AM - 11:00 AM"),
            QStringLiteral("2:00 PM - 3:00 PM"),
            QStringLiteral("4:00 PM - 5:00 PM")};
}

} // namespace pelorin::calendar
