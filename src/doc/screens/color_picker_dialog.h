#pragma once

#include "global/widgets/form_dialog.h"

#include <QColor>

namespace pelorin::global {
class BlockColorPicker;
}

namespace pelorin::doc {

/// "Pick a color": the 20 standard swatches, blue chosen at first; Select reports the chosen
/// colour.
class ColorPickerDialog : public global::FormDialog
{
    Q_OBJECT

public:
    explicit ColorPickerDialog(QWidget *parent = nullptr);

    global::BlockColorPicker *picker() const { return m_picker; }

Q_SIGNALS:
    void colorSelected(const QColor &color);

private:
    global::BlockColorPicker *m_picker = nullptr;
};

} // namespace pelorin::doc
