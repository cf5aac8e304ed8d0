#pragma once

#include <QString>

namespace pelorin::shell::SupportContacts {

// The maker's contact details shown on the settings dialog's "Support" tab. This is the one
// place to change them for a build.

/// Postal address: street, then region and country.
inline const QString postalAddress = QStringLiteral("Harbour House, 12 Quay Street\n"
                                                    "Cork, Ireland");
/// Weekdays, hours and time zone.
inline const QString businessHours = QStringLiteral("Monday to Friday, 9:00 to 17:30 (GMT)");
/// International number as shown; it is dialled as "+" and its digits only.
inline const QString phoneNumber = QStringLiteral("+353 21 555 0142");
/// Where support mail goes.
inline const QString supportEmail = QStringLiteral("support@pelorin.app");
/// Where partnership enquiries go.
inline const QString partnershipsEmail = QStringLiteral("partners@pelorin.app");
/// The greeting the chat button starts with, already percent-encoded.
inline const QString chatGreeting = QStringLiteral("Hello%20Pelorin");

} // namespace pelorin::shell::SupportContacts
