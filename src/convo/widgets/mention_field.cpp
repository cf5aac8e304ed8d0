/*
 * Runs mention completion inside a plain text editor. An edit looks for the "@" word before the
 * cursor, announces a new word through searchChanged() and filters the held candidates into the
 * popup; setCandidates() filters again while a search is on. Choosing a row replaces the word and
 * adds a display text and id to m_mentions, which the highlighter and markupText() both read. The
 * document holds plain text only, so chosen mentions are found again by searching for their
 * display text.
 */
#include "mention_field.h"

#include "global/widgets/suggestion_row_delegate.h"
#include "global/widgets/theme.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QListView>
#include <QScrollBar>
#include <QSyntaxHighlighter>
#include <QTextBlock>

namespace pelorin::convo {

namespace {

const QString idKey = QStringLiteral("id");
const QString displayKey = QStringLiteral("display");
const QColor mentionPurple(global::Theme::Shade::purple700);
// The outline of the composer's field and of its suggestion list.
const QColor fieldOutline(0xC4, 0xC6, 0xD0);

/// Colours every chosen mention of the field.
class MentionHighlighter : public QSyntaxHighlighter
{
public:
    // Keeps the address of the field's own list, which must stay valid while blocks are
    // highlighted. Changing the list recolours nothing by itself; that takes an edit or
    // rehighlight().
    MentionHighlighter(QTextDocument *document, const QList<QPair<QString, QString>> *mentions)
        : QSyntaxHighlighter(document)
        , m_mentions(mentions)
    {}

protected:
    void highlightBlock(const QString &text) override
    {
        QTextCharFormat format;
        format.setForeground(mentionPurple);
        for (const auto &mention : *m_mentions) {
            const QString needle = MentionField::trigger + mention.first;
            // The search goes on after each match: with "Ann" chosen, "@Ann, @Ann" is coloured
            // from 0 and from 6, four characters each.
            for (qsizetype at = text.indexOf(needle); at >= 0;
                 at = text.indexOf(needle, at + needle.size())) {
                setFormat(int(at), int(needle.size()), format);
            }
        }
    }

private:
    const QList<QPair<QString, QString>> *m_mentions;
};

} // namespace

MentionField::MentionField(QWidget *parent)
    : QPlainTextEdit(parent)
    , m_model(new MentionCandidateModel(this))
    , m_highlighter(new MentionHighlighter(document(), &m_mentions))
{
    setObjectName(QStringLiteral("mentionField"));
    setAccessibleName(QStringLiteral("Message"));
    setPlaceholderText(QStringLiteral("Type a message…"));
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    const auto &colors = global::Theme::colors();
    setStyleSheet(
        QStringLiteral("QPlainTextEdit { border: 1px solid %1; border-radius: 18px;"
                       " padding: 4px 10px; background: %2; }"
                       "QPlainTextEdit:focus { border: 2px solid %3; }")
            .arg(fieldOutline.name(), colors.surfaceContainerLowest.name(), colors.primary.name()));
    connect(this, &QPlainTextEdit::textChanged, this, &MentionField::textEdited);
    // Moving the cursor can leave the word or change the part of it that counts. With no list
    // shown and no search on, a move alone opens nothing.
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        if (isCandidateListShown() || m_searching)
            refreshCandidates();
    });
    fitHeight();
}

MentionField::~MentionField()
{
    // The popup is a child of the window, not of the field, so it would outlive the field and its
    // model. If the window deleted it first, the QPointer is null and this does nothing.
    delete m_list;
}

void MentionField::setCandidates(const QList<MentionCandidate> &candidates)
{
    m_candidates = candidates;
    if (m_searching)
        refreshCandidates();
}

int MentionField::triggerStart(QString *word) const
{
    const QTextCursor cursor = textCursor();
    if (cursor.hasSelection())
        return -1;
    const QString blockText = cursor.block().text();
    const int inBlock = cursor.positionInBlock();
    // Walks back to the nearest blank. In "hi @an" with the cursor at the end, start goes from 6
    // to 3, where the "@" is, and the word is "an".
    int start = inBlock;
    while (start > 0 && !blockText.at(start - 1).isSpace())
        --start;
    // The "@" must open the word, so "me@work" starts no search. A lone "@" does, with an empty
    // word.
    if (start >= inBlock || blockText.at(start) != trigger.at(0))
        return -1;
    if (word)
        *word = blockText.mid(start + 1, inBlock - start - 1);
    // The offset within the block becomes a document position, as chooseCandidate() needs for its
    // cursor.
    return cursor.block().position() + start;
}

QList<MentionCandidate> MentionField::matchingCandidates() const
{
    QString word;
    if (triggerStart(&word) < 0)
        return {};
    QList<MentionCandidate> matches;
    for (const MentionCandidate &candidate : m_candidates) {
        const QString display = candidate.value(displayKey);
        // A name typed in full needs no completion. The comparison minds case, so "ann" still
        // lists "Ann".
        if (display == word)
            continue;
        if (display.contains(word, Qt::CaseInsensitive))
            matches.append(candidate);
    }
    return matches;
}

void MentionField::textEdited()
{
    fitHeight();
    QString word;
    const bool searching = triggerStart(&word) >= 0;
    // Signals only when a search begins or its word changes. Both fields are set before the
    // signal, so a receiver that calls setCandidates() at once finds the search on and gets the
    // list filtered.
    if (searching && (!m_searching || word != m_lastWord)) {
        m_lastWord = word;
        m_searching = true;
        emit searchChanged(trigger, word.toLower());
    } else if (!searching) {
        m_searching = false;
        m_lastWord.clear();
    }
    refreshCandidates();
    emit markupChanged(markupText());
}

void MentionField::refreshCandidates()
{
    const QList<MentionCandidate> matches = matchingCandidates();
    if (matches.isEmpty()) {
        hideList();
        m_model->setRecords(matches);
        return;
    }
    m_model->setRecords(matches);
    // Made on first need, when the field is in its final window; during construction window() may
    // still be the field itself. As a child of the window the list can reach above the field
    // without being clipped.
    if (!m_list) {
        m_list = new QListView(window());
        m_list->setObjectName(QStringLiteral("mentionCandidates"));
        m_list->setAccessibleName(QStringLiteral("Mention suggestions"));
        // Keys must keep going to the field, and a click that took the focus would hide the list
        // through focusOutEvent().
        m_list->setFocusPolicy(Qt::NoFocus);
        m_list->setModel(m_model);
        m_list->setItemDelegate(new global::SuggestionRowDelegate(m_list));
        m_list->setUniformItemSizes(true);
        m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_list->setStyleSheet(
            QStringLiteral(
                "QListView { background: %1; border: 1px solid %2; border-radius: 8px; }")
                .arg(global::Theme::colors().surfaceContainerLowest.name(), fieldOutline.name()));
        // Clicks arrive at the viewport and size changes at the window, so eventFilter() watches
        // both.
        m_list->viewport()->installEventFilter(this);
        window()->installEventFilter(this);
    }
    // Falls back to the first row when filtering has left no current row or one past the end.
    if (m_list->currentIndex().row() < 0 || m_list->currentIndex().row() >= m_model->rowCount())
        m_list->setCurrentIndex(m_model->index(0));
    placeList();
    m_list->show();
    m_list->raise();
}

void MentionField::placeList()
{
    if (!m_list)
        return;
    QWidget *host = m_list->parentWidget();
    // At most five rows set the height; further ones are reached by scrolling.
    const int rows = std::min(5, m_model->rowCount());
    const int height = rows * global::SuggestionRowDelegate::rowHeight + 4;
    const QPoint topLeft = mapTo(host, QPoint(0, 0));
    const int width = std::min(this->width(), 420);
    // With a height of 100 and the field's top at 300, the list starts at 196 and ends 4 pixels
    // above the field.
    const int top = std::max(0, topLeft.y() - height - 4);
    m_list->setGeometry(topLeft.x(), top, width, std::min(height, topLeft.y() - 4 - top + height));
}

void MentionField::hideList()
{
    if (m_list)
        m_list->hide();
}

bool MentionField::isCandidateListShown() const
{
    return m_list && m_list->isVisible();
}

void MentionField::chooseCandidate(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    // Copied before the text changes, because insertText() runs textEdited(), which puts other
    // records into the model.
    const MentionCandidate candidate = m_model->recordAt(row);
    const int start = triggerStart(nullptr);
    if (start < 0)
        return;
    const QString display = candidate.value(displayKey);
    // Added before the insertion, since the highlighting and the markupChanged() that follow it
    // read this list.
    m_mentions.append({display, candidate.value(idKey)});
    QTextCursor cursor = textCursor();
    // Selects back to the "@", so the insertion replaces the typed word: "hi @an" becomes "hi @Ann
    // ".
    cursor.setPosition(start, QTextCursor::KeepAnchor);
    cursor.insertText(trigger + display + QLatin1Char(' '));
    setTextCursor(cursor);
    m_searching = false;
    hideList();
    // Colours the same name in blocks that the insertion did not touch.
    m_highlighter->rehighlight();
    emit markupChanged(markupText());
}

QString MentionField::markupText() const
{
    QString text = toPlainText();
    // With display "Ann" and id "7", "@Ann" becomes "@[__7__](__Ann__)". Choosing Ann twice leaves
    // two entries, but the second finds no "@Ann" left to replace.
    for (const auto &mention : m_mentions) {
        text.replace(trigger + mention.first,
                     trigger + QStringLiteral("[__") + mention.second + QStringLiteral("__](__")
                         + mention.first + QStringLiteral("__)"));
    }
    return text;
}

void MentionField::clearText()
{
    // Mentions and search state go before clear(), whose text change runs textEdited(), so that it
    // finds neither.
    m_mentions.clear();
    m_searching = false;
    clear();
    hideList();
}

void MentionField::keyPressEvent(QKeyEvent *event)
{
    // While the list is shown these keys steer it and do not reach the text; other keys fall
    // through to the editor, and typing filters the list again.
    if (isCandidateListShown()) {
        const int row = m_list->currentIndex().row();
        switch (event->key()) {
        case Qt::Key_Down:
            m_list->setCurrentIndex(m_model->index(std::min(row + 1, m_model->rowCount() - 1)));
            return;
        case Qt::Key_Up:
            m_list->setCurrentIndex(m_model->index(std::max(row - 1, 0)));
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Tab:
            chooseCandidate(std::max(row, 0));
            return;
        case Qt::Key_Escape:
            // Only the popup closes. The search stays on, so the next edit or cursor move within
            // the word brings the list back.
            hideList();
            return;
        default:
            break;
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

void MentionField::focusOutEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusOutEvent(event);
    hideList();
}

void MentionField::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    // A new width can wrap the text differently, so the lines are counted again. The height set
    // here may cause one more resize, which ends once the height stays the same.
    fitHeight();
    if (isCandidateListShown())
        placeList();
}

bool MentionField::eventFilter(QObject *watched, QEvent *event)
{
    // The type first: while the list is being destroyed its events still come here, and it is
    // no longer a list view then.
    if (event->type() == QEvent::MouseButtonRelease && m_list && watched == m_list->viewport()) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // A click below the last row gives row -1, which chooseCandidate() ignores.
        chooseCandidate(m_list->indexAt(mouse->position().toPoint()).row());
        return true;
    }
    if (event->type() == QEvent::Resize && watched == window() && m_list && isCandidateListShown())
        placeList();
    return QPlainTextEdit::eventFilter(watched, event);
}

void MentionField::fitHeight()
{
    const QFontMetrics metrics(font());
    int lines = 0;
    // A block is a paragraph and its layout counts the wrapped lines; one not laid out yet counts
    // as one line.
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        lines += std::max(1, block.layout() ? block.layout()->lineCount() : 1);
    // Past five lines the field stops growing and its scroll bar takes over.
    lines = std::clamp(lines, 1, 5);
    const int margins = int(document()->documentMargin() * 2) + contentsMargins().top()
                        + contentsMargins().bottom() + 10;
    setFixedHeight(lines * metrics.lineSpacing() + margins);
}

} // namespace pelorin::convo
