/*
 * Turns the bytes of a .docx package into a delta, one line per paragraph. Decoding finds the main
 * part through the package relationships, checks its content type, and loads styles, numbering and
 * external links before the body, because paragraphs refer to them by id. The body then streams
 * token by token through a state machine: runs gather text and character attributes, and the end
 * of a paragraph appends a line break carrying what its properties and style chain add up to.
 * Limits are checked as the content grows, and failures of the archive layer leave as DocxError.
 */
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

// The transitional and the strict form of the format use different namespaces for the same
// elements, so names are matched against both, here and for the relationship ids below.
const QString kMain =
    QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");
const QString kStrictMain = QStringLiteral("http://purl.oclc.org/ooxml/wordprocessingml/main");
const QString kCompatibility =
    QStringLiteral("http://schemas.openxmlformats.org/markup-compatibility/2006");
const QString kRelationships =
    QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
const QString kStrictRelationships =
    QStringLiteral("http://purl.oclc.org/ooxml/officeDocument/relationships");
const QString kContentTypes = QStringLiteral("[Content_Types].xml");

// The stream reader keeps a token's whole text until its end: input this long without a token
// is no text a paragraph needs, and would grow without bound.
constexpr qint64 kMaxBytesWithoutToken = qint64(16) * 1024 * 1024;
// Headings deeper than this are held to it, so "heading 5" becomes level 3.
constexpr int kMaxHeader = 3;
// List levels count from 0, so this allows nine of them.
constexpr int kMaxLevel = 8;

bool isWord(const QXmlStreamReader &xml)
{
    const QStringView uri = xml.namespaceUri();
    return uri == kMain || uri == kStrictMain;
}

// The attribute of that local name in the word namespace (or none), as documents write w:val.
QStringView wordAttribute(const QXmlStreamReader &xml, QLatin1StringView name)
{
    // The first match in an accepted namespace is taken, and an absent attribute gives an empty
    // view. A caller that keeps the value past the token copies it with toString().
    for (const QXmlStreamAttribute &attribute : xml.attributes()) {
        if (attribute.name() == name
            && (attribute.namespaceUri() == kMain || attribute.namespaceUri() == kStrictMain
                || attribute.namespaceUri().isEmpty()))
            return attribute.value();
    }
    return {};
}

// The r:id of an element, empty when it has none. The namespace is required here: unlike in
// wordAttribute(), a plain id does not count.
QStringView relationshipId(const QXmlStreamReader &xml)
{
    for (const QXmlStreamAttribute &attribute : xml.attributes()) {
        if (attribute.name() == u"id"
            && (attribute.namespaceUri() == kRelationships
                || attribute.namespaceUri() == kStrictRelationships))
            return attribute.value();
    }
    return {};
}

// An on/off property: present means on unless its value says off.
bool isOn(const QXmlStreamReader &xml)
{
    // A missing val reads as empty and so as on: a bare b element is bold, b with val 0 is not,
    // and u with val "single" is an underline while "none" is not.
    const QStringView value = wordAttribute(xml, QLatin1StringView("val"));
    return value.isEmpty()
           || !(value == u"0" || value == u"false" || value == u"off" || value == u"none");
}

// A colour written as six hex digits, as "#rrggbb"; none for "auto" and anything else.
std::optional<QString> hexColor(QStringView value)
{
    // "FF8000" passes and becomes "#ff8000"; "auto" already fails on its length.
    if (value.size() != 6)
        return std::nullopt;
    for (const QChar c : value) {
        const char16_t u = c.unicode();
        if (!((u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F')))
            return std::nullopt;
    }
    return u'#' + value.toString().toLower();
}

// The colours of the highlighter's pens.
std::optional<QString> highlightColor(QStringView name)
{
    static const QHash<QString, QString> colors{
        {QStringLiteral("yellow"), QStringLiteral("#ffff00")},
        {QStringLiteral("green"), QStringLiteral("#00ff00")},
        {QStringLiteral("cyan"), QStringLiteral("#00ffff")},
        {QStringLiteral("magenta"), QStringLiteral("#ff00ff")},
        {QStringLiteral("blue"), QStringLiteral("#0000ff")},
        {QStringLiteral("red"), QStringLiteral("#ff0000")},
        {QStringLiteral("darkBlue"), QStringLiteral("#000080")},
        {QStringLiteral("darkCyan"), QStringLiteral("#008080")},
        {QStringLiteral("darkGreen"), QStringLiteral("#008000")},
        {QStringLiteral("darkMagenta"), QStringLiteral("#800080")},
        {QStringLiteral("darkRed"), QStringLiteral("#800000")},
        {QStringLiteral("darkYellow"), QStringLiteral("#808000")},
        {QStringLiteral("darkGray"), QStringLiteral("#808080")},
        {QStringLiteral("lightGray"), QStringLiteral("#c0c0c0")},
        {QStringLiteral("black"), QStringLiteral("#000000")},
        {QStringLiteral("white"), QStringLiteral("#ffffff")},
    };
    // The lookup is exact in case. "none" is not in the table, so it yields no colour and
    // readRunProperty() removes the background.
    const auto found = colors.constFind(name.toString());
    if (found == colors.cend())
        return std::nullopt;
    return *found;
}

// Where a line may wrap: at white space, after a hyphen, between ideographs.
bool allowsWrap(QChar c)
{
    // Looks at one UTF-16 unit at a time, so a character stored as a surrogate pair offers no
    // place to wrap and adds two to the word count in appendText().
    const char16_t u = c.unicode();
    return c.isSpace() || u == u'-' || (u >= 0x2E80 && u <= 0x9FFF) || (u >= 0xAC00 && u <= 0xD7AF)
           || (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFF00 && u <= 0xFFEF);
}

// A style's name or id without spaces, lower case: "List Bullet 2" as "listbullet2".
QString compactName(QStringView text)
{
    return text.toString().remove(u' ').toLower();
}

// Gives the part readers here the same error type and the same bound on input without a token.
template <typename Handler>
void parseEntry(ZipArchiveReader &zip, const QString &name, Handler &&onToken)
{
    readXmlEntry<DocxError>(zip, name, std::forward<Handler>(onToken), kMaxBytesWithoutToken);
}

// Relationship type endings ("styles", "numbering"...) to targets, the first of each.
QHash<QString, QString> readRelationships(ZipArchiveReader &zip,
                                          const QString &relsName,
                                          const QString &sourceFolder,
                                          QHash<QString, QString> *externalTargets = nullptr)
{
    QHash<QString, QString> targets;
    const QHash<QString, PackageRelationship> relationships = readPackageRelationships<DocxError>(
        zip, relsName, sourceFolder, kMaxBytesWithoutToken, externalTargets);
    for (const PackageRelationship &relationship : relationships) {
        // The last path segment is the same for transitional and strict types, so callers can ask
        // for "styles" without knowing which form the package has.
        const QString ending = relationship.type.mid(relationship.type.lastIndexOf(u'/') + 1);
        if (!targets.contains(ending))
            targets.insert(ending, relationship.target);
    }
    return targets;
}

// The content type the package gives a part: its override, else its extension's default.
QString contentTypeOf(ZipArchiveReader &zip, const QString &part)
{
    // Without this part no type can be told, and decode() then refuses the package as unsupported.
    if (!zip.contains(kContentTypes))
        return {};
    // Overrides name parts from the package root: word/document.xml is looked up as
    // /word/document.xml, and its default under the extension xml.
    const QString partName = u'/' + part;
    const QString extension = part.mid(part.lastIndexOf(u'.') + 1);
    // Kept apart because an override beats a default wherever either stands in the part; with one
    // variable the later element would win.
    QString byOverride;
    QString byExtension;
    parseEntry(zip, kContentTypes, [&](QXmlStreamReader &xml, QXmlStreamReader::TokenType token) {
        if (token != QXmlStreamReader::StartElement)
            return;
        const QXmlStreamAttributes attributes = xml.attributes();
        // Part names and extensions compare without case.
        if (xml.name() == u"Override"
            && attributes.value(QLatin1StringView("PartName"))
                       .compare(partName, Qt::CaseInsensitive)
                   == 0)
            byOverride = attributes.value(QLatin1StringView("ContentType")).toString();
        else if (xml.name() == u"Default"
                 && attributes.value(QLatin1StringView("Extension"))
                            .compare(extension, Qt::CaseInsensitive)
                        == 0)
            byExtension = attributes.value(QLatin1StringView("ContentType")).toString();
    });
    return byOverride.isEmpty() ? byExtension : byOverride;
}

// A main part of a word-processing document or template, with or without macros.
bool isWordMainPart(const QString &contentType)
{
    static const QStringList types{
        QStringLiteral(
            "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"),
        QStringLiteral(
            "application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml"),
        QStringLiteral("application/vnd.ms-word.document.macroEnabled.main+xml"),
        QStringLiteral("application/vnd.ms-word.template.macroEnabledTemplate.main+xml"),
    };
    return types.contains(contentType, Qt::CaseInsensitive);
}

// What a paragraph can take from its style. numId and level stay unset when the style does not
// mention them, which lets listOf() tell a silent style from one that sets 0.
struct ParagraphStyle
{
    QString name;
    QString basedOn;
    std::optional<int> numId;
    std::optional<int> level;
};

// Paragraph styles are kept whole, by id, because lines inherit through them; of character styles
// the name is enough, as it only serves to recognise code.
struct Styles
{
    QHash<QString, ParagraphStyle> paragraphs;
    // Character styles' names by id.
    QHash<QString, QString> characterNames;
};

// Gathers one style between the start and end of its element and stores it at the end, when its
// name, base and numbering are known. Table and numbering styles are passed over, a style without
// an id is dropped, and of two with the same id the first stays. A package without a styles part
// gives empty maps, and paragraphs are then judged by their style id alone.
Styles readStyles(ZipArchiveReader &zip, const QString &name)
{
    Styles styles;
    if (name.isEmpty() || !zip.contains(name))
        return styles;
    QString id;
    QString type;
    ParagraphStyle style;
    bool inStyle = false;
    parseEntry(zip, name, [&](QXmlStreamReader &xml, QXmlStreamReader::TokenType token) {
        if (!isWord(xml))
            return;
        if (token == QXmlStreamReader::StartElement) {
            const QStringView element = xml.name();
            if (element == u"style") {
                type = wordAttribute(xml, QLatin1StringView("type")).toString();
                inStyle = type == u"paragraph" || type == u"character";
                id = wordAttribute(xml, QLatin1StringView("styleId")).toString();
                // Without this reset, a style that has no basedOn or numId would keep those of the
                // style before it.
                style = {};
            } else if (!inStyle) {
                return;
            } else if (element == u"name") {
                style.name = wordAttribute(xml, QLatin1StringView("val")).toString();
            } else if (element == u"basedOn") {
                style.basedOn = wordAttribute(xml, QLatin1StringView("val")).toString();
            } else if (element == u"numId") {
                style.numId = wordAttribute(xml, QLatin1StringView("val")).toInt();
            } else if (element == u"ilvl") {
                style.level = wordAttribute(xml, QLatin1StringView("val")).toInt();
            }
        } else if (token == QXmlStreamReader::EndElement && xml.name() == u"style" && inStyle) {
            if (type == u"character" && !id.isEmpty() && !styles.characterNames.contains(id))
                styles.characterNames.insert(id, style.name);
            else if (type == u"paragraph" && !id.isEmpty() && !styles.paragraphs.contains(id))
                styles.paragraphs.insert(id, style);
            inStyle = false;
        }
    });
    return styles;
}

// The kind of list a numbering level shows: a bullet, a box (checked or not) or a number.
QString levelKind(QStringView format, QStringView text)
{
    // Whatever is not a bullet counts as ordered, also a level without numFmt, whose format is
    // still empty. A bullet drawn as a ticked or crossed box is checked, as an empty box
    // unchecked.
    if (format != u"bullet")
        return QStringLiteral("ordered");
    if (text == u"\u2611" || text == u"\u2612")
        return QStringLiteral("checked");
    if (text == u"\u2610")
        return QStringLiteral("unchecked");
    return QStringLiteral("bullet");
}

// numId to the list kind of each level.
QHash<int, QStringList> readNumbering(ZipArchiveReader &zip, const QString &name)
{
    // Joins two tables: abstractNum elements hold the levels, and num elements, which paragraphs
    // name by numId, point to one of them. The ids double as state, with -1 for being outside the
    // element. So a lvl inside a num is ignored, since abstractId is back at -1 by then, and
    // abstractNumId counts only within a num.
    QHash<int, QStringList> kindsByNumId;
    if (name.isEmpty() || !zip.contains(name))
        return kindsByNumId;
    QHash<int, QStringList> kindsByAbstract;
    QHash<int, int> abstractOfNum;
    int abstractId = -1;
    int level = -1;
    int numId = -1;
    QString format;
    QString text;
    parseEntry(zip, name, [&](QXmlStreamReader &xml, QXmlStreamReader::TokenType token) {
        if (!isWord(xml))
            return;
        const QStringView element = xml.name();
        if (token == QXmlStreamReader::StartElement) {
            if (element == u"abstractNum") {
                abstractId = wordAttribute(xml, QLatin1StringView("abstractNumId")).toInt();
            } else if (element == u"lvl" && abstractId >= 0) {
                level = wordAttribute(xml, QLatin1StringView("ilvl")).toInt();
                format.clear();
                text.clear();
            } else if (element == u"numFmt" && level >= 0) {
                format = wordAttribute(xml, QLatin1StringView("val")).toString();
            } else if (element == u"lvlText" && level >= 0) {
                text = wordAttribute(xml, QLatin1StringView("val")).toString();
            } else if (element == u"num") {
                numId = wordAttribute(xml, QLatin1StringView("numId")).toInt();
            } else if (element == u"abstractNumId" && numId >= 0) {
                abstractOfNum.insert(numId, wordAttribute(xml, QLatin1StringView("val")).toInt());
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (element == u"abstractNum") {
                abstractId = -1;
            } else if (element == u"lvl") {
                // Levels may come with gaps, which are filled with bullets: a lone level 2 makes a
                // list of three, two bullets and its own kind. The range check keeps a large ilvl
                // from growing the list.
                if (abstractId >= 0 && level >= 0 && level <= kMaxLevel) {
                    QStringList &levels = kindsByAbstract[abstractId];
                    if (levels.size() <= level)
                        levels.resize(level + 1, QStringLiteral("bullet"));
                    levels[level] = levelKind(format, text);
                }
                level = -1;
            } else if (element == u"num") {
                numId = -1;
            }
        }
    });
    // Joined only after the whole part is read, so a num may stand before its abstractNum. One
    // that points to an unknown abstractNum gets an empty list, which listOf() shows as bullets.
    for (auto it = abstractOfNum.cbegin(); it != abstractOfNum.cend(); ++it)
        kindsByNumId.insert(it.key(), kindsByAbstract.value(it.value()));
    return kindsByNumId;
}

// A state machine fed by onToken() in document order. The flags tell which elements enclose the
// current token. Text waits in m_runText until its run ends, and the paragraph's properties wait
// until the paragraph ends, since a delta puts a line's attributes on the line break after its
// text.
class BodyReader
{
public:
    BodyReader(const DocxLimits &limits,
               Styles styles,
               QHash<int, QStringList> numbering,
               QHash<QString, QString> links)
        : m_limits(limits)
        , m_styles(std::move(styles))
        , m_listKinds(std::move(numbering))
        , m_links(std::move(links))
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
            // Only text inside a t element counts. That leaves out the white space between
            // elements, field codes (instrText) and tracked deletions (delText).
            if (m_skipDepth == 0 && m_inText)
                appendText(xml.text());
            break;
        default:
            break;
        }
    }

    Delta take()
    {
        // A body without paragraphs becomes one empty line. The delta is moved out, so this is
        // called once, after the last token.
        if (m_delta.ops().isEmpty())
            m_delta.append(DeltaOp{QStringLiteral("\n"), {}});
        return std::move(m_delta);
    }

private:
    void start(const QXmlStreamReader &xml)
    {
        // Counts the open elements of the skipped part, its outermost included, so that the end
        // tag which brings it to 0 is the outermost one's own. A Fallback holding a p with an r
        // goes 1, 2, 3 and back 2, 1, 0. end() has to mirror this for every element, whatever its
        // namespace.
        if (m_skipDepth > 0) {
            ++m_skipDepth;
            return;
        }
        if (xml.namespaceUri() == kCompatibility && xml.name() == u"Fallback") {
            // The same content again, for readers that did not understand the choice.
            m_skipDepth = 1;
            return;
        }
        // Foreign elements are passed over but not skipped: what they hold is still read, which is
        // how the content of a Choice gets in.
        if (!isWord(xml))
            return;
        const QStringView element = xml.name();
        // Containers such as tables set no state, so a paragraph in a table cell is not nested in
        // another one and becomes an ordinary line.
        if (element == u"p") {
            if (m_inParagraph) {
                // A paragraph inside a paragraph is a text box's: left out.
                m_skipDepth = 1;
                return;
            }
            // Counts before comparing, so exactly maxParagraphs are accepted and the next one
            // throws.
            if (++m_paragraphs > m_limits.maxParagraphs)
                throw DocxError::tooLarge();
            m_inParagraph = true;
            m_paragraphChars = 0;
            m_wordChars = 0;
            m_styleId.clear();
            m_numId.reset();
            m_level.reset();
            m_align.clear();
            return;
        }
        if (!m_inParagraph)
            return;
        // These elements hold a pPr or rPr of their own. If it were read, the old formatting would
        // replace the current one, and its end tag would clear the properties flag too early.
        if (element == u"pPrChange" || element == u"rPrChange") {
            // The formatting before a tracked change.
            m_skipDepth = 1;
        } else if (element == u"pPr") {
            m_inParagraphProperties = true;
        } else if (element == u"hyperlink") {
            // A hyperlink without a relationship id, such as one to a bookmark, or with an id that
            // is not in the map leaves m_link empty, and its text is kept without a link.
            m_link = m_links.value(relationshipId(xml).toString());
        } else if (element == u"r") {
            m_inRun = true;
            m_runAttributes = {};
        } else if (m_inRun && element == u"rPr") {
            // Only a run's rPr counts. The one inside pPr formats the paragraph mark and comes
            // outside any run, so its bold or colour does not reach the text.
            m_inRunProperties = true;
        } else if (m_inRunProperties) {
            readRunProperty(xml, element);
        } else if (m_inParagraphProperties) {
            if (element == u"pStyle")
                m_styleId = wordAttribute(xml, QLatin1StringView("val")).toString();
            else if (element == u"numId")
                m_numId = wordAttribute(xml, QLatin1StringView("val")).toInt();
            else if (element == u"ilvl")
                m_level = wordAttribute(xml, QLatin1StringView("val")).toInt();
            else if (element == u"jc")
                m_align = wordAttribute(xml, QLatin1StringView("val")).toString();
        } else if (m_inRun) {
            if (element == u"t") {
                m_inText = true;
            } else if (element == u"tab") {
                // Inside pPr an element of this name is a tab stop; it does not get here, because
                // paragraph properties are handled by the branch above.
                appendText(u"\t");
            } else if (element == u"cr") {
                appendText(u"\u2028");
            } else if (element == u"br") {
                const QStringView type = wordAttribute(xml, QLatin1StringView("type"));
                // Page and column breaks name their type and add no text; other breaks become a
                // soft break that stays within the paragraph.
                if (type.isEmpty() || type == u"textWrapping")
                    appendText(u"\u2028");
            }
        }
    }

    // Maps one child of a run's rPr to a delta attribute and drops the properties it does not
    // list. Only what the run itself states is read: bold or a colour that its character style
    // would give is not looked up.
    void readRunProperty(const QXmlStreamReader &xml, QStringView element)
    {
        const QStringView value = wordAttribute(xml, QLatin1StringView("val"));
        if (element == u"b") {
            setRunAttribute(QStringLiteral("bold"), isOn(xml));
        } else if (element == u"i") {
            setRunAttribute(QStringLiteral("italic"), isOn(xml));
        } else if (element == u"u") {
            setRunAttribute(QStringLiteral("underline"), isOn(xml));
        } else if (element == u"strike" || element == u"dstrike") {
            setRunAttribute(QStringLiteral("strike"), isOn(xml));
        } else if (element == u"color") {
            setRunColor(QStringLiteral("color"), hexColor(value));
        } else if (element == u"shd") {
            setRunColor(QStringLiteral("background"),
                        hexColor(wordAttribute(xml, QLatin1StringView("fill"))));
        } else if (element == u"highlight") {
            setRunColor(QStringLiteral("background"), highlightColor(value));
        } else if (element == u"rStyle") {
            // Code is recognised by the style's name or by its id, so it also works when the
            // styles part does not define that id. "HTML Code" compacts to "htmlcode" and matches;
            // a style outside the list clears the attribute.
            const QString name = compactName(m_styles.characterNames.value(value.toString()));
            const QString id = compactName(value);
            static const QStringList codeStyles{
                QStringLiteral("inlinecode"), QStringLiteral("htmlcode"), QStringLiteral("code")};
            setRunAttribute(QStringLiteral("code"),
                            codeStyles.contains(name) || codeStyles.contains(id));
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
        } else if (element == u"hyperlink") {
            m_link.clear();
        } else if (element == u"r") {
            // The link and the run's attributes still belong to this text here: a hyperlink ends
            // after the runs it holds, and the next run starts with empty attributes.
            flushRun();
            m_inRun = false;
        } else if (element == u"p") {
            flushRun();
            // The whole pPr has been read by now. The line's attributes must be worked out here,
            // because the next p clears the style, numbering and alignment they come from.
            m_delta.append(DeltaOp{QStringLiteral("\n"), lineAttributes()});
            m_inParagraph = m_inRun = m_inText = false;
            m_inRunProperties = m_inParagraphProperties = false;
            m_link.clear();
        }
    }

    // Off is stored as an absent key, never as false, so that runs which look alike have equal
    // attributes whether a property was switched off or not mentioned.
    void setRunAttribute(const QString &key, bool on)
    {
        if (on)
            m_runAttributes.insert(key, true);
        else
            m_runAttributes.remove(key);
    }

    void setRunColor(const QString &key, const std::optional<QString> &color)
    {
        if (color)
            m_runAttributes.insert(key, *color);
        else
            m_runAttributes.remove(key);
    }

    // Everything added to m_runText comes through here, so tabs and soft breaks count against the
    // limits too. Lengths are in UTF-16 units; with the default limits a paragraph of 20,000
    // passes and one of 20,001 throws.
    void appendText(QStringView text)
    {
        m_textChars += text.size();
        m_paragraphChars += text.size();
        // The editor lays a paragraph out whole, on every change: one longer than it can lay out
        // within a frame, or a word longer than it can wrap so, would freeze it.
        if (m_textChars > m_limits.maxTextChars || m_paragraphChars > m_limits.maxParagraphChars)
            throw DocxError::tooLarge();
        // The word count carries over from call to call, since a word may be split between runs:
        // 3,000 letters in one run and 2,001 in the next exceed the default 5,000. It restarts at
        // a place to wrap and at each new paragraph.
        for (const QChar c : text) {
            if (allowsWrap(c) || c == QChar::LineSeparator)
                m_wordChars = 0;
            else if (++m_wordChars > m_limits.maxWordChars)
                throw DocxError::tooLarge();
        }
        m_runText.append(text);
    }

    // Appends the gathered text as one insert and empties the buffer. A run without text, such as
    // one that holds only a page break, adds nothing.
    void flushRun()
    {
        if (m_runText.isEmpty())
            return;
        // A line break inside a paragraph is a break of its line, never a new line.
        m_runText.replace(u'\n', u' ');
        // The link goes into a copy because it comes from the hyperlink around the run, not from
        // the run's own properties.
        QJsonObject attributes = m_runAttributes;
        if (!m_link.isEmpty())
            attributes.insert(QStringLiteral("link"), m_link);
        m_delta.append(DeltaOp{m_runText, attributes});
        m_runText.clear();
    }

    // The style and its bases, nearest first, at most a few deep (bases can loop).
    QList<const ParagraphStyle *> styleChain() const
    {
        // The pointers lead into m_styles, which must not change while a chain is in use. A
        // paragraph without a style gives an empty chain, and an unknown id ends it. Two styles
        // based on each other alternate until the depth limit stops them.
        QList<const ParagraphStyle *> chain;
        QString id = m_styleId;
        for (int depth = 0; depth < 10 && !id.isEmpty(); ++depth) {
            const auto found = m_styles.paragraphs.constFind(id);
            if (found == m_styles.paragraphs.cend())
                break;
            chain.append(&found.value());
            id = found->basedOn;
        }
        return chain;
    }

    // The compact names of the style chain, then the paragraph's style id.
    QStringList styleNames(const QList<const ParagraphStyle *> &chain) const
    {
        // The id serves as a fallback: a paragraph styled Heading1 in a package without a styles
        // part still yields "heading1".
        QStringList names;
        for (const ParagraphStyle *style : chain)
            names.append(compactName(style->name));
        names.append(compactName(m_styleId));
        return names;
    }

    // Returns 0 for no header. The nearest name with a usable number decides, so a style "Chapter"
    // based on "heading 2" gives 2. "heading1char" has no plain number after the prefix and is
    // passed over.
    static int headerLevel(const QStringList &names)
    {
        for (const QString &name : names) {
            // "heading 1" as stored by name, "Heading1" as an id.
            if (!name.startsWith(u"heading"))
                continue;
            bool isNumber = false;
            const int level = name.mid(7).toInt(&isNumber);
            if (isNumber && level >= 1)
                return std::min(level, kMaxHeader);
        }
        return 0;
    }

    // The list kind and level of the paragraph, from its numbering or its list style
    // ("List Bullet 2" is the second level).
    std::optional<std::pair<QString, int>> listOf(const QList<const ParagraphStyle *> &chain,
                                                  const QStringList &names) const
    {
        // The paragraph's own numId goes before any style's, and the nearest style that has one
        // goes before its bases. A style's level is taken only together with its numId, and only
        // if the paragraph names no level.
        std::optional<int> numId = m_numId;
        std::optional<int> level = m_level;
        for (const ParagraphStyle *style : chain) {
            if (!numId && style->numId) {
                numId = style->numId;
                if (!level)
                    level = style->level;
            }
        }
        // A numId of 0 switches off the list that a style would give, so this check has to come
        // before the list style names are looked at.
        if (numId && *numId <= 0)
            return std::nullopt;
        QString listStyle;
        int styleLevel = 0;
        for (const QString &name : names) {
            if (name.startsWith(u"listbullet") || name.startsWith(u"listnumber")) {
                // Both prefixes have ten letters, so what follows is the number: "listbullet3"
                // leaves 3, which is level 2 counted from 0. Without a number toInt() gives 0, and
                // max() keeps the level from becoming -1.
                listStyle = name.left(10);
                styleLevel = std::max(0, name.mid(10).toInt() - 1);
                break;
            }
        }
        // A level from the numbering goes before the one in the style's name, and either is held
        // to the range 0 to 8.
        const int at = std::clamp(level.value_or(styleLevel), 0, kMaxLevel);
        if (numId && m_listKinds.contains(*numId)) {
            // A level that the numbering does not define takes the kind of level 0, and a
            // numbering without levels shows bullets.
            const QStringList kinds = m_listKinds.value(*numId);
            return std::pair{
                at < kinds.size() ? kinds[at] : kinds.value(0, QStringLiteral("bullet")), at};
        }
        if (listStyle == u"listnumber")
            return std::pair{QStringLiteral("ordered"), at};
        // A positive numId that has no definition still makes the paragraph a list item, as a
        // bullet unless a list style said otherwise.
        if (!listStyle.isEmpty() || numId)
            return std::pair{QStringLiteral("bullet"), at};
        return std::nullopt;
    }

    // Builds the attributes of the line break that ends the paragraph. Header, list and alignment
    // are found independently and can stand together, while the loop over the names stops at its
    // first match, so a line is a quote or code but not both.
    QJsonObject lineAttributes() const
    {
        QJsonObject attributes;
        const QList<const ParagraphStyle *> chain = styleChain();
        const QStringList names = styleNames(chain);
        if (const int level = headerLevel(names))
            attributes.insert(QStringLiteral("header"), level);
        if (const auto list = listOf(chain, names)) {
            attributes.insert(QStringLiteral("list"), list->first);
            // The first level is left without an indent: "List Bullet" gives only the list kind,
            // "List Bullet 2" adds indent 1.
            if (list->second > 0)
                attributes.insert(QStringLiteral("indent"), list->second);
        }
        for (const QString &name : names) {
            if (name == u"quote" || name == u"intensequote") {
                attributes.insert(QStringLiteral("blockquote"), true);
                break;
            }
            if (name == u"codeblock" || name == u"htmlpreformatted") {
                attributes.insert(QStringLiteral("code-block"), true);
                break;
            }
        }
        // Other values, such as "left" and "start", add no attribute and leave the line at the
        // default alignment.
        if (m_align == u"center")
            attributes.insert(QStringLiteral("align"), QStringLiteral("center"));
        else if (m_align == u"right" || m_align == u"end")
            attributes.insert(QStringLiteral("align"), QStringLiteral("right"));
        else if (m_align == u"both" || m_align == u"distribute")
            attributes.insert(QStringLiteral("align"), QStringLiteral("justify"));
        return attributes;
    }

    // Held by reference, so the limits must outlive the reader.
    const DocxLimits &m_limits;
    Styles m_styles;
    // numId to the list kind of each level.
    QHash<int, QStringList> m_listKinds;
    // Link relationships' targets by id.
    QHash<QString, QString> m_links;
    Delta m_delta;
    // The first two run over the whole document; the next two start again with each paragraph.
    qint64 m_paragraphs = 0;
    qint64 m_textChars = 0;
    qint64 m_paragraphChars = 0;
    qint64 m_wordChars = 0;
    int m_skipDepth = 0;
    bool m_inParagraph = false;
    bool m_inParagraphProperties = false;
    bool m_inRun = false;
    bool m_inRunProperties = false;
    bool m_inText = false;
    QString m_styleId;
    // Unset while the paragraph does not say, which lets its style decide; 0 is a statement of its
    // own, that there is no list.
    std::optional<int> m_numId;
    std::optional<int> m_level;
    QString m_align;
    QString m_link;
    QJsonObject m_runAttributes;
    // Collects the text of one run, which can arrive in several pieces, with tabs and breaks
    // between them.
    QString m_runText;
};

// The workbook layer's archive refusals, worded for a document.
DocxError fromArchive(const WorkbookError &error)
{
    // Kinds without a case of their own are reported as a damaged document, so a new kind needs a
    // case here if it should read differently.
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

// Returns the whole delta or throws; a document that breaks a limit halfway gives no partial
// result. Errors of the archive layer are reworded in the catch, while a DocxError passes it
// unchanged.
Delta DocxReader::decode(const QByteArray &bytes, const DocxLimits &limits)
{
    try {
        ZipArchiveReader zip(bytes, limits);
        const QHash<QString, QString> packageTargets =
            readRelationships(zip, QStringLiteral("_rels/.rels"), QString());
        // A workbook or a presentation is a package too: only a word-processing main part is
        // a document.
        const QString main = packageTargets.value(QStringLiteral("officeDocument"));
        if (main.isEmpty() || !zip.contains(main) || !isWordMainPart(contentTypeOf(zip, main)))
            throw DocxError::unsupported();
        QHash<QString, QString> links;
        // Also fills links, so it has to run before they are moved into the body reader;
        // hyperlinks in the text hold only relationship ids.
        const QHash<QString, QString> partTargets =
            readRelationships(zip, relationshipsPartOf(main), packageFolderOf(main), &links);
        // Styles and numbering are optional: a part missing from partTargets gives an empty name,
        // for which both readers return empty tables.
        BodyReader body(limits,
                        readStyles(zip, partTargets.value(QStringLiteral("styles"))),
                        readNumbering(zip, partTargets.value(QStringLiteral("numbering"))),
                        std::move(links));
        parseEntry(zip, main, [&body](QXmlStreamReader &xml, QXmlStreamReader::TokenType token) {
            body.onToken(xml, token);
        });
        return body.take();
    } catch (const WorkbookError &error) {
        throw fromArchive(error);
    }
}

} // namespace pelorin::platform
