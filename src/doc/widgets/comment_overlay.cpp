/*
 * Shows the comments in a panel that lets the mouse through and takes its height from its content.
 * The model's insert, remove and reset signals lead to fitTo, which switches between the "No
 * comments" label and the list and adds up the delegate's row heights. fitHeight then trims the
 * list to the allowed maximum and fixes the panel's height. The delegate's sizeHint and paint have
 * to measure alike, since the panel's height rests on the first and the drawing on the second.
 */
#include "doc/widgets/comment_overlay.h"

#include "doc/widgets/comment_list_model.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/theme.h"

#include <QGraphicsDropShadowEffect>
#include <QListView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace pelorin::doc {

namespace {

constexpr int kEntrySpacing = 8;
// The 24 is the layout's left and right margins, 12 each; change them together or the text wraps
// at another width than the one measured.
constexpr int kInnerWidth = CommentOverlay::kWidth - 24;

// Paints a comment: its text, wrapped, and under it the author and time in grey.
class CommentDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static QFont metaFont(const QFont &base)
    {
        QFont font = base;
        font.setPointSizeF(base.pointSizeF() * 0.85);
        return font;
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The height of 10000 only gives the wrapped text room; the measured rectangle is what
        // counts.
        const QRect text = QFontMetrics(option.font)
                               .boundingRect(QRect(0, 0, kInnerWidth, 10000),
                                             Qt::TextWordWrap,
                                             index.data().toString());
        const int meta = QFontMetrics(metaFont(option.font)).height();
        // An empty comment still takes one line. A text 34 high with a meta line of 14 gives 34 +
        // 14 + 8 = 56, and the 8 ends up as the gap below the entry.
        return {kInnerWidth,
                std::max(text.height(), QFontMetrics(option.font).height()) + meta + kEntrySpacing};
    }

    void paint(QPainter *painter,
               const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        painter->save();
        painter->setPen(QColor(global::Theme::Shade::grey900));
        painter->setFont(option.font);
        QRect textRect = option.rect;
        // Measured after setFont, because the painter wraps with its current font. The height
        // found here places the author line, with the same one-line minimum as in sizeHint.
        const QRect used = painter->boundingRect(
            textRect, Qt::TextWordWrap | Qt::AlignTop, index.data().toString());
        painter->drawText(textRect, Qt::TextWordWrap | Qt::AlignTop, index.data().toString());
        const int top = option.rect.top() + std::max(used.height(), option.fontMetrics.height());
        painter->setFont(metaFont(option.font));
        painter->setPen(QColor(global::Theme::Shade::grey700));
        painter->drawText(QRect(option.rect.left(), top, option.rect.width(), option.rect.height()),
                          Qt::AlignTop | Qt::AlignLeft,
                          index.data(CommentListModel::MetaRole).toString());
        painter->restore();
    }
};

} // namespace

CommentOverlay::CommentOverlay(CommentListModel *comments, QWidget *parent)
    : QFrame(parent)
    , m_comments(comments)
{
    // The style sheet selects by this name, so renaming one without the other loses the background
    // and the colours.
    setObjectName(QStringLiteral("commentOverlay"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setFixedWidth(kWidth);
    setStyleSheet(QStringLiteral("#commentOverlay { background: #FFF9C4; border-radius: 8px; }"
                                 "#commentOverlay QListView { background: transparent;"
                                 " border: none; }"
                                 "#commentOverlay QLabel { color: #212121; }"));
    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(12);
    shadow->setOffset(0, 2);
    shadow->setColor(QColor(0, 0, 0, 70));
    setGraphicsEffect(shadow);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(6);
    auto *heading = global::makeLabel(QStringLiteral("Comments"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);
    m_empty = global::makeLabel(QStringLiteral("No comments"), this);
    layout->addWidget(m_empty);
    // The list is made with the first comment; until then the panel says there are none.
    setAccessibleName(QStringLiteral("Comments"));

    // These two signals share a signature and fit one loop; modelReset differs and is connected
    // apart. All reuse the last maximum given to fitTo.
    for (const auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(comments, signal, this, [this]() { fitTo(m_maximumHeight); });
    connect(comments, &QAbstractItemModel::modelReset, this, [this]() { fitTo(m_maximumHeight); });
    fitTo(m_maximumHeight);
}

// Called from fitTo while m_list is null. The delegate is given the list as parent because
// setItemDelegate does not take ownership.
void CommentOverlay::makeList()
{
    m_list = new QListView(this);
    m_list->setModel(m_comments);
    m_list->setItemDelegate(new CommentDelegate(m_list));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The panel takes no mouse input, so a scroll bar could not be used; entries beyond the
    // trimmed height are cut off.
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setAccessibleName(QStringLiteral("Comments"));
    layout()->addWidget(m_list);
}

void CommentOverlay::fitTo(int maximumHeight)
{
    m_maximumHeight = maximumHeight;
    const bool empty = m_comments->rowCount() == 0;
    m_empty->setVisible(empty);
    if (!m_list) {
        if (empty) {
            // With no list yet, the height comes from the label alone.
            fitHeight(0, maximumHeight);
            return;
        }
        makeList();
    }
    m_list->setVisible(!empty);
    int listHeight = 0;
    if (!empty) {
        // The option needs only the list's font, as sizeHint wraps at kInnerWidth and ignores the
        // option's rectangle.
        QStyleOptionViewItem option;
        option.initFrom(m_list);
        for (int row = 0; row < m_comments->rowCount(); ++row)
            listHeight += m_list->itemDelegate()->sizeHint(option, m_comments->index(row)).height();
    }
    // Set to the full height first, since fitHeight only ever shrinks the list; this lets it grow
    // again when the maximum rises.
    m_list->setFixedHeight(listHeight);
    fitHeight(listHeight, maximumHeight);
}

void CommentOverlay::fitHeight(int listHeight, int maximumHeight)
{
    const bool empty = m_comments->rowCount() == 0;
    const QMargins margins = layout()->contentsMargins();
    const int heading = fontMetrics().height() + layout()->spacing();
    const int body = empty ? m_empty->sizeHint().height() : listHeight;
    const int wanted = margins.top() + heading + body + margins.bottom();
    // The list alone gives up the excess: with a list of 300, a wanted height of 342 and a maximum
    // of 200, it shrinks by 142 to 158.
    if (wanted > maximumHeight && m_list)
        m_list->setFixedHeight(std::max(0, listHeight - (wanted - maximumHeight)));
    // A maximum below 60 counts as 60 here, so with a maximum of 40 the panel can still be 60
    // high.
    setFixedHeight(std::min(wanted, std::max(maximumHeight, 60)));
}

} // namespace pelorin::doc
