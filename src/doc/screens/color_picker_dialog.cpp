/*
 * Wraps a swatch picker in a form dialog; the picker holds the current choice, which is read only
 * when Select is clicked.
 */
#include "doc/screens/color_picker_dialog.h"

#include "global/widgets/block_color_picker.h"
#include "global/widgets/theme.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace pelorin::doc {

ColorPickerDialog::ColorPickerDialog(QWidget *parent)
    : FormDialog(QStringLiteral("Pick a color"), parent)
{
    m_picker = new global::BlockColorPicker(global::BlockColorPicker::standardSwatches(),
                                            QColor(global::Theme::Shade::blue500),
                                            5,
                                            this);
    contentLayout()->addWidget(m_picker, 0, Qt::AlignHCenter);
    addButton(QStringLiteral("Cancel"));
    QPushButton *select = addButton(QStringLiteral("Select"), true);
    connect(select, &QPushButton::clicked, this, [this]() {
        // Emitted before accept(), so receivers get the colour before the dialog finishes. Nothing
        // is emitted while the user merely tries swatches.
        Q_EMIT colorSelected(m_picker->currentColor());
        accept();
    });
}

} // namespace pelorin::doc
