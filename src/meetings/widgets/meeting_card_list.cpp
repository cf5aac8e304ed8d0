/*
 * Shows meetings as cards, either one below the other in a list that scrolls by itself or, when
 * wrapped, side by side in a list made as tall as its rows. showState spreads a loading, failed or
 * loaded value over a progress bar, a message and the cards. Clicks from the delegate and keys
 * both go through emitFor, which turns a row into its meeting and emits the request.
 */
#include "meeting_card_list.h"

#include "global/utils/app_exception.h"
#include "meetings/widgets/meeting_card_delegate.h"

#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QScrollBar>

namespace pelorin::meetings {

MeetingCardList::MeetingCardList(MeetingListModel::Style style, bool wrapped, QWidget *parent)
    : QListView(parent)
    , m_wrapped(wrapped)
{
    setObjectName(QStringLiteral("meetingCards"));
    setAccessibleName(QStringLiteral("Meetings"));
    m_model = new MeetingListModel(style, this);
    m_delegate = new MeetingCardDelegate(this);
    setModel(m_model);
    setItemDelegate(m_delegate);
    setFrameShape(QFrame::NoFrame);
    setSpacing(gap / 2);
    // Holds because the delegate's size hint does not depend on the index; cards of differing
    // heights would be laid out wrongly.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setMouseTracking(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    if (m_wrapped) {
        setFlow(QListView::LeftToRight);
        setWrapping(true);
        setResizeMode(QListView::Adjust);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Insertion, removal and reset can each change the number of rows, and with it the fixed
        // height.
        connect(m_model, &QAbstractItemModel::rowsInserted, this, &MeetingCardList::fitHeight);
        connect(m_model, &QAbstractItemModel::rowsRemoved, this, &MeetingCardList::fitHeight);
        connect(m_model, &QAbstractItemModel::modelReset, this, &MeetingCardList::fitHeight);
    }
    connect(m_delegate, &MeetingCardDelegate::joinClicked, this, [this](int row) {
        emitFor(row, &MeetingCardList::joinRequested);
    });
    connect(m_delegate, &MeetingCardDelegate::editClicked, this, [this](int row) {
        emitFor(row, &MeetingCardList::editRequested);
    });
    connect(m_delegate, &MeetingCardDelegate::copyClicked, this, [this](int row) {
        emitFor(row, &MeetingCardList::copyRequested);
    });
    fitHeight();
}

void MeetingCardList::setCardLayout(int cardWidth, int perRow)
{
    // Resizing can call this again and again, so unchanged values schedule no new layout.
    if (cardWidth == m_delegate->cardWidth() && perRow == m_perRow)
        return;
    m_delegate->setCardWidth(std::max(1, cardWidth));
    // fitHeight divides by this, so it must be at least 1.
    m_perRow = std::max(1, perRow);
    // The view keeps the positions it has worked out, and does not notice the delegate's new width
    // by itself.
    scheduleDelayedItemsLayout();
    fitHeight();
}

QList<Meeting> MeetingCardList::showState(
    QProgressBar *progress,
    QLabel *message,
    const platform::AsyncValue<QList<Meeting>> &value,
    const std::function<QList<Meeting>(const QList<Meeting> &, QString &)> &pick)
{
    // A reload that still holds a value or an error does not count as a first load: the cards or
    // the error text stay, and no progress bar appears.
    const bool firstLoad = value.isLoading() && !value.hasValue() && !value.hasError();
    progress->setVisible(firstLoad);
    QList<Meeting> shown;
    QString text;
    // An error wins over a value that is still held: shown stays empty, so the old cards are
    // cleared and the error text takes their place.
    if (value.hasError())
        text = QStringLiteral("Error loading: ") + global::shownFailureText(value.errorMessage());
    else if (value.hasValue())
        shown = pick(value.value(), text);
    // pick may set a text to explain an empty result; if there are cards to show, that text is
    // dropped.
    message->setText(shown.isEmpty() ? text : QString());
    message->setVisible(!firstLoad && !message->text().isEmpty());
    // Handed over, so new cards are moved in rather than copied.
    m_model->setRecords(std::move(shown));
    setVisible(m_model->rowCount() > 0);
    // Read back from the model, since shown has been moved from.
    return m_model->records();
}

void MeetingCardList::fitHeight()
{
    if (!m_wrapped)
        return;
    const int count = m_model->rowCount();
    // Rounds up, so that a part-filled row counts: 7 cards at 3 per row give (7 + 2) / 3 = 3 rows,
    // and no cards give 0.
    const int rows = (count + m_perRow - 1) / m_perRow;
    // Every card has half the gap around it, so rows stand a full gap apart.
    setFixedHeight(rows * (MeetingCardDelegate::cardHeight + gap) + (rows > 0 ? 2 : 0));
}

void MeetingCardList::emitFor(int row, void (MeetingCardList::*signal)(const Meeting &))
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    // Held in a local, so that a slot which changes the model does not take the meeting away from
    // the slots called after it.
    const Meeting meeting = m_model->recordAt(row);
    Q_EMIT(this->*signal)(meeting);
}

void MeetingCardList::keyPressEvent(QKeyEvent *event)
{
    const int row = currentIndex().isValid() ? currentIndex().row() : -1;
    if (row >= 0) {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            emitFor(row, &MeetingCardList::joinRequested);
            return;
        }
        // Taken before the base class sees the key, as an item view would use a typed letter to
        // search its items.
        if (event->key() == Qt::Key_E || event->key() == Qt::Key_F2) {
            emitFor(row, &MeetingCardList::editRequested);
            return;
        }
        if (event->matches(QKeySequence::Copy)) {
            emitFor(row, &MeetingCardList::copyRequested);
            return;
        }
    }
    QListView::keyPressEvent(event);
}

void MeetingCardList::resizeEvent(QResizeEvent *event)
{
    // A wrapped list keeps the layout set through setCardLayout. Otherwise the width leaves out
    // one gap, half for each side, so that the card fits the viewport.
    QListView::resizeEvent(event);
    // A list that scrolls by itself gives every card its whole width.
    if (!m_wrapped)
        setCardLayout(viewport()->width() - gap, 1);
}

} // namespace pelorin::meetings
