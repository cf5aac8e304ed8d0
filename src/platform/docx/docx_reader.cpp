#include "platform/docx/docx_reader.h"

#include "platform/docx/docx_error.h"
#include "platform/workbook/package_relationships.h"
#include "platform/workbook/workbook_error.h"
#include "platform/workbook/xml_entry_reader.h"
#include "platform/workbook/zip_archive_reader.h"

#include <QHash>
#include <QJsonObject>
#include <QXmlStreamReader>

#include <optional>

namespace pelorin::platform {

namespace {

const QString kMain =
    QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");
const QString kStrictMain = QStringLiteral("http://purl.oclc.org/ooxml/wordprocessingml/main");
const QString kCompatibility =
    QStringLiteral("http://schemas.openxmlformats.org/markup-compatibility/2006");

// The stream reader keeps a token's whole text until its end: input this long without a token
// is no text a paragraph needs, and would grow without bound.
constexpr qint64 kMaxBytesWithoutToken = qint64(16) * 1024 * 1024;
constexpr int kMaxHeader = 3;
constexpr int kMaxLevel = 8;

bool isWord(const QXmlStreamReader &xml)
{
    const QStringView uri = xml.namespaceUri();
    return uri == kMain || uri == kStrictMain;
}

// The attribute of that local name in the word namespace (or none), as documents write w:val.
QStringView wordAttribute(const QXmlStreamReader &xml, QLatin1StringView name)
{
    for (const QXmlStreamAttribute &attribute : xml.attributes()) {
        if (attribute.name() == name
            && (attribute.namespaceUri() == kMain || attribute.namespaceUri() == kStrictMain
                || attribute.namespaceUri().isEmpty()))
            return attribute.value();
    }
    return {};
}

// An on/off property: present means on unless its value says off.
bool isOn(const QXmlStreamReader &xml)
{
    const QStringView value = wordAttribute(xml, QLatin1StringView("val"));
    return value.isEmpty()
           || !(value == u"0" || value == u"false" || value == u"off" || value == u"none");
}

template <typename Handler>
void parseEntry(ZipArchiveReader &zip, const QString &name, Handler &&onToken)
{
    readXmlEntry<DocxError>(zip, name, std::forward<Handler>(onToken), kMaxBytesWithoutToken);
}

// Relationship type endings ("styles", "numbering"...) to targets, the first of each.
QHash<QString, QString>
readRelationships(ZipArchiveReader &zip, const QString &relsName, const QString &sourceFolder)
{
    QHash<QString, QString> targets;
    const QHash<QString, PackageRelationship> relationships =
        readPackageRelationships<DocxError>(zip, relsName, sourceFolder, kMaxBytesWithoutToken);
    for (const PackageRelationship &relationship : relationships) {
        const QString ending = relationship.type.mid(relationship.type.lastIndexOf(u'/') + 1);
        if (!targets.contains(ending))
            targets.insert(ending, relationship.target);
    }
    return targets;
}

struct Numbering
{
    int numId = 0;
    int level = 0;
};

struct ParagraphStyle
{
    QString name;
    QString basedOn;
    std::optional<Numbering> numbering;
};

QHash<QString, ParagraphStyle> readStyles(ZipArchiveReader &zip, const QString &name)
{
    QHash<QString, ParagraphStyle> styles;
    if (name.isEmpty() || !zip.contains(name))
        return styles;
    QString id;
    ParagraphStyle style;
    bool inStyle = false;
    parseEntry(zip, name, [&](QXmlStreamReader &xml, QXmlStreamReader::TokenType token) {
        if (!isWord(xml))
            return;
        if (token == QXmlStreamReader::StartElement) {
            const QStringView element = xml.name();
            if (element == u"style") {
                inStyle = wordAttribute(xml, QLatin1StringView("type")) == u"paragraph";
                id = wordAttribute(xml, QLatin1StringView("styleId")).toString();
                style = {};
            } else if (!inStyle) {
                return;
            } else if (element == u"name") {
                style.name = wordAttribute(xml, QLatin1StringView("val")).toString();
            } else if (element == u"basedOn") {
                style.basedOn = wordAttribute(xml, QLatin1StringView("val")).toString();
            } else if (element == u"numId") {
                style.numbering = style.numbering.value_or(Numbering{});
                style.numbering->numId = wordAttribute(xml, QLatin1StringView("val")).toInt();
            } else if (element == u"ilvl") {
                style.numbering = style.numbering.value_or(Numbering{});
                style.numbering->level = wordAttribute(xml, QLatin1StringView("val")).toInt();
            }
        } else if (token == QXmlStreamReader::EndElement && xml.name() == u"style" && inStyle) {
            if (!id.isEmpty() && !styles.contains(id))
                styles.insert(id, style);
            inStyle = false;
        }
    });
    return styles;
}

// numId to whether its levels are bullets, level by level.
QHash<int, QList<bool>> readNumbering(ZipArchiveReader &zip, const QString &name)
{
    QHash<int, QList<bool>> bulletsByNumId;
    if (name.isEmpty() || !zip.contains(name))
        return bulletsByNumId;
    QHash<int, QList<bool>> bulletsByAbstract;
    QHash<int, int> abstractOfNum;
    int abstractId = -1;
    int level = -1;
    int numId = -1;
    parseEntry(zip, name, [&](QXmlStreamReader &xml, QXmlStreamReader::TokenType token) {
        if (!isWord(xml))
            return;
        const QStringView element = xml.name();
        if (token == QXmlStreamReader::StartElement) {
            if (element == u"abstractNum") {
                abstractId = wordAttribute(xml, QLatin1StringView("abstractNumId")).toInt();
            } else if (element == u"lvl" && abstractId >= 0) {
                level = wordAttribute(xml, QLatin1StringView("ilvl")).toInt();
            } else if (element == u"numFmt" && abstractId >= 0 && level >= 0
                       && level <= kMaxLevel) {
                QList<bool> &levels = bulletsByAbstract[abstractId];
                if (levels.size() <= level)
                    levels.resize(level + 1, false);
                levels[level] = wordAttribute(xml, QLatin1StringView("val")) == u"bullet";
            } else if (element == u"num") {
                numId = wordAttribute(xml, QLatin1StringView("numId")).toInt();
            } else if (element == u"abstractNumId" && numId >= 0) {
                abstractOfNum.insert(numId, wordAttribute(xml, QLatin1StringView("val")).toInt());
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (element == u"abstractNum")
                abstractId = -1;
            else if (element == u"lvl")
                level = -1;
            else if (element == u"num")
                numId = -1;
        }
    });
    for (auto it = abstractOfNum.cbegin(); it != abstractOfNum.cend(); ++it)
        bulletsByNumId.insert(it.key(), bulletsByAbstract.value(it.value()));
    return bulletsByNumId;
}

class BodyReader
{
public:
    BodyReader(const DocxLimits &limits,
               QHash<QString, ParagraphStyle> styles,
               QHash<int, QList<bool>> numbering)
        : m_limits(limits)
        , m_styles(std::move(styles))
        , m_listLevels(std::move(numbering))
    {}

    void onToken(QXmlStreamReader &xml, QXmlStreamReader::TokenType token)
    {
        switch (token) {
        case QXmlStreamReader::StartElement:
            start(xml);
            break;
        case QXmlStreamReader::EndElement:
            end(xml);
            break;
        case QXmlStreamReader::Characters:
            if (m_skipDepth == 0 && m_inText)
                appendText(xml.text());
            break;
        default:
            break;
        }
    }

    Delta take()
    {
        if (m_delta.ops().isEmpty())
            m_delta.append(DeltaOp{QStringLiteral("\n"), {}});
        return std::move(m_delta);
    }

private:
    void start(const QXmlStreamReader &xml)
    {
        if (m_skipDepth > 0) {
            ++m_skipDepth;
            return;
        }
        if (xml.namespaceUri() == kCompatibility && xml.name() == u"Fallback") {
            // The same content again, for readers that did not understand the choice.
            m_skipDepth = 1;
            return;
        }
        if (!isWord(xml))
            return;
        const QStringView element = xml.name();
        if (element == u"p") {
            if (m_inParagraph) {
                // A paragraph inside a paragraph is a text box's: left out.
                m_skipDepth = 1;
                return;
            }
            if (++m_paragraphs > m_limits.maxParagraphs)
                throw DocxError::tooLarge();
            m_inParagraph = true;
            m_styleId.clear();
            m_numbering.reset();
            return;
        }
        if (!m_inParagraph)
            return;
        if (element == u"pPr") {
            m_inParagraphProperties = true;
        } else if (element == u"r") {
            m_inRun = true;
            m_runAttributes = {};
        } else if (m_inRun && element == u"rPr") {
            m_inRunProperties = true;
        } else if (m_inRunProperties) {
            if (element == u"b")
                setRunAttribute(QStringLiteral("bold"), isOn(xml));
            else if (element == u"i")
                setRunAttribute(QStringLiteral("italic"), isOn(xml));
            else if (element == u"u")
                setRunAttribute(QStringLiteral("underline"), isOn(xml));
        } else if (m_inParagraphProperties) {
            if (element == u"pStyle") {
                m_styleId = wordAttribute(xml, QLatin1StringView("val")).toString();
            } else if (element == u"numId") {
                m_numbering = m_numbering.value_or(Numbering{});
                m_numbering->numId = wordAttribute(xml, QLatin1StringView("val")).toInt();
            } else if (element == u"ilvl") {
                m_numbering = m_numbering.value_or(Numbering{});
                m_numbering->level = wordAttribute(xml, QLatin1StringView("val")).toInt();
            }
        } else if (m_inRun) {
            if (element == u"t") {
                m_inText = true;
            } else if (element == u"tab") {
                appendText(u"\t");
            } else if (element == u"cr") {
                appendText(u"\u2028");
            } else if (element == u"br") {
                const QStringView type = wordAttribute(xml, QLatin1StringView("type"));
                if (type.isEmpty() || type == u"textWrapping")
                    appendText(u"\u2028");
            }
        }
    }

    void end(const QXmlStreamReader &xml)
    {
        if (m_skipDepth > 0) {
            --m_skipDepth;
            return;
        }
        if (!isWord(xml) || !m_inParagraph)
            return;
        const QStringView element = xml.name();
        if (element == u"t") {
            m_inText = false;
        } else if (element == u"rPr") {
            m_inRunProperties = false;
        } else if (element == u"pPr") {
            m_inParagraphProperties = false;
        } else if (element == u"r") {
            flushRun();
            m_inRun = false;
        } else if (element == u"p") {
            flushRun();
            m_delta.append(DeltaOp{QStringLiteral("\n"), lineAttributes()});
            m_inParagraph = m_inRun = m_inText = false;
            m_inRunProperties = m_inParagraphProperties = false;
        }
    }

    void setRunAttribute(const QString &key, bool on)
    {
        if (on)
            m_runAttributes.insert(key, true);
        else
            m_runAttributes.remove(key);
    }

    void appendText(QStringView text)
    {
        m_textChars += text.size();
        if (m_textChars > m_limits.maxTextChars)
            throw DocxError::tooLarge();
        m_runText.append(text);
    }

    void flushRun()
    {
        if (m_runText.isEmpty())
            return;
        // A line break inside a paragraph is a break of its line, never a new line.
        m_runText.replace(u'\n', u' ');
        m_delta.append(DeltaOp{m_runText, m_runAttributes});
        m_runText.clear();
    }

    // The style and its bases, nearest first, at most a few deep (bases can loop).
    QList<const ParagraphStyle *> styleChain() const
    {
        QList<const ParagraphStyle *> chain;
        QString id = m_styleId;
        for (int depth = 0; depth < 10 && !id.isEmpty(); ++depth) {
            const auto found = m_styles.constFind(id);
            if (found == m_styles.cend())
                break;
            chain.append(&found.value());
            id = found->basedOn;
        }
        return chain;
    }

    int headerLevel(const QList<const ParagraphStyle *> &chain) const
    {
        const auto levelOf = [](QStringView text) {
            // "heading 1" as stored by name, "Heading1" as an id.
            const QString compact = text.toString().remove(u' ').toLower();
            if (!compact.startsWith(u"heading"))
                return 0;
            bool isNumber = false;
            const int level = compact.mid(7).toInt(&isNumber);
            return isNumber && level >= 1 ? std::min(level, kMaxHeader) : 0;
        };
        for (const ParagraphStyle *style : chain) {
            if (const int level = levelOf(style->name))
                return level;
        }
        return levelOf(m_styleId);
    }

    QJsonObject lineAttributes() const
    {
        QJsonObject attributes;
        const QList<const ParagraphStyle *> chain = styleChain();
        if (const int level = headerLevel(chain)) {
            attributes.insert(QStringLiteral("header"), level);
            return attributes;
        }
        std::optional<Numbering> numbering = m_numbering;
        QString listStyleName;
        for (const ParagraphStyle *style : chain) {
            if (!numbering && style->numbering)
                numbering = style->numbering;
            if (listStyleName.isEmpty() && style->name.startsWith(u"List", Qt::CaseInsensitive))
                listStyleName = style->name.toLower().remove(u' ');
        }
        if (listStyleName.isEmpty())
            listStyleName = m_styleId.toLower();
        std::optional<QString> kind;
        int level = 0;
        if (numbering && numbering->numId > 0) {
            level = std::clamp(numbering->level, 0, kMaxLevel);
            const QList<bool> levels = m_listLevels.value(numbering->numId);
            const bool isBullet = level < levels.size() ? levels[level] : levels.value(0, true);
            kind = isBullet ? QStringLiteral("bullet") : QStringLiteral("ordered");
        } else if (listStyleName.startsWith(u"listbullet")) {
            kind = QStringLiteral("bullet");
        } else if (listStyleName.startsWith(u"listnumber")) {
            kind = QStringLiteral("ordered");
        }
        if (kind) {
            attributes.insert(QStringLiteral("list"), *kind);
            if (level > 0)
                attributes.insert(QStringLiteral("indent"), level);
        }
        return attributes;
    }

    const DocxLimits &m_limits;
    QHash<QString, ParagraphStyle> m_styles;
    // numId to whether each level is a bullet.
    QHash<int, QList<bool>> m_listLevels;
    Delta m_delta;
    qint64 m_paragraphs = 0;
    qint64 m_textChars = 0;
    int m_skipDepth = 0;
    bool m_inParagraph = false;
    bool m_inParagraphProperties = false;
    bool m_inRun = false;
    bool m_inRunProperties = false;
    bool m_inText = false;
    QString m_styleId;
    std::optional<Numbering> m_numbering;
    QJsonObject m_runAttributes;
    QString m_runText;
};

// The workbook layer's archive refusals, worded for a document.
DocxError fromArchive(const WorkbookError &error)
{
    switch (error.kind()) {
    case WorkbookError::Kind::Unsupported:
        return DocxError::unsupported();
    case WorkbookError::Kind::TooLarge:
        return DocxError::tooLarge();
    default:
        return DocxError::corrupted();
    }
}

} // namespace

Delta DocxReader::decode(const QByteArray &bytes, const DocxLimits &limits)
{
    try {
        ZipArchiveReader zip(bytes, limits);
        const QHash<QString, QString> packageTargets =
            readRelationships(zip, QStringLiteral("_rels/.rels"), QString());
        QString main = packageTargets.value(QStringLiteral("officeDocument"));
        if (main.isEmpty() || !zip.contains(main))
            main = QStringLiteral("word/document.xml");
        if (!zip.contains(main))
            throw DocxError::unsupported();
        const QHash<QString, QString> partTargets =
            readRelationships(zip, relationshipsPartOf(main), packageFolderOf(main));
        BodyReader body(limits,
                        readStyles(zip, partTargets.value(QStringLiteral("styles"))),
                        readNumbering(zip, partTargets.value(QStringLiteral("numbering"))));
        parseEntry(zip, main, [&body](QXmlStreamReader &xml, QXmlStreamReader::TokenType token) {
            body.onToken(xml, token);
        });
        return body.take();
    } catch (const WorkbookError &error) {
        throw fromArchive(error);
    }
}

} // namespace pelorin::platform
