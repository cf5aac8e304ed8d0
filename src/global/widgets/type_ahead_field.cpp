/*
 * Turns typing into asynchronous lookups and shows their progress, result or failure in a frame
 * laid over the field's window. An edit goes through startLookUp to the coroutine lookUp, which
 * ends in showSuggestions or showStatus; choose closes the popup and reports the pick.
 * m_requestCount ties this together: a lookup carries the number it was started with and gives up
 * when the count has moved on. Rows of m_list and entries of m_suggestions share their index, so
 * the two are filled and cleared together.
 */
#include "type_ahead_field.h"

#include "global/utils/sleep_while_alive.h"
#include "modal_guard.h"
#include "plain_label.h"
#include "suggestion_row_delegate.h"
#include "theme.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QKeyEvent>
#include <QListWidget>
#include <QProgressBar>
#include <QScrollBar>

#include <algorithm>

namespace pelorin::global {

namespace {

constexpr int popupGap = 4;
constexpr int maxVisibleRows = 6;

// The id selector has to match the object name ensurePopup gives the frame; it keeps the border
// and background off the frame's children.
QString popupStyle()
{
    const auto &c = Theme::colors();
    return QStringLiteral(
               "#typeAheadPopup { background: %1; border: 1px solid %2; border-radius: 8px; }"
               "QListWidget { background: transparent; border: none; outline: none; }")
        .arg(c.surfaceContainerLowest.name(), c.outlineVariant.name());
}

} // namespace

TypeAheadField::TypeAheadField(QWidget *parent)
    : QLineEdit(parent)
{
    // textEdited fires for the user's edits but not for setText, so the text that choose() writes
    // starts no new lookup.
    connect(this, &QLineEdit::textEdited, this, [this](const QString &text) {
        startLookUp(text, true);
    });
}

TypeAheadField::~TypeAheadField()
{
    // The popup lives in the window, not in the field.
    delete m_popup;
}

void TypeAheadField::setSuggestionFunction(SuggestionFunction function)
{
    m_function = std::move(function);
}

void TypeAheadField::refresh()
{
    startLookUp(text(), false);
}

void TypeAheadField::startLookUp(const QString &text, bool debounced)
{
    // Counted before the length check, so that shortening the text below the minimum also drops a
    // lookup still under way.
    const quint64 request = ++m_requestCount;
    // With a minimum of 1, two blanks count as 0 and start nothing; with m_lookUpBlanks they count
    // as 2 and are looked up. An empty text is 0 either way.
    const qsizetype length = m_lookUpBlanks ? text.size() : text.trimmed().size();
    if (!m_function || length < m_minimumLength) {
        if (m_function && !m_promptText.isEmpty() && text.trimmed().isEmpty())
            showStatus(m_promptText);
        else
            hidePopup();
        return;
    }
    // A QCoro task starts running at the call and goes on without its handle, so the result can be
    // dropped. The text is passed by value because the coroutine outlives this call.
    lookUp(request, text, debounced);
}

QCoro::Task<> TypeAheadField::lookUp(quint64 request, QString text, bool debounced)
{
    // The field may be deleted during a co_await. After each one self is tested before a member is
    // touched, and the handlers below reach members through self for the same reason.
    QPointer<TypeAheadField> self(this);
    try {
        if (debounced && m_debounce.count() > 0) {
            const bool waited = co_await global::sleepWhileAlive(this, m_debounce);
            if (!waited)
                co_return;
            // Typing "a" then "ab" starts requests 1 and 2; when the first wakes, 1 no longer
            // equals 2 and it ends without calling the function.
            if (!self || request != self->m_requestCount)
                co_return;
        }
        // Shown after the quiet time, so an earlier list stays up and can be picked from while the
        // user is typing.
        showLoading();
        // Copied: the field may get another function while this lookup runs.
        const SuggestionFunction function = m_function;
        QList<Suggestion> found = co_await function(text);
        if (!self || request != self->m_requestCount)
            co_return;
        if (found.isEmpty() && !m_promptText.isEmpty() && text.trimmed().isEmpty())
            showStatus(m_promptText);
        else if (found.isEmpty())
            showStatus(m_emptyText);
        else
            showSuggestions(found);
    } catch (const std::exception &e) {
        // A failure of an outdated request is dropped like its result would be. The message is
        // filled in just when the text has a place for it: "Failed: %1" with "timeout" reads
        // "Failed: timeout", while a text without "%1" is shown unchanged.
        if (self && request == self->m_requestCount)
            self->showStatus(self->m_errorText.contains(QLatin1String("%1"))
                                 ? self->m_errorText.arg(QString::fromUtf8(e.what()))
                                 : self->m_errorText,
                             true);
    } catch (...) {
        if (self && request == self->m_requestCount)
            self->showStatus(self->m_errorText.arg(QString()), true);
    }
}

void TypeAheadField::ensurePopup()
{
    // Looked up on each call because the field can be moved to another window; the popup is then
    // rebuilt there. m_list and m_status are plain pointers into the popup, so they may be used
    // only while m_popup is not null.
    QWidget *host = window();
    if (m_popup && m_popupHost == host)
        return;
    if (m_popupHost)
        m_popupHost->removeEventFilter(this);
    // This also deletes the progress bar inside it; m_progress then reads null and showLoading
    // makes a new one.
    delete m_popup;
    m_popupHost = host;
    host->installEventFilter(this);

    m_popup = new QFrame(host);
    m_popup->setObjectName(QStringLiteral("typeAheadPopup"));
    m_popup->setAttribute(Qt::WA_StyledBackground);
    m_popup->setStyleSheet(popupStyle());
    m_popup->setFocusPolicy(Qt::NoFocus);
    // Laid out in the window, it still belongs to the field (and to a dialog holding it).
    ModalGuard::belongsTo(m_popup, this);
    auto *shadow = new QGraphicsDropShadowEffect(m_popup);
    shadow->setBlurRadius(18);
    shadow->setOffset(0, 4);
    shadow->setColor(QColor(0, 0, 0, 45));
    m_popup->setGraphicsEffect(shadow);

    auto *layout = new QVBoxLayout(m_popup);
    layout->setContentsMargins(1, 4, 1, 4);
    layout->setSpacing(0);
    m_status = makeLabel({}, m_popup, true);
    m_status->setContentsMargins(12, 8, 12, 8);
    QPalette pal = m_status->palette();
    pal.setColor(QPalette::WindowText, Theme::colors().onSurfaceVariant);
    m_status->setPalette(pal);
    layout->addWidget(m_status);
    m_list = new QListWidget(m_popup);
    m_list->setObjectName(QStringLiteral("typeAheadSuggestions"));
    m_list->setAccessibleName(QStringLiteral("Suggestions"));
    // A click on a row must not take the focus from the field: focusOutEvent would hide the popup
    // and empty the list before itemClicked arrives.
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setMouseTracking(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Every picker's rows are painted by the kit's one suggestion row.
    m_list->setItemDelegate(new SuggestionRowDelegate(m_list));
    layout->addWidget(m_list);
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        choose(m_list->row(item));
    });
    m_popup->hide();
}

void TypeAheadField::showLoading()
{
    ensurePopup();
    // Created at the first lookup in this popup. The range 0 to 0 makes it a busy indicator
    // without a percentage.
    if (!m_progress) {
        m_progress = new QProgressBar(m_popup);
        m_progress->setRange(0, 0);
        m_progress->setTextVisible(false);
        static_cast<QBoxLayout *>(m_popup->layout())->insertWidget(0, m_progress);
    }
    m_progress->setAccessibleName(m_loadingText);
    m_statusText = m_loadingText;
    m_suggestions.clear();
    m_list->clear();
    m_list->hide();
    m_status->hide();
    m_progress->show();
    // Nothing to pick in it: a click goes to what lies under it (a dialog's buttons).
    m_popup->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    // Placed once the parts to show are chosen, since the height depends on which of them is
    // visible, and before show() so that it does not appear at its old position.
    placePopup();
    m_popup->show();
    m_popup->raise();
}

void TypeAheadField::showStatus(const QString &text, bool error)
{
    ensurePopup();
    m_statusText = text;
    m_suggestions.clear();
    m_list->clear();
    m_list->hide();
    if (m_progress)
        m_progress->hide();
    // Set on every call, as the label may still carry the error colour of an earlier failure.
    QPalette palette = m_status->palette();
    palette.setColor(QPalette::WindowText,
                     error ? Theme::colors().error : Theme::colors().onSurfaceVariant);
    m_status->setPalette(palette);
    m_status->setText(text);
    m_status->show();
    m_popup->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    placePopup();
    m_popup->show();
    m_popup->raise();
}

void TypeAheadField::showSuggestions(const QList<Suggestion> &suggestions)
{
    ensurePopup();
    m_statusText.clear();
    m_suggestions = suggestions;
    m_list->clear();
    for (const Suggestion &suggestion : suggestions) {
        auto *item = new QListWidgetItem(m_list);
        // Title "Anna" with subtitle "Sales" is announced as "Anna, Sales"; the comma is left out
        // when there is no subtitle. The suggestion's data stays out of the item: choose() takes
        // it from m_suggestions by row.
        item->setData(Qt::AccessibleTextRole,
                      suggestion.subtitle.isEmpty()
                          ? suggestion.title
                          : suggestion.title + QStringLiteral(", ") + suggestion.subtitle);
        item->setData(Qt::DisplayRole, suggestion.title);
        item->setData(SuggestionRowDelegate::SubtitleRole, suggestion.subtitle);
        item->setData(SuggestionRowDelegate::PictureRole, int(suggestion.picture));
    }
    m_status->hide();
    if (m_progress)
        m_progress->hide();
    m_list->show();
    // Undoes the click-through that showLoading and showStatus set, otherwise the rows could not
    // be clicked.
    m_popup->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    placePopup();
    m_popup->show();
    m_popup->raise();
}

void TypeAheadField::placePopup()
{
    if (!m_popup || !m_popupHost)
        return;
    int contentHeight = 0;
    // isVisibleTo asks whether the part would show if the popup did, so this also works while the
    // popup is still hidden.
    if (m_list->isVisibleTo(m_popup)) {
        // Rows are measured one by one, up to six; further ones are reached by scrolling. Ten rows
        // of 48 pixels give 6 * 48 = 288, a list of 290 and a popup of 298.
        const int rows = std::min<int>(m_list->count(), maxVisibleRows);
        for (int i = 0; i < rows; ++i)
            contentHeight += m_list->sizeHintForRow(i);
        m_list->setFixedHeight(contentHeight + 2);
        contentHeight += 2;
    } else if (m_progress && m_progress->isVisibleTo(m_popup)) {
        contentHeight = m_progress->sizeHint().height() + 16;
    } else {
        // The 2 taken off are the layout's side margins. heightForWidth is negative for a label
        // whose height does not depend on its width, hence the fallback.
        contentHeight = m_status->heightForWidth(width() - 2);
        if (contentHeight < 0)
            contentHeight = m_status->sizeHint().height();
    }
    // The 8 are the layout's top and bottom margins of 4 each.
    const int popupHeight = contentHeight + 8;
    const QPoint below = mapTo(m_popupHost, QPoint(0, height() + popupGap));
    int y = below.y();
    const int hostHeight = m_popupHost->height();
    const int above = mapTo(m_popupHost, QPoint(0, 0)).y() - popupGap - popupHeight;
    // In a window 600 high, a field 40 high at y 560 puts a popup of 298 at 604, past the edge, so
    // it moves up to 560 - 4 - 298 = 258. If it does not fit above either, it stays below.
    if (y + popupHeight > hostHeight && above >= 0)
        y = above;
    m_popup->setGeometry(below.x(), y, width(), popupHeight);
}

void TypeAheadField::hidePopup()
{
    // Without this a lookup still running would open the popup again after Escape, a choice or the
    // loss of focus.
    ++m_requestCount;
    m_statusText.clear();
    m_suggestions.clear();
    if (m_popup) {
        m_list->clear();
        m_popup->hide();
    }
}

bool TypeAheadField::isPopupVisible() const
{
    return m_popup && m_popup->isVisible();
}

int TypeAheadField::currentRow() const
{
    return (m_list && isPopupVisible() && !m_suggestions.isEmpty()) ? m_list->currentRow() : -1;
}

void TypeAheadField::choose(int row)
{
    if (row < 0 || row >= m_suggestions.size())
        return;
    // Copied first, because hidePopup() empties m_suggestions.
    const Suggestion chosen = m_suggestions.at(row);
    hidePopup();
    if (m_afterChoice == AfterChoice::Cleared)
        clear();
    else if (m_afterChoice == AfterChoice::Title)
        setText(chosen.title);
    // Emitted last, so that a handler finds the popup closed and the text already replaced.
    Q_EMIT suggestionChosen(chosen);
}

void TypeAheadField::keyPressEvent(QKeyEvent *event)
{
    if (isPopupVisible()) {
        // Read before the switch, since Escape calls hidePopup(), which clears m_suggestions, and
        // still needs to know what was showing.
        const bool listing = !m_suggestions.isEmpty();
        switch (event->key()) {
        case Qt::Key_Down:
            if (listing) {
                // With nothing highlighted the row is -1, so the first Down goes to row 0. Down
                // stops at the last row and Up at the first; neither wraps around.
                m_list->setCurrentRow(std::min(m_list->currentRow() + 1, m_list->count() - 1));
                event->accept();
                return;
            }
            break;
        case Qt::Key_Up:
            if (listing) {
                m_list->setCurrentRow(std::max(m_list->currentRow() - 1, 0));
                event->accept();
                return;
            }
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // With a list showing, Enter is the list's: it never reaches the dialog's default.
            if (listing) {
                if (m_list->currentRow() >= 0)
                    choose(m_list->currentRow());
                event->accept();
                return;
            }
            break;
        case Qt::Key_Escape:
            hidePopup();
            // A list is closed first; a hint or a status is no list, the dialog closes at once.
            if (!listing) {
                // An ignored key event passes on to the parent widget, which lets the dialog see
                // this Escape.
                event->ignore();
                return;
            }
            event->accept();
            return;
        default:
            break;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void TypeAheadField::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    if (m_function && !m_promptText.isEmpty() && text().trimmed().isEmpty()
        && event->reason() != Qt::PopupFocusReason) {
        // Keeps a lookup started earlier from replacing the prompt.
        ++m_requestCount;
        showStatus(m_promptText);
    }
}

void TypeAheadField::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // Opening a context menu or switching to another window leaves the popup and a running lookup
    // as they are.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        hidePopup();
}

void TypeAheadField::showEvent(QShowEvent *event)
{
    QLineEdit::showEvent(event);
    // Done on showing rather than in the constructor, when the owner has had time to set a
    // placeholder; a name given explicitly is kept.
    if (accessibleName().isEmpty())
        setAccessibleName(placeholderText());
}

bool TypeAheadField::eventFilter(QObject *watched, QEvent *event)
{
    // The popup is in no layout of the window, so it has to be moved by hand when the window's
    // size or layout changes. The event is only observed and still reaches the window.
    if (watched == m_popupHost && isPopupVisible()
        && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
        placePopup();
    return QLineEdit::eventFilter(watched, event);
}

} // namespace pelorin::global
