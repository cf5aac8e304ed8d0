/*
 * Formats dates through ICU by turning each value into its wall-clock time counted as if it were
 * UTC, then printing that with a formatter fixed to GMT. The public overloads turn invalid values
 * into empty text and leave the rest to formatWallClock(), resolving a skeleton to a pattern
 * first. One shared Formatters object holds the pattern and skeleton caches without a lock, so
 * calls must stay on one thread.
 */
#include "date_format.h"

#include <QHash>
#include <QLoggingCategory>

#include <memory>
#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unordered_map>

namespace pelorin::platform {

namespace {

Q_LOGGING_CATEGORY(lcDateFormat, "pelorin.date_format")

icu::UnicodeString toIcu(const QString &text)
{
    // Both string types hold UTF-16, so the code units are copied unchanged and the length counts
    // units, not characters.
    return icu::UnicodeString(reinterpret_cast<const UChar *>(text.utf16()),
                              static_cast<int32_t>(text.size()));
}

QString fromIcu(const icu::UnicodeString &text)
{
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

// The program's texts separate the time from AM/PM with an ordinary blank; newer CLDR data
// uses narrow and thin spaces there.
QString withPlainSpaces(QString text)
{
    for (QChar &c : text) {
        if (c == QChar(0x202F) || c == QChar(0x2009))
            c = QLatin1Char(' ');
    }
    return text;
}

class Formatters
{
public:
    Formatters()
        : m_locale("en_US")
    {
        UErrorCode status = U_ZERO_ERROR;
        m_generator.reset(icu::DateTimePatternGenerator::createInstance(m_locale, status));
        if (U_FAILURE(status)) {
            qCWarning(lcDateFormat) << "No pattern generator:" << u_errorName(status);
            // Without a generator a skeleton resolves to an empty pattern and so to empty text;
            // explicit patterns still work.
            m_generator.reset();
        }
    }

    // Null when ICU refuses the pattern; a refused pattern is not retried on every call.
    icu::SimpleDateFormat *forPattern(const QString &pattern)
    {
        auto it = m_byPattern.find(pattern);
        if (it != m_byPattern.end())
            return it->second.get();
        // ICU calls do nothing when handed a failing status, so this starts from a fresh one.
        UErrorCode status = U_ZERO_ERROR;
        auto formatter = std::make_unique<icu::SimpleDateFormat>(toIcu(pattern), m_locale, status);
        if (U_FAILURE(status)) {
            qCWarning(lcDateFormat) << "Rejected date pattern" << pattern << u_errorName(status);
            formatter.reset();
        } else {
            // Values arrive already shifted to their own wall-clock time, so ICU must not
            // shift them again by its idea of the local zone.
            formatter->adoptTimeZone(icu::TimeZone::getGMT()->clone());
        }
        // The map owns each formatter through a pointer, so the returned address stays valid as
        // the map grows; nothing is evicted.
        return m_byPattern.emplace(pattern, std::move(formatter)).first->second.get();
    }

    QString patternForSkeleton(const QString &skeleton)
    {
        auto it = m_bySkeleton.constFind(skeleton);
        if (it != m_bySkeleton.constEnd())
            return *it;
        QString pattern;
        if (m_generator) {
            UErrorCode status = U_ZERO_ERROR;
            const icu::UnicodeString best = m_generator->getBestPattern(toIcu(skeleton), status);
            if (U_SUCCESS(status))
                pattern = fromIcu(best);
            else
                qCWarning(lcDateFormat) << "Rejected skeleton" << skeleton << u_errorName(status);
        }
        // Stored even when empty, so a refused skeleton is logged once and not tried again.
        m_bySkeleton.insert(skeleton, pattern);
        return pattern;
    }

private:
    icu::Locale m_locale;
    std::unique_ptr<icu::DateTimePatternGenerator> m_generator;
    std::unordered_map<QString, std::unique_ptr<icu::SimpleDateFormat>> m_byPattern;
    QHash<QString, QString> m_bySkeleton;
};

Formatters &formatters()
{
    static Formatters instance;
    return instance;
}

// Milliseconds of the value's own wall-clock time counted as if it were UTC.
QString formatWallClock(qint64 wallClockMSecs, const QString &pattern)
{
    // A refused skeleton also ends here, as its pattern is empty.
    if (pattern.isEmpty())
        return {};
    icu::SimpleDateFormat *formatter = formatters().forPattern(pattern);
    if (!formatter)
        return {};
    icu::UnicodeString out;
    formatter->format(static_cast<UDate>(wallClockMSecs), out);
    return withPlainSpaces(fromIcu(out));
}

// Adding the offset turns the instant into the clock reading: 12:00 at +02:00 is 10:00 UTC, and
// 7200 seconds more make it 12:00 again for the GMT formatter.
qint64 wallClockMSecs(const QDateTime &value)
{
    return value.toMSecsSinceEpoch() + qint64(value.offsetFromUtc()) * 1000;
}

// Midnight is taken in UTC, where it exists on every date; a daylight-saving jump can skip local
// midnight.
qint64 wallClockMSecs(QDate date)
{
    return date.startOfDay(Qt::UTC).toMSecsSinceEpoch();
}

} // namespace

QString DateFormat::format(const QDateTime &value, const QString &pattern)
{
    if (!value.isValid())
        return {};
    return formatWallClock(wallClockMSecs(value), pattern);
}

QString DateFormat::format(QDate date, const QString &pattern)
{
    if (!date.isValid())
        return {};
    return formatWallClock(wallClockMSecs(date), pattern);
}

QString DateFormat::formatSkeleton(const QDateTime &value, const QString &skeleton)
{
    if (!value.isValid())
        return {};
    return formatWallClock(wallClockMSecs(value), formatters().patternForSkeleton(skeleton));
}

QString DateFormat::formatSkeleton(QDate date, const QString &skeleton)
{
    if (!date.isValid())
        return {};
    return formatWallClock(wallClockMSecs(date), formatters().patternForSkeleton(skeleton));
}

QString DateFormat::patternForSkeleton(const QString &skeleton)
{
    // The cache keeps ICU's own spaces, so they are replaced on the way out here, as
    // formatWallClock() does for formatted text.
    return withPlainSpaces(formatters().patternForSkeleton(skeleton));
}

} // namespace pelorin::platform
