#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>

#include <array>
#include <optional>

namespace pelorin::meetings {

/// The weekly repetition of a scheduled meeting and the rule text ("FREQ=WEEKLY;BYDAY=" and the
/// day codes) it travels as; pure functions of the schedule form.
namespace WeeklyRecurrence {

/// Chosen weekdays, Mon first.
using Days = std::array<bool, 7>;

/// "Mon" .. "Sun".
const QStringList &dayLabels();
/// "MO" .. "SU", in the order of the labels.
const QStringList &dayCodes();

/// The rule for the chosen days in the order Mon to Sun, whatever the order of the taps; none
/// when recurring is off or no day is chosen.
std::optional<QString> ruleFor(bool recurring, const Days &days);

/// The days a meeting's rule marks: only for the type "recurring" with a rule holding "BYDAY=";
/// the text after the last "BYDAY=" split at ",", each piece that is exactly a day code marks
/// its day, anything else is ignored.
Days daysOf(const QString &meetingType, const std::optional<QString> &rule);

/// The local start from a picked date and time of day, seconds zero.
QDateTime startOf(QDate date, QTime time);

} // namespace WeeklyRecurrence

} // namespace pelorin::meetings
