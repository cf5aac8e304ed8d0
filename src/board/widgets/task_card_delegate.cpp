/*
 * Paints a task as a rounded card and tells the view how tall it is. paintCard draws the title
 * and, below it, wrapped chips for project, sprint and label; cardHeight and sizeHint measure the
 * same chips through heightOf. Painting and measuring share layoutItems and contentWidth and must
 * go on doing so, or chips could run past the card's edge. Two caches, one of text widths and one
 * of heights, keep layout cheap over long lists.
 */
#include "task_card_delegate.h"

#include "board/models/board_color.h"
#include "board/widgets/task_list_model.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/theme.h"

#include <QPainter>
#include <QPainterPath>

namespace pelorin::board {

namespace {

// Space outside the card's border is margin, space inside it is pad. Both the measured height and
// the painted positions are built from these values.
constexpr int margin = 4;
constexpr int pad = 12;
constexpr int titleHeight = 22;
constexpr int metaHeight = 20;
constexpr int iconSize = 14;
constexpr int maxItemWidth = 150;

// Width left for title and chips once margins, padding and 32 pixels for the delete button come
// off. A 280 pixel item at x 0 leaves 280 - 8 - 24 - 32 = 216, so the content spans x 16 to 231
// and deleteRect starts at 239.
int contentWidth(int width)
{
    return width - 2 * margin - 2 * pad - 32;
}

// One chip under the title. The colour tints the icon alone; paintCard writes the text in grey.
struct MetaItem
{
    QString icon;
    QString text;
    QColor color;
};

QList<MetaItem> metaItems(const Task &task)
{
    const QColor grey(global::Theme::Shade::grey700);
    QList<MetaItem> items;
    if (task.projectDetail())
        items.append(
            {QStringLiteral("folder"), TaskListModel::detailName(task.projectDetail()), grey});
    if (task.sprintDetail())
        items.append({QStringLiteral("run"), TaskListModel::detailName(task.sprintDetail()), grey});
    if (task.labelDetail()) {
        QColor color = boardColor(TaskListModel::detailColor(task.labelDetail()), grey);
        // Drops any transparency the label's colour carries, so the icon is painted solid.
        color.setAlpha(255);
        items.append(
            {QStringLiteral("label"), TaskListModel::detailName(task.labelDetail()), color});
    }
    return items;
}

QFont metaFont()
{
    return global::Theme::font(9);
}

// The advance of a chip's text in the meta font. A board repeats a few project, sprint and
// label names over thousands of cards, so each is shaped once rather than on every layout pass.
int textAdvance(const QString &text)
{
    static QHash<QString, int> advances;
    static QString fontKey;
    const QFont font = metaFont();
    const QString key = font.key();
    // The widths hold for one font, so a changed font empties the table; so does passing 4096
    // entries, which bounds its memory.
    if (key != fontKey || advances.size() > 4096) {
        advances.clear();
        fontKey = key;
    }
    const auto found = advances.constFind(text);
    if (found != advances.constEnd())
        return *found;
    const int advance = QFontMetrics(font).horizontalAdvance(text);
    advances.insert(text, advance);
    return advance;
}

// The 7 pixels are the 4 between icon and text plus 3 of slack. An advance of 50 gives 14 + 7 + 50
// = 71; a longer name stops at 150 and is elided.
int itemWidth(const QString &text)
{
    // A little slack: eliding a text to its own advance may cut it by rounding.
    return std::min(maxItemWidth, iconSize + 7 + textAdvance(text));
}

// Lays the chips of texts into lines of width; returns the rects relative to (0, 0).
QList<QRect> layoutItems(const QStringList &texts, int width)
{
    QList<QRect> rects;
    int x = 0;
    int y = 0;
    for (const QString &text : texts) {
        const int w = std::min(itemWidth(text), width);
        // With a width of 216 and chips of 100, 90 and 80, the second starts at 110; the third
        // would end at 290, so it starts a new line at y 20.
        if (x > 0 && x + w > width) {
            x = 0;
            y += metaHeight;
        }
        rects.append(QRect(x, y, w, metaHeight));
        x += w + 10;
    }
    return rects;
}

// The texts of the chips a card shows, in order: all its height depends on.
QStringList metaTexts(const Task &task)
{
    // Must test the same details in the same order as metaItems, or the measured lines differ from
    // the painted ones.
    QStringList texts;
    if (task.projectDetail())
        texts.append(TaskListModel::detailName(task.projectDetail()));
    if (task.sprintDetail())
        texts.append(TaskListModel::detailName(task.sprintDetail()));
    if (task.labelDetail())
        texts.append(TaskListModel::detailName(task.labelDetail()));
    return texts;
}

int heightOf(const QStringList &texts, int width)
{
    const QList<QRect> rects = layoutItems(texts, contentWidth(width));
    const int meta = rects.isEmpty() ? 0 : rects.last().bottom() + 1;
    return 2 * margin + 2 * pad + titleHeight + (meta > 0 ? 4 + meta : 0);
}

} // namespace

QRect TaskCardDelegate::deleteRect(const QRect &rect)
{
    const QRect card = rect.adjusted(margin, margin, -margin, -margin);
    return {card.right() - pad - 24, card.center().y() - 12, 28, 28};
}

int TaskCardDelegate::cardHeight(const Task &task, int width)
{
    return heightOf(metaTexts(task), width);
}

void TaskCardDelegate::paintCard(QPainter *painter,
                                 const QRect &rect,
                                 const Task &task,
                                 bool withActions,
                                 bool isHovered,
                                 bool hasFocus)
{
    const auto &colors = global::Theme::colors();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect).adjusted(margin, margin, -margin, -margin);
    painter->setPen(QPen(hasFocus ? colors.primary : colors.outlineVariant, hasFocus ? 2 : 1));
    painter->setBrush(isHovered ? colors.surfaceContainerLow : colors.surface);
    painter->drawRoundedRect(card, 10, 10);

    const int left = int(card.left()) + pad;
    const int width = contentWidth(rect.width());
    const QRect titleRect(left, int(card.top()) + pad, width, titleHeight);
    drawElidedText(painter,
                   titleRect,
                   task.title(),
                   global::Theme::font(10.5, QFont::DemiBold),
                   colors.onSurface);

    const QList<MetaItem> items = metaItems(task);
    QStringList texts;
    for (const MetaItem &item : items)
        texts.append(item.text);
    const QList<QRect> rects = layoutItems(texts, width);
    for (int i = 0; i < items.size(); ++i) {
        // The title's bottom is its last pixel row, so + 5 leaves the 4 pixel gap that heightOf
        // counts.
        const QRect r = rects.at(i).translated(left, titleRect.bottom() + 5);
        const QColor iconColor = items.at(i).color;
        painter->drawPixmap(r.left(),
                            r.center().y() - iconSize / 2,
                            global::IconFont::pixmap(items.at(i).icon, iconColor, iconSize));
        drawElidedText(painter,
                       r.adjusted(iconSize + 4, 0, 0, 0),
                       items.at(i).text,
                       metaFont(),
                       QColor(global::Theme::Shade::grey700));
    }
    if (withActions) {
        painter->drawPixmap(deleteRect(rect).adjusted(5, 5, -5, -5),
                            global::IconFont::pixmap(QStringLiteral("delete"),
                                                     QColor(global::Theme::Shade::red600),
                                                     18));
    }
    painter->restore();
}

QString TaskCardDelegate::shownText(const Task &task) const
{
    QStringList texts{task.title()};
    for (const MetaItem &item : metaItems(task))
        texts.append(item.text);
    return texts.join(QStringLiteral(", "));
}

void TaskCardDelegate::paintTask(QPainter *painter,
                                 const QStyleOptionViewItem &option,
                                 const QModelIndex &,
                                 const Task &task) const
{
    // An empty m_draggedId matches no task, not even one with an empty id. The dragged card is
    // painted at half opacity and without its delete button.
    const bool isDragged = !m_draggedId.isEmpty() && task.id() == m_draggedId;
    if (isDragged)
        painter->setOpacity(0.5);
    paintCard(painter,
              option.rect,
              task,
              !isDragged,
              option.state & QStyle::State_MouseOver,
              option.state & QStyle::State_HasFocus);
}

QSize TaskCardDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const Task *task = TaskListModel::taskOf(index);
    Q_UNUSED(option);
    if (!task)
        return {m_cardWidth, 60};
    // Cards of the same chips at the same width have one height: measured once, then looked up.
    QStringList texts = metaTexts(*task);
    texts.append(QString::number(m_cardWidth));
    // The separator keeps names apart: joined without one, "ab" and "c" would give the same key as
    // "a" and "bc". With the width in the key, heights measured for another width don't get mixed
    // up.
    const QString key = texts.join(QChar(0x1f));
    auto found = m_heights.constFind(key);
    if (found == m_heights.constEnd()) {
        if (m_heights.size() > 4096)
            m_heights.clear();
        // The width was added for the key alone; left in, it would be laid out as one more chip.
        texts.removeLast();
        found = m_heights.insert(key, heightOf(texts, m_cardWidth));
    }
    return {m_cardWidth, *found};
}

} // namespace pelorin::board
