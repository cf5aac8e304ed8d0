/*
 * Sizes and paints the rows of the conversation list: day labels, the two extra rows and messages,
 * whose geometry comes from MessageBubble. Two stores keyed by row id save repeated text layout:
 * sizeHint needs just a height, kept with the width it was measured at, while paint needs the
 * whole layout for the current width. prepareHeights can fill the heights ahead in short slices.
 * Neither store compares message content or the theme font, so after such a change the stale
 * entries have to be dropped through forget or forgetAll.
 */
#include "message_bubble_delegate.h"

#include "convo/widgets/message_image_store.h"
#include "convo/widgets/message_list_model.h"
#include "global/widgets/theme.h"

#include <QElapsedTimer>
#include <QPainter>

namespace pelorin::convo {

MessageBubbleDelegate::MessageBubbleDelegate(MessageListModel *model,
                                             MessageImageStore *images,
                                             QObject *parent)
    : PaintedRowDelegate(parent)
    , m_model(model)
    , m_images(images)
{}

// Layouts carry no check of their width on lookup, so they must go when it changes. Heights may
// stay: an entry {400, 90} fails the width test at 500 and is overwritten when the row is next
// measured.
void MessageBubbleDelegate::setRowWidth(int width)
{
    if (width == m_width)
        return;
    m_width = width;
    m_layouts.clear();
}

void MessageBubbleDelegate::setReader(const QString &userId,
                                      const std::optional<QString> &userEmail,
                                      const QString &baseUrl)
{
    if (userId == m_userId && userEmail == m_userEmail && baseUrl == m_baseUrl)
        return;
    m_userId = userId;
    m_userEmail = userEmail;
    m_baseUrl = baseUrl;
    // The reader decides the side, mention colours, reaction highlight and picture addresses, and
    // none of these is part of a store's key.
    forgetAll();
}

void MessageBubbleDelegate::forget(const QStringList &ids)
{
    // Both entries go together; a height left behind would make sizeHint report the old size for a
    // bubble laid out anew.
    for (const QString &id : ids) {
        m_heights.remove(id);
        m_layouts.remove(id);
    }
}

void MessageBubbleDelegate::forgetAll()
{
    m_heights.clear();
    m_layouts.clear();
}

MessageBubble::Input MessageBubbleDelegate::inputOf(int row) const
{
    return inputOf(m_model->recordAt(row));
}

MessageBubble::Input MessageBubbleDelegate::inputOf(const ConversationRow &record) const
{
    MessageBubble::Input input;
    // Points into the record without copying, so the record must hold a message and outlive the
    // input.
    input.message = &*record.message;
    // With no user id set, a sender whose id is empty too would otherwise count as the reader.
    input.isMe = !m_userId.isEmpty() && record.message->sender().id() == m_userId;
    input.showHeader = record.showHeader;
    input.userEmail = m_userEmail;
    if (!m_userId.isEmpty())
        input.userId = m_userId;
    input.baseUrl = m_baseUrl;
    return input;
}

MessageBubble::Layout MessageBubbleDelegate::bubbleLayout(int row) const
{
    const QString id = m_model->recordAt(row).id();
    if (const MessageBubble::Layout *kept = m_layouts.object(id))
        return *kept;
    auto *made = new MessageBubble::Layout(
        MessageBubble::layout(inputOf(row), m_width, global::Theme::font()));
    m_heights.insert(id, {m_width, made->height});
    // Copied before the insert, because the cache then owns the object and may delete it to make
    // room.
    const MessageBubble::Layout copy = *made;
    m_layouts.insert(id, made);
    return copy;
}

// Returns false when time ran out with rows still unmeasured; calling again with the same rows
// resumes, since measured ones are skipped. True means nothing is left to do, also while there is
// no width.
bool MessageBubbleDelegate::prepareHeights(const QList<ConversationRow> &rows, int budgetMs) const
{
    if (m_width <= 0)
        return true;
    QElapsedTimer timer;
    timer.start();
    for (const ConversationRow &record : rows) {
        if (record.kind != ConversationRow::Kind::Message)
            continue;
        const auto kept = m_heights.constFind(record.id());
        if (kept != m_heights.constEnd() && kept->first == m_width)
            continue;
        // Checked between messages, so a single long layout can overrun the budget, and a budget
        // of 0 measures nothing.
        if (timer.elapsed() >= budgetMs)
            return false;
        const MessageBubble::Layout layout =
            MessageBubble::layout(inputOf(record), m_width, global::Theme::font());
        m_heights.insert(record.id(), {m_width, layout.height});
    }
    return true;
}

QSize MessageBubbleDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const
{
    if (!index.isValid() || index.row() >= m_model->rowCount())
        return {};
    const ConversationRow &record = m_model->recordAt(index.row());
    switch (record.kind) {
    case ConversationRow::Kind::DayLabel:
        return QSize(m_width, dayLabelHeight);
    case ConversationRow::Kind::LoadEarlier:
    case ConversationRow::Kind::LoadingMore:
        return QSize(m_width, extraRowHeight);
    case ConversationRow::Kind::Message:
        break;
    }
    const auto kept = m_heights.constFind(record.id());
    if (kept != m_heights.constEnd() && kept->first == m_width)
        return QSize(m_width, kept->second);
    // Only the height is kept for rows out of view; the layout is made again when painted.
    const MessageBubble::Layout layout =
        MessageBubble::layout(inputOf(index.row()), m_width, global::Theme::font());
    m_heights.insert(record.id(), {m_width, layout.height});
    return QSize(m_width, layout.height);
}

void MessageBubbleDelegate::paint(QPainter *painter,
                                  const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const
{
    if (!index.isValid() || index.row() >= m_model->rowCount())
        return;
    const auto &colors = global::Theme::colors();
    const ConversationRow &record = m_model->recordAt(index.row());
    const QRect rect = option.rect;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    switch (record.kind) {
    case ConversationRow::Kind::DayLabel: {
        QFont font = global::Theme::font(9);
        font.setWeight(QFont::Medium);
        const QFontMetrics metrics(font);
        // 12 pixels of padding on each side: a label 60 wide gives a pill of 84.
        const int w = metrics.horizontalAdvance(record.label) + 24;
        const QRect pill(rect.center().x() - w / 2, rect.top() + 8, w, rect.height() - 16);
        painter->setPen(Qt::NoPen);
        painter->setBrush(colors.surfaceContainerHigh);
        painter->drawRoundedRect(pill, pill.height() / 2.0, pill.height() / 2.0);
        painter->setFont(font);
        painter->setPen(colors.onSurfaceVariant);
        painter->drawText(pill, Qt::AlignCenter, record.label);
        break;
    }
    case ConversationRow::Kind::LoadEarlier: {
        QFont font = global::Theme::font(10.5, QFont::Medium);
        painter->setFont(font);
        painter->setPen(colors.primary);
        painter->drawText(rect, Qt::AlignCenter, QStringLiteral("Load earlier messages"));
        break;
    }
    case ConversationRow::Kind::LoadingMore: {
        const QRect ring(rect.center().x() - 10, rect.center().y() - 10, 20, 20);
        painter->setPen(QPen(colors.primary, 3, Qt::SolidLine, Qt::RoundCap));
        // Qt counts angles in sixteenths of a degree, negative being clockwise: three quarters of
        // a circle, from the top round to the left.
        painter->drawArc(ring, 90 * 16, -270 * 16);
        break;
    }
    case ConversationRow::Kind::Message: {
        if (m_selected.contains(record.id()))
            painter->fillRect(rect, global::Theme::withAlpha(colors.primary, 0.14));
        const MessageBubble::Layout layout = bubbleLayout(index.row());
        MessageBubble::paint(painter, layout, rect.topLeft(), m_images);
        break;
    }
    }
    if (option.state & QStyle::State_HasFocus) {
        painter->setPen(QPen(colors.primary, 1.5));
        // The day label leaves its fill brush set, which would paint the focus frame solid over
        // the row.
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(rect).adjusted(2, 1, -2, -1), 6, 6);
    }
    painter->restore();
}

} // namespace pelorin::convo
