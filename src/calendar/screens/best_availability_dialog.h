#pragma once

#include "global/widgets/form_dialog.h"

class QPushButton;

namespace pelorin::calendar {

/// "Best Availability": three fixed suggested times and "Close"; nothing is computed from the
/// calendars and nothing is applied to the event.
class BestAvailabilityDialog : public global::FormDialog
{
    Q_OBJECT

public:
    /// A dialog over parent's window that closes with parent.
    explicit BestAvailabilityDialog(QWidget *parent);

    /// The fixed rows, in order.
    static QStringList rows();
    QPushButton *closeButton() const { return m_close; }

private:
    QPushButton *m_close = nullptr;
};

} // namespace pelorin::calendar
