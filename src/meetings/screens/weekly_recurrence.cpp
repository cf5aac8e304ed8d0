/*
 * Converts between a set of weekdays and the rule text of a weekly meeting. One position, 0 for
 * Monday to 6 for Sunday, picks the flag in Days, the label and the code alike, so both lists must
 * keep the same order and length. ruleFor writes the text and daysOf reads it back.
 */
#include "weekly_recurrence.h"

namespace pelorin::meetings::WeeklyRecurrence {

namespace {
const QString byDay = QStringLiteral("BYDAY=");
} // namespace

const QStringList &dayLabels()
{
    static const QStringList labels{QStringLiteral("Mon"),
                                    QStringLiteral("Tue"),
                                    QStringLiteral("Wed"),
                                    QStringLiteral("Thu"),
                                    QStringLiteral("Fri"),
                                    QStringLiteral("Sat"),
                                    QStringLiteral("Sun")};
    return labels;
}

const QStringList &dayCodes()
{
    static const QStringList codes{QStringLiteral("MO"),
                                   QStringLiteral("TU"),
                                   QStringLiteral("WE"),
                                   QStringLiteral("TH"),
                                   QStringLiteral("FR"),
                                   QStringLiteral("SA"),
                                   QStringLiteral("SU")};
    return codes;
}

std::optional<QString> ruleFor(bool recurring, const Days &days)
{
    if (!recurring)
        return std::nullopt;
    QStringList codes;
    for (int day = 0; day < int(days.size()); ++day) {
        if (days[day])
            codes.append(dayCodes().at(day));
    }
    if (codes.isEmpty())
        return std::nullopt;
    // Monday and Wednesday give "FREQ=WEEKLY;BYDAY=MO,WE".
    return QStringLiteral("FREQ=WEEKLY;") + byDay + codes.join(QLatin1Char(','));
}

Days daysOf(const QString &meetingType, const std::optional<QString> &rule)
{
    Days days{};
    if (meetingType != QLatin1String("recurring") || !rule)
        return days;
    const qsizetype at = rule->lastIndexOf(byDay);
    if (at < 0)
        return days;
    // In "FREQ=WEEKLY;BYDAY=MO,WE" the key starts at 12 and is 6 long, so the split works on
    // "MO,WE".
    const QStringList pieces = rule->mid(at + byDay.size()).split(QLatin1Char(','));
    for (const QString &piece : pieces) {
        const qsizetype day = dayCodes().indexOf(piece);
        // An unknown piece such as "1MO" has index -1, which would write outside the array.
        if (day >= 0)
            days[day] = true;
    }
    return days;
}

QDateTime startOf(QDate date, QTime time)
{
    // A picked time of 09:30:45 becomes 09:30:00.
    return QDateTime(date, QTime(time.hour(), time.minute()), Qt::LocalTime);
}

} // namespace pelorin::meetings::WeeklyRecurrence
