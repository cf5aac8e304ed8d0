#pragma once

#include "calendar/models/guest.h"
#include "global/models/keyed_list_model.h"

#include <QList>

namespace pelorin::calendar {

/// The editor's guests as an item model; the chip list draws it. The same guest may stand
/// twice, each with its chip.
class GuestListModel : public global::KeyedListModel<Guest>
{
    Q_OBJECT

public:
    explicit GuestListModel(QObject *parent = nullptr);

    /// A guest's chip text: the name, " (", the address and ")".
    static QString chipText(const Guest &guest);

    /// Replaces the whole list (when the editor opens).
    void setGuests(const QList<Guest> &guests) { setValues(guests); }
    /// Appends a guest.
    void appendGuest(const Guest &guest) { appendValue(guest); }
    /// Removes the guest at row; a row out of range changes nothing.
    void removeGuest(int row) { removeValueAt(row); }
    QList<Guest> guests() const { return values(); }

protected:
    QVariant valueData(const Guest &guest, int role) const override;
};

} // namespace pelorin::calendar
