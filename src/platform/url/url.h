#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QUrl>

#include <optional>

namespace pelorin::platform {

/// Percent-encoding of path segments and query values, and building request addresses from
/// them. Everything but the RFC 3986 unreserved characters (letters, digits, "-._~") is
/// encoded as UTF-8 bytes "%XX", so ordinary ids come out unchanged.
class Url
{
public:
    /// Query keys with values; a value of none writes the key alone.
    using QueryItems = QList<QPair<QString, std::optional<QString>>>;

    /// Whether a joined path ends with "/".
    enum class PathEnd { Slash, NoSlash };

    /// How a query is written.
    enum class QueryStyle {
        /// Form-encoded (a blank as "+"); a key whose value is none or empty stands alone.
        Form,
        /// Form-encoded; only a key whose value is none stands alone ("key=" for empty).
        FormKeepEmpty,
        /// Percent-encoded (a blank as "%20"); only a key whose value is none stands alone.
        Percent,
    };

    /// The text as one path segment: "a/b c" gives "a%2Fb%20c".
    static QString encodeSegment(QStringView text);
    /// The text as one query value with a blank as "%20": "a&b c" gives "a%26b%20c".
    static QString encodeQueryValue(QStringView text);
    /// The text as one form-encoded query key or value, a blank as "+": "a&b c" gives "a%26b+c".
    static QString encodeFormValue(QStringView text);
    /// The text with "%XX" sequences decoded as UTF-8 ("a%20b.pdf" gives "a b.pdf"); "+" stays.
    static QString decode(QStringView text);
    /// The form-encoded query "k=v&k2=v2" in the given order, without "?"; a key whose value
    /// is none or empty is written alone, without "=".
    static QString formQuery(const QueryItems &items);
    /// The query "k=v&k2=v2" in the given order and style, without "?".
    static QString query(const QueryItems &items, QueryStyle style);
    /// The base address, then each segment encoded and joined by "/", then (by default) a
    /// closing "/", then "?" and the form-encoded query when there is one. Slashes at the end
    /// of the base address are not doubled.
    static QString join(QStringView baseUrl,
                        const QStringList &segments,
                        const QueryItems &query = {},
                        PathEnd end = PathEnd::Slash,
                        QueryStyle style = QueryStyle::Form);
    /// The address of an already encoded text, kept as encoded (QUrl neither decodes nor
    /// re-encodes it); invalid when the text holds characters that need encoding.
    static QUrl toUrl(const QString &encodedText);
    /// The address of a text that may hold unencoded characters (blanks, non-ASCII), which are
    /// encoded; escapes already present are kept.
    static QUrl parse(const QString &text);
};

} // namespace pelorin::platform
