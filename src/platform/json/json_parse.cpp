#include "json_parse.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringDecoder>

#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

namespace pelorin::platform {

namespace {

// As deep as Qt's own reader goes, so that both take the same texts.
constexpr int maxDepth = 1024;

class Reader
{
public:
    explicit Reader(QByteArrayView json)
        : m_at(json.data())
        , m_end(json.data() + json.size())
    {}

    std::optional<QJsonValue> document()
    {
        if (m_end - m_at >= 3 && QByteArrayView(m_at, 3) == "\xEF\xBB\xBF")
            m_at += 3;
        skipBlanks();
        std::optional<QJsonValue> value = readValue();
        skipBlanks();
        if (!value || m_at != m_end || !(value->isArray() || value->isObject()))
            return std::nullopt;
        return value;
    }

private:
    void skipBlanks()
    {
        while (m_at < m_end && (*m_at == ' ' || *m_at == '\t' || *m_at == '\n' || *m_at == '\r'))
            ++m_at;
    }

    bool take(char c)
    {
        skipBlanks();
        if (m_at == m_end || *m_at != c)
            return false;
        ++m_at;
        return true;
    }

    bool takeWord(QByteArrayView word)
    {
        if (m_end - m_at < word.size() || QByteArrayView(m_at, word.size()) != word)
            return false;
        m_at += word.size();
        return true;
    }

    std::optional<QJsonValue> readValue()
    {
        skipBlanks();
        if (m_at == m_end)
            return std::nullopt;
        switch (*m_at) {
        case '{':
            return readObject();
        case '[':
            return readArray();
        case '"': {
            std::optional<QString> text = readString();
            if (!text)
                return std::nullopt;
            return QJsonValue(*text);
        }
        case 't':
            return takeWord("true") ? std::optional(QJsonValue(true)) : std::nullopt;
        case 'f':
            return takeWord("false") ? std::optional(QJsonValue(false)) : std::nullopt;
        case 'n':
            return takeWord("null") ? std::optional(QJsonValue(QJsonValue::Null)) : std::nullopt;
        default:
            return readNumber();
        }
    }

    std::optional<QJsonValue> readObject()
    {
        if (++m_depth > maxDepth)
            return std::nullopt;
        ++m_at;
        QJsonObject object;
        if (!take('}')) {
            do {
                skipBlanks();
                if (m_at == m_end || *m_at != '"')
                    return std::nullopt;
                std::optional<QString> key = readString();
                if (!key || !take(':'))
                    return std::nullopt;
                std::optional<QJsonValue> value = readValue();
                if (!value)
                    return std::nullopt;
                // A repeated key keeps its last value, as Qt's reader does.
                object.insert(*key, *value);
            } while (take(','));
            if (!take('}'))
                return std::nullopt;
        }
        --m_depth;
        return QJsonValue(object);
    }

    std::optional<QJsonValue> readArray()
    {
        if (++m_depth > maxDepth)
            return std::nullopt;
        ++m_at;
        QJsonArray array;
        if (!take(']')) {
            do {
                std::optional<QJsonValue> value = readValue();
                if (!value)
                    return std::nullopt;
                array.append(*value);
            } while (take(','));
            if (!take(']'))
                return std::nullopt;
        }
        --m_depth;
        return QJsonValue(array);
    }

    std::optional<QString> readString()
    {
        ++m_at;
        QString text;
        for (;;) {
            // Runs without an escape are decoded whole.
            const char *run = m_at;
            // Control characters are taken as they stand, as Qt's reader takes them.
            while (m_at < m_end && *m_at != '"' && *m_at != '\\')
                ++m_at;
            if (m_at != run) {
                const QByteArrayView part(run, m_at - run);
                if (!part.isValidUtf8())
                    return std::nullopt;
                // A byte order mark in a string is a character of it (Qt's reader drops one at
                // the start of a string without an escape, but only when it is read). Most
                // strings are one run: taken as decoded, not copied again.
                if (text.isEmpty())
                    text = m_utf8.decode(part);
                else
                    text.append(QString(m_utf8.decode(part)));
            }
            if (m_at == m_end)
                return std::nullopt;
            if (*m_at++ == '"')
                return text;
            if (m_at == m_end)
                return std::nullopt;
            const char escaped = *m_at++;
            switch (escaped) {
            case 'b':
                text.append(QLatin1Char('\b'));
                break;
            case 'f':
                text.append(QLatin1Char('\f'));
                break;
            case 'n':
                text.append(QLatin1Char('\n'));
                break;
            case 'r':
                text.append(QLatin1Char('\r'));
                break;
            case 't':
                text.append(QLatin1Char('\t'));
                break;
            case 'u': {
                if (m_end - m_at < 4)
                    return std::nullopt;
                unsigned unit = 0;
                const auto [afterDigits, error] = std::from_chars(m_at, m_at + 4, unit, 16);
                if (error != std::errc() || afterDigits != m_at + 4)
                    return std::nullopt;
                m_at += 4;
                // A lone surrogate is kept as it came, as Qt's reader keeps it.
                text.append(QChar(char16_t(unit)));
                break;
            }
            default:
                // Any other byte stands for the character of its value (\" and \\ among
                // them), as in Qt's reader.
                text.append(QChar(uchar(escaped)));
            }
        }
    }

    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    std::optional<QJsonValue> readNumber()
    {
        // The shape Qt's reader takes: a whole number that fits 64 bits stays whole.
        const char *start = m_at;
        bool whole = true;
        if (m_at < m_end && *m_at == '-')
            ++m_at;
        if (m_at < m_end && *m_at == '0') {
            ++m_at;
        } else {
            while (m_at < m_end && isDigit(*m_at))
                ++m_at;
        }
        if (m_at < m_end && *m_at == '.') {
            whole = false;
            ++m_at;
            while (m_at < m_end && isDigit(*m_at))
                ++m_at;
        }
        if (m_at < m_end && (*m_at == 'e' || *m_at == 'E')) {
            whole = false;
            ++m_at;
            if (m_at < m_end && (*m_at == '-' || *m_at == '+'))
                ++m_at;
            while (m_at < m_end && isDigit(*m_at))
                ++m_at;
        }
        if (m_at == start || m_at == m_end)
            return std::nullopt;
        const QByteArray number(start, m_at - start);
        bool ok = false;
        if (whole) {
            const qlonglong value = number.toLongLong(&ok);
            if (ok)
                return QJsonValue(value);
        }
        const double value = number.toDouble(&ok);
        if (!ok || !std::isfinite(value))
            return std::nullopt;
        // Qt's reader keeps a number that is whole and in range as a whole number.
        constexpr double wholeRange = 9223372036854775808.0; // 2^63
        if (value >= -wholeRange && value < wholeRange && value == std::trunc(value))
            return QJsonValue(qint64(value));
        return QJsonValue(value);
    }

    const char *m_at;
    const char *m_end;
    int m_depth = 0;
    QStringDecoder m_utf8{QStringDecoder::Utf8,
                          QStringDecoder::Flag::Stateless
                              | QStringDecoder::Flag::ConvertInitialBom};
};

} // namespace

std::optional<QJsonValue> parseJson(QByteArrayView json)
{
    return Reader(json).document();
}

std::optional<QJsonValue> readJsonDocument(const QByteArray &json)
{
    // A long string shows as a long stretch between two quotes (or a long stretch of blanks or
    // digits, where either reader does as well).
    constexpr qsizetype kLongString = 4096;
    const char *at = json.constData();
    const char *end = at + json.size();
    bool hasLongString = false;
    while (!hasLongString && at < end) {
        const auto *quote = static_cast<const char *>(std::memchr(at, '"', size_t(end - at)));
        const char *next = quote ? quote : end;
        hasLongString = next - at >= kLongString;
        at = next + 1;
    }
    if (hasLongString)
        return parseJson(json);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;
    if (document.isArray())
        return QJsonValue(document.array());
    return QJsonValue(document.object());
}

} // namespace pelorin::platform
