/*
 * Builds encoded URL text piece by piece and converts text to and from QUrl. Segments, keys and
 * values all pass through percentEncode, which works on UTF-8 bytes; callers differ only in how a
 * blank is written. The base address given to join is copied as it stands apart from its closing
 * slashes, so it must already be encoded and carry no query of its own.
 */
#include "url.h"

namespace pelorin::platform {

namespace {

bool isUnreserved(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'
           || c == '.' || c == '_' || c == '~';
}

QString percentEncode(QStringView text, bool blankAsPlus)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    const QByteArray utf8 = text.toUtf8();
    QString out;
    out.reserve(utf8.size());
    for (const char c : utf8) {
        if (isUnreserved(c)) {
            out += QLatin1Char(c);
        } else if (c == ' ' && blankAsPlus) {
            out += QLatin1Char('+');
        } else {
            // Without the unsigned cast a byte past 0x7F could be negative and index outside the
            // table; 0xC3 gives 12 and 3, so "%C3".
            const auto byte = static_cast<unsigned char>(c);
            out += QLatin1Char('%');
            out += QLatin1Char(hex[byte >> 4]);
            out += QLatin1Char(hex[byte & 0xF]);
        }
    }
    return out;
}

} // namespace

QString Url::encodeSegment(QStringView text)
{
    return percentEncode(text, false);
}

QString Url::encodeQueryValue(QStringView text)
{
    return percentEncode(text, false);
}

QString Url::encodeFormValue(QStringView text)
{
    return percentEncode(text, true);
}

QString Url::decode(QStringView text)
{
    return QUrl::fromPercentEncoding(text.toUtf8());
}

QString Url::formQuery(const QueryItems &items)
{
    return query(items, QueryStyle::Form);
}

QString Url::query(const QueryItems &items, QueryStyle style)
{
    const bool plusForBlank = style != QueryStyle::Percent;
    QString out;
    for (const auto &[key, value] : items) {
        if (!out.isEmpty())
            out += QLatin1Char('&');
        out += percentEncode(key, plusForBlank);
        // An empty value under key "a" gives "a" in Form and "a=" in the other two styles.
        if (!value || (style == QueryStyle::Form && value->isEmpty()))
            continue;
        out += QLatin1Char('=') + percentEncode(*value, plusForBlank);
    }
    return out;
}

QString Url::join(QStringView baseUrl,
                  const QStringList &segments,
                  const QueryItems &queryItems,
                  PathEnd end,
                  QueryStyle style)
{
    // Each segment brings its own leading slash, so all closing ones go first; with no segments,
    // PathEnd::Slash puts a single one back.
    while (baseUrl.endsWith(QLatin1Char('/')))
        baseUrl.chop(1);
    QString out = baseUrl.toString();
    for (const QString &segment : segments)
        out += QLatin1Char('/') + encodeSegment(segment);
    if (end == PathEnd::Slash)
        out += QLatin1Char('/');
    if (!queryItems.isEmpty())
        out += QLatin1Char('?') + query(queryItems, style);
    return out;
}

QUrl Url::toUrl(const QString &encodedText)
{
    return QUrl::fromEncoded(encodedText.toUtf8(), QUrl::StrictMode);
}

QUrl Url::parse(const QString &text)
{
    return QUrl(text, QUrl::TolerantMode);
}

} // namespace pelorin::platform
