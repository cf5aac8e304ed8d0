/*
 * Turns deltas into the blocks of a Qt text document and back, and changes attributes inside such
 * a document. For writing, inserts are split into lines, and each line becomes a block with its
 * format, its list and its formatted pieces. The formats carry the delta attributes as JSON in
 * custom properties beside the visible look, and reading takes them from there, while headings,
 * alignment and list kinds come from the block itself. A replacement can also run in steps that
 * form one undo step. Edits change the attributes first and then build the formats anew from them.
 */
#include "delta_document.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <algorithm>

namespace pelorin::platform {

namespace {

// Qt's block and list formats can express these three keys themselves: blockFormat takes the
// values it understands out of the stored JSON, and blockAttributes derives them again from the
// block.
const QString headerKey = QStringLiteral("header");
const QString listKey = QStringLiteral("list");
const QString alignKey = QStringLiteral("align");

const QColor linkColor(0x15, 0x65, 0xc0);
const QColor codeBackground(0xf0, 0xf0, 0xf0);
const QColor codeBlockBackground(0xf4, 0xf4, 0xf4);

QString compact(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// A property that was never set reads as empty text and gives an empty object, so callers need not
// test for it first.
QJsonObject objectOf(const QVariant &property)
{
    const QString text = property.toString();
    if (text.isEmpty())
        return {};
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

// A non-empty string counts as on, which covers attributes that name a variant instead of true.
// Numbers, objects and null count as off.
bool isOn(const QJsonValue &value)
{
    return value.isBool() ? value.toBool() : value.isString() && !value.toString().isEmpty();
}

// Only whole numbers from 1 to 6 are levels: 2 gives 2, while 2.5, 7 and the text "2" give none. A
// refused value stays in the stored attributes, so it is not lost when the document is read back.
std::optional<int> headerLevel(const QJsonObject &line)
{
    const QJsonValue value = line.value(headerKey);
    if (!value.isDouble())
        return std::nullopt;
    const double level = value.toDouble();
    // The range first: converting a value outside int's range (or NaN) is undefined.
    if (!(level >= 1 && level <= 6) || level != int(level))
        return std::nullopt;
    return int(level);
}

// Any other value, "left" included, gives none, and blockFormat then keeps the key in the stored
// JSON.
std::optional<Qt::Alignment> alignmentOf(const QJsonObject &line)
{
    const QString align = line.value(alignKey).toString();
    if (align == QLatin1String("center"))
        return Qt::AlignHCenter;
    if (align == QLatin1String("right"))
        return Qt::AlignRight;
    if (align == QLatin1String("justify"))
        return Qt::AlignJustify;
    return std::nullopt;
}

bool isKnownList(const QJsonObject &line)
{
    static const QStringList kinds{QStringLiteral("bullet"),
                                   QStringLiteral("ordered"),
                                   QStringLiteral("checked"),
                                   QStringLiteral("unchecked")};
    return kinds.contains(line.value(listKey).toString());
}

// A value that is not a string gives an invalid color, which charFormat tests for before using it.
QColor colorOf(const QJsonValue &value)
{
    return value.isString() ? QColor(value.toString()) : QColor();
}

/// The block format of a line, its list left to the caller.
QTextBlockFormat blockFormat(const QJsonObject &line)
{
    QTextBlockFormat format;
    // Collects what the block cannot show by itself. For {"header":2,"indent":1} the heading level
    // becomes 2 and only {"indent":1} is stored. A key left here after its value went into the
    // format would come back on reading even once the block no longer had that look.
    QJsonObject kept = line;
    if (const auto level = headerLevel(line)) {
        format.setHeadingLevel(*level);
        format.setTopMargin(6);
        format.setBottomMargin(4);
        kept.remove(headerKey);
    }
    if (const auto alignment = alignmentOf(line)) {
        format.setAlignment(*alignment);
        kept.remove(alignKey);
    }
    if (isKnownList(line)) {
        const QString kind = line.value(listKey).toString();
        if (kind == QLatin1String("checked"))
            format.setMarker(QTextBlockFormat::MarkerType::Checked);
        else if (kind == QLatin1String("unchecked"))
            format.setMarker(QTextBlockFormat::MarkerType::Unchecked);
        kept.remove(listKey);
    }
    // Unlike the keys above, "blockquote" and "code-block" stay in the stored JSON:
    // blockAttributes does not derive them from margins or colors, so removing them here would
    // lose them.
    if (isOn(line.value(QLatin1String("blockquote")))) {
        format.setLeftMargin(16);
        format.setForeground(QColor(0x61, 0x61, 0x61));
    }
    if (isOn(line.value(QLatin1String("code-block")))) {
        format.setBackground(codeBlockBackground);
        format.setNonBreakableLines(true);
    }
    if (!kept.isEmpty())
        format.setProperty(DeltaDocument::BlockAttributes, compact(kept));
    return format;
}

/// A list item's level: its "indent", 0 to 8.
int listLevel(const QJsonObject &line)
{
    // A missing "indent" counts as 0 and one of 12 as 8. The clamp also keeps the level usable as
    // an index in listStyle.
    return std::clamp(line.value(QLatin1String("indent")).toInt(), 0, 8);
}

// Bullets repeat every three levels: 0, 3 and 6 show a disc, 1 a circle, 2 a square. Checked and
// unchecked items take these styles too, as their kind is held by the block's marker.
QTextListFormat::Style listStyle(const QJsonObject &line)
{
    if (line.value(listKey).toString() == QLatin1String("ordered"))
        return QTextListFormat::ListDecimal;
    static const QTextListFormat::Style bullets[] = {
        QTextListFormat::ListDisc, QTextListFormat::ListCircle, QTextListFormat::ListSquare};
    return bullets[listLevel(line) % 3];
}

/// The list kind a block shows, or the empty text.
QString listKind(const QTextBlock &block)
{
    QTextList *list = block.textList();
    if (!list)
        return {};
    // Numbering belongs to the list and the check marker to the single block, so the list's style
    // is asked first and the marker only tells the unnumbered kinds apart.
    if (list->format().style() == QTextListFormat::ListDecimal)
        return QStringLiteral("ordered");
    switch (block.blockFormat().marker()) {
    case QTextBlockFormat::MarkerType::Checked:
        return QStringLiteral("checked");
    case QTextBlockFormat::MarkerType::Unchecked:
        return QStringLiteral("unchecked");
    default:
        return QStringLiteral("bullet");
    }
}

/// Puts the cursor's block in a list of its line's kind and level: the list of the nearest
/// earlier item of that level and kind, across deeper items, when no shallower item or line
/// outside lists comes between; else a new list.
void joinList(QTextCursor &cursor, const QJsonObject &line)
{
    if (!isKnownList(line))
        return;
    const QString kind = line.value(listKey).toString();
    const int level = listLevel(line);
    // Walks upwards from the block and stops at the first block outside any list. For ordered
    // items at levels 0, 1 and 0, the third passes over the second and joins the list of the
    // first, so its numbering goes on at 2.
    for (QTextBlock previous = cursor.block().previous(); previous.isValid() && previous.textList();
         previous = previous.previous()) {
        const int previousLevel = listLevel(DeltaDocument::blockAttributes(previous));
        if (previousLevel > level)
            continue;
        // Bullet, checked and unchecked items may share one list, because each block carries its
        // own marker. Ordered items join only ordered ones.
        const bool sameKind =
            listKind(previous) == kind
            || (kind != QLatin1String("ordered") && listKind(previous) != QLatin1String("ordered"));
        if (previousLevel == level && sameKind) {
            previous.textList()->add(cursor.block());
            return;
        }
        // Reached at a shallower item, or at one of the same level whose kind does not fit; both
        // end the search and lead to a new list.
        break;
    }
    QTextListFormat format;
    format.setStyle(listStyle(line));
    // List indents count from 1 for the outermost level, while "indent" counts from 0.
    format.setIndent(level + 1);
    cursor.createList(format);
}

// One line of the delta without its line break. The attributes are those of the insert that held
// the break, so they are known only when the line ends.
struct Line
{
    QList<DeltaOp> pieces;
    QJsonObject attributes;
};

// Adds op to the line being filled; each line break ends that line into lines.
void readOp(const DeltaOp &op, Line &current, QList<Line> &lines)
{
    if (!op.isText()) {
        current.pieces.append(op);
        return;
    }
    // A text of only a line break splits into two empty parts, which ends the line being filled
    // and adds no piece to it.
    const QStringList parts = op.text().split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (!parts[i].isEmpty())
            current.pieces.append(DeltaOp{parts[i], op.attributes});
        // Every part but the last was followed by a break. "a\nb\n" gives "a", "b" and an empty
        // part: two lines end, and the current one is left empty for the next op.
        if (i + 1 < parts.size()) {
            current.attributes = op.attributes;
            lines.append(current);
            current = Line();
        }
    }
}

QList<Line> linesOf(const Delta &delta)
{
    QList<Line> lines;
    Line current;
    for (const DeltaOp &op : delta.ops())
        readOp(op, current, lines);
    // Text after the last break still becomes a line, without block attributes. A delta that ends
    // with a break gets no extra empty line.
    if (!current.pieces.isEmpty())
        lines.append(current);
    return lines;
}

// An embed is a single object replacement character in the document, and its content lives only in
// this property. A format rebuilt without it would turn the embed into a character that read
// drops.
QTextCharFormat embedFormat(const DeltaOp &op, const QJsonObject &line)
{
    QTextCharFormat format = DeltaDocument::charFormat(op.attributes, line);
    format.setProperty(DeltaDocument::EmbedObject, compact(op.embed()));
    return format;
}

/// Draws the characters of a block again for its line attributes.
void redrawCharacters(const QTextBlock &block)
{
    const QJsonObject line = DeltaDocument::blockAttributes(block);
    // The runs are collected before anything is changed, because setting a character format can
    // split or merge the fragments being walked.
    QList<QPair<QPair<int, int>, QTextCharFormat>> runs;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid())
            continue;
        QTextCharFormat format =
            DeltaDocument::charFormat(DeltaDocument::charAttributes(fragment.charFormat()), line);
        // charFormat knows nothing of embeds, so their object is carried over by hand.
        if (fragment.charFormat().hasProperty(DeltaDocument::EmbedObject))
            format.setProperty(DeltaDocument::EmbedObject,
                               fragment.charFormat().property(DeltaDocument::EmbedObject));
        runs.append({{fragment.position(), fragment.position() + fragment.length()}, format});
    }
    QTextCursor cursor(block);
    // The block's own character format is what text typed into an empty line takes on, so it has
    // to follow the line attributes as well.
    cursor.setBlockCharFormat(DeltaDocument::charFormat({}, line));
    for (const auto &run : std::as_const(runs)) {
        cursor.setPosition(run.first.first);
        cursor.setPosition(run.first.second, QTextCursor::KeepAnchor);
        cursor.setCharFormat(run.second);
    }
}

/// Inserts a line at the cursor: into the empty first block when first, else as a new block
/// after the lines before it.
void insertLine(const Line &line, bool first, QTextCursor &cursor)
{
    const QTextCharFormat blockChars = DeltaDocument::charFormat({}, line.attributes);
    // A text document has at least one block even when empty. Inserting a block for the first line
    // would leave a blank line at the top.
    if (first) {
        cursor.setBlockFormat(blockFormat(line.attributes));
        cursor.setBlockCharFormat(blockChars);
    } else {
        cursor.insertBlock(blockFormat(line.attributes), blockChars);
    }
    // List membership is part of the block format, so the list is joined after that format is set;
    // the other order would take the block out of its list again.
    joinList(cursor, line.attributes);
    for (const DeltaOp &piece : line.pieces) {
        if (piece.isText())
            cursor.insertText(piece.text(),
                              DeltaDocument::charFormat(piece.attributes, line.attributes));
        else
            cursor.insertText(QString(QChar::ObjectReplacementCharacter),
                              embedFormat(piece, line.attributes));
    }
}

/// Inserts the delta's lines at the cursor, which stands in an empty document.
void insertLines(const Delta &delta, QTextCursor &cursor)
{
    const QList<Line> lines = linesOf(delta);
    for (qsizetype i = 0; i < lines.size(); ++i)
        insertLine(lines.at(i), i == 0, cursor);
}

/// Empties the document as the first part of one edit block.
void clearForReplacement(QTextCursor &cursor)
{
    // Removing the text leaves one block, which may still be a list item. It is taken out of its
    // list so that a delta without lines does not leave a lone bullet.
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    if (QTextList *list = cursor.block().textList())
        list->remove(cursor.block());
}

} // namespace

void DeltaDocument::write(const Delta &delta, QTextDocument *document)
{
    document->clear();
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    insertLines(delta, cursor);
    cursor.endEditBlock();
}

// Removes the old text through the cursor rather than with clear(), so that removal and insertion
// form one edit block and a single undo brings the old content back.
void DeltaDocument::replace(const Delta &delta, QTextDocument *document)
{
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    clearForReplacement(cursor);
    insertLines(delta, cursor);
    cursor.endEditBlock();
}

// What a replacement remembers between steps. It holds its own delta, so the caller's may change
// or go away, and the guarded document pointer turns null when the document is destroyed.
struct DeltaDocument::Replacement::Data
{
    Delta delta;
    // The next op to read into lines, and the line it is filling.
    qsizetype nextOp = 0;
    Line current;
    QPointer<QTextDocument> document;
    QTextCursor cursor;
    bool first = true;
    bool done = false;

    // Lines read and not inserted yet.
    QList<Line> pending;

    // Up to count more lines of the delta, read as they are needed.
    QList<Line> takeLines(qsizetype count)
    {
        // One op can hold many lines, so more may be read than were asked for. With a count of 50
        // and an op of 120 lines, 50 are returned and 70 wait in pending, and the next call reads
        // no further op.
        const QList<DeltaOp> &ops = delta.ops();
        while (pending.size() < count && nextOp < ops.size())
            readOp(ops.at(nextOp++), current, pending);
        // With all ops read, an open line without a break is the last one. Resetting it keeps a
        // later call from adding it again.
        if (nextOp >= ops.size() && !current.pieces.isEmpty()) {
            pending.append(current);
            current = Line();
        }
        QList<Line> lines = pending.first(std::min(count, pending.size()));
        pending.remove(0, lines.size());
        return lines;
    }

    // Lines can still wait in three places: ops not read, a line without its break, and lines read
    // but not inserted.
    bool allTaken() const
    {
        return nextOp >= delta.ops().size() && current.pieces.isEmpty() && pending.isEmpty();
    }
};

// The old content is removed here, before any step, so the document stays empty until the first
// step. This edit block is the one the steps join.
DeltaDocument::Replacement::Replacement(const Delta &delta, QTextDocument *document)
    : m_data(std::make_unique<Data>())
{
    m_data->delta = delta;
    m_data->document = document;
    m_data->cursor = QTextCursor(document);
    m_data->cursor.beginEditBlock();
    clearForReplacement(m_data->cursor);
    m_data->cursor.endEditBlock();
}

DeltaDocument::Replacement::~Replacement() = default;

// Returns true once nothing is left, and further calls then do nothing. Each step joins the latest
// edit block, so other edits to the document should wait until the replacement is done. An empty
// delta is finished by its first step.
bool DeltaDocument::Replacement::step(qsizetype lines)
{
    if (m_data->done)
        return true;
    // The document was destroyed between steps. The cursor is not touched any more, and the
    // replacement counts as done so that callers stop.
    if (!m_data->document) {
        m_data->done = true;
        return true;
    }
    // At least one line is taken even for a count of zero or less, so repeated steps come to an
    // end.
    const QList<Line> next = m_data->takeLines(std::max<qsizetype>(1, lines));
    // Each step joins the replacement's one undo step, and the document lays out what it added
    // as it ends, a step's worth at a time. The first line goes into the emptied first block.
    m_data->cursor.joinPreviousEditBlock();
    QTextCursor &cursor = m_data->cursor;
    for (const Line &line : next) {
        insertLine(line, m_data->first, cursor);
        m_data->first = false;
    }
    m_data->cursor.endEditBlock();
    m_data->done = m_data->allTaken();
    return m_data->done;
}

// The clock is read only between batches of 50 lines, so a turn can run over turnMs by the time of
// one batch. False means that lines remain and another turn is needed.
bool DeltaDocument::Replacement::turn()
{
    constexpr qsizetype linesPerRun = 50;
    QElapsedTimer clock;
    clock.start();
    bool done = false;
    while (!done && clock.elapsed() < turnMs)
        done = step(linesPerRun);
    return done;
}

Delta DeltaDocument::read(const QTextDocument *document, SoftBreaks softBreaks)
{
    const bool keepSoftBreaks = softBreaks == SoftBreaks::Kept;
    Delta delta;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat format = fragment.charFormat();
            const QJsonObject attributes = charAttributes(format);
            const QJsonObject embed = objectOf(format.property(EmbedObject));
            QString run;
            const QString text = fragment.text();
            // Goes character by character because neighbouring embeds with equal formats form one
            // fragment: two such object characters must give two ops.
            for (const QChar character : text) {
                if (character != QChar::ObjectReplacementCharacter) {
                    // A soft line break has no place in most deltas: it becomes a line break.
                    run += character == QChar::LineSeparator && !keepSoftBreaks
                               ? QChar(QLatin1Char('\n'))
                               : character;
                    continue;
                }
                // An object character without its object (pasted) is dropped.
                if (!format.hasProperty(EmbedObject))
                    continue;
                // The text gathered so far goes out before the embed to keep their order. When
                // there is none, append ignores the empty run.
                delta.append(DeltaOp{run, attributes});
                run.clear();
                delta.append(DeltaOp{embed, attributes});
            }
            delta.append(DeltaOp{run, attributes});
        }
        // Every block ends with its break, the last one too, so the result ends with a line break
        // and an empty document reads as a single one. The break carries the block's attributes,
        // which is where linesOf looks for them.
        delta.append(DeltaOp{QStringLiteral("\n"), blockAttributes(block)});
    }
    return delta;
}

void DeltaDocument::load(const QString &stored, QTextDocument *document)
{
    write(Delta::load(stored), document);
}

// Reads only the stored attributes and not the look, so the heavier font of a heading is not
// reported as "bold".
QJsonObject DeltaDocument::charAttributes(const QTextCharFormat &format)
{
    return objectOf(format.property(CharAttributes));
}

// The reverse of blockFormat and joinList: starts from the stored JSON and adds what the block
// shows. The block's own state wins over a stored value of the same key.
QJsonObject DeltaDocument::blockAttributes(const QTextBlock &block)
{
    const QTextBlockFormat format = block.blockFormat();
    QJsonObject attributes = objectOf(format.property(BlockAttributes));
    if (format.headingLevel() > 0)
        attributes.insert(headerKey, format.headingLevel());
    // The mask drops vertical flags. Left alignment adds no key, though a stored "left" is still
    // in the attributes.
    const Qt::Alignment horizontal = format.alignment() & Qt::AlignHorizontal_Mask;
    if (horizontal & Qt::AlignHCenter)
        attributes.insert(alignKey, QStringLiteral("center"));
    else if (horizontal & Qt::AlignRight)
        attributes.insert(alignKey, QStringLiteral("right"));
    else if (horizontal & Qt::AlignJustify)
        attributes.insert(alignKey, QStringLiteral("justify"));
    const QString kind = listKind(block);
    if (!kind.isEmpty())
        attributes.insert(listKey, kind);
    return attributes;
}

// Builds the whole look from nothing, and the order matters because later settings replace earlier
// ones. Without attributes the property stays unset, which reads back as an empty object.
QTextCharFormat DeltaDocument::charFormat(const QJsonObject &attributes,
                                          const QJsonObject &lineAttributes)
{
    QTextCharFormat format;
    if (!attributes.isEmpty())
        format.setProperty(CharAttributes, compact(attributes));
    const auto level = headerLevel(lineAttributes);
    // Bold text stays heavier than the rest of a heading, so it can still be told apart there.
    if (isOn(attributes.value(QLatin1String("bold"))))
        format.setFontWeight(QFont::Bold);
    else if (level)
        format.setFontWeight(QFont::DemiBold);
    // Levels 1, 2 and 3 enlarge the font by 3, 2 and 1 steps; levels 4 to 6 keep the normal size
    // and stand out by weight alone.
    if (level)
        format.setProperty(QTextFormat::FontSizeAdjustment, std::max(0, 4 - *level));
    if (isOn(attributes.value(QLatin1String("italic"))))
        format.setFontItalic(true);
    if (isOn(attributes.value(QLatin1String("underline"))))
        format.setFontUnderline(true);
    if (isOn(attributes.value(QLatin1String("strike"))))
        format.setFontStrikeOut(true);
    const bool code = isOn(attributes.value(QLatin1String("code")));
    if (code || isOn(lineAttributes.value(QLatin1String("code-block")))) {
        format.setFontFixedPitch(true);
        format.setFontFamilies(QStringList{QStringLiteral("monospace")});
    }
    if (code)
        format.setBackground(codeBackground);
    const QString link = attributes.value(QLatin1String("link")).toString();
    if (!link.isEmpty()) {
        // Shown as a link only: the views never open it.
        format.setAnchor(true);
        format.setAnchorHref(link);
        format.setFontUnderline(true);
        format.setForeground(linkColor);
    }
    // Comes after the link and code settings, so an explicit color replaces the link color and an
    // explicit background the one for code.
    if (const QColor color = colorOf(attributes.value(QLatin1String("color"))); color.isValid())
        format.setForeground(color);
    if (const QColor background = colorOf(attributes.value(QLatin1String("background")));
        background.isValid())
        format.setBackground(background);
    return format;
}

// Null, undefined and false all remove the key, so an attribute switched off leaves no trace in
// the JSON. The format is then rebuilt instead of patched, which also removes the look of a
// dropped attribute.
QTextCharFormat DeltaDocument::withCharAttribute(const QTextCharFormat &format,
                                                 const QJsonObject &lineAttributes,
                                                 const QString &key,
                                                 const QJsonValue &value)
{
    QJsonObject attributes = charAttributes(format);
    if (value.isNull() || value.isUndefined() || (value.isBool() && !value.toBool()))
        attributes.remove(key);
    else
        attributes.insert(key, value);
    QTextCharFormat result = charFormat(attributes, lineAttributes);
    if (format.hasProperty(EmbedObject))
        result.setProperty(EmbedObject, format.property(EmbedObject));
    return result;
}

void DeltaDocument::setCharAttribute(QTextCursor cursor,
                                     const QString &key,
                                     const QJsonValue &value)
{
    if (!cursor.hasSelection())
        return;
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    QTextDocument *document = cursor.document();
    // New formats are worked out for all runs first, since applying one can change the fragments
    // still to be visited. The positions stay valid because only formats change, not text.
    QList<QPair<QPair<int, int>, QTextCharFormat>> runs;
    for (QTextBlock block = document->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        const QJsonObject line = blockAttributes(block);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            // Cuts the fragment to the selection: for a selection from 3 to 8 and a fragment from
            // 5 to 12, only 5 to 8 changes. Fragments outside it give an empty range and are
            // skipped.
            const int from = std::max(start, fragment.position());
            const int to = std::min(end, fragment.position() + fragment.length());
            if (from < to)
                runs.append(
                    {{from, to}, withCharAttribute(fragment.charFormat(), line, key, value)});
        }
    }
    QTextCursor editor(document);
    // One edit block makes the change a single undo step, however many runs it touches.
    editor.beginEditBlock();
    for (const auto &run : std::as_const(runs)) {
        editor.setPosition(run.first.first);
        editor.setPosition(run.first.second, QTextCursor::KeepAnchor);
        editor.setCharFormat(run.second);
    }
    editor.endEditBlock();
}

void DeltaDocument::setBlockAttribute(QTextCursor cursor,
                                      const QString &key,
                                      const QJsonValue &value)
{
    QTextDocument *document = cursor.document();
    // Without a selection both ends are the cursor's position, so its own block is changed. A
    // selection that ends at the very start of a block includes that block.
    const QTextBlock first = document->findBlock(cursor.selectionStart());
    const QTextBlock last = document->findBlock(cursor.selectionEnd());
    QTextCursor editor(document);
    editor.beginEditBlock();
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        // Read while the block is still in its list, because the list kind is derived from that
        // membership.
        QJsonObject line = blockAttributes(block);
        if (value.isNull() || value.isUndefined() || (value.isBool() && !value.toBool()))
            line.remove(key);
        else
            line.insert(key, value);
        if (QTextList *list = block.textList())
            list->remove(block);
        editor.setPosition(block.position());
        editor.setBlockFormat(blockFormat(line));
        // Blocks are handled from top to bottom, so each finds the one before it already
        // converted: three plain lines set to "ordered" start one list and then join it twice.
        joinList(editor, line);
        // Heading and code lines change the font of their characters, so the text is formatted
        // again to match the new line attributes.
        redrawCharacters(editor.block());
        if (block == last)
            break;
    }
    editor.endEditBlock();
}

} // namespace pelorin::platform
