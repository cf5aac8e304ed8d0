/*
 * Paints a document as a grid card, a table row or a details card and turns clicks on it into
 * signals. paint looks up the record behind the index and hands it to the painting method for the
 * current view mode. buttons works out the button rectangles afresh for painting, clicks and tool
 * tips, from the same item rectangle, so what is hit agrees with what is drawn. View mode, cell
 * size and entrance scale are plain state: their setters neither repaint nor lay out the view,
 * which is left to the caller.
 */
#include "doc/widgets/document_delegate.h"

#include "doc/widgets/document_list_model.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/theme.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

namespace pelorin::doc {

namespace {

constexpr int kBandHeight = 120;
constexpr int kIconButton = 32;
constexpr int kTableButton = 36;

const global::Theme::Colors &colors()
{
    return global::Theme::colors();
}

// The month name is English whatever the system's locale, and dd keeps the leading zero, so the
// fifth of March starts "Mar 05".
QString dateText(const QDateTime &date)
{
    return QLocale(QLocale::English).toString(date, QStringLiteral("MMM dd, yyyy"));
}

// The default takes in more, which gets the dots, and also open, which stands for the card itself
// and is never among the buttons.
QString iconOf(DocumentDelegate::Action action)
{
    switch (action) {
    case DocumentDelegate::Action::upload:
        return QStringLiteral("cloud-upload");
    case DocumentDelegate::Action::copyLink:
        return QStringLiteral("link-variant");
    case DocumentDelegate::Action::share:
        return QStringLiteral("share-variant");
    default:
        return QStringLiteral("dots-vertical");
    }
}

void drawIcon(
    QPainter *painter, const QRect &rect, const QString &name, const QColor &color, int size)
{
    // The pixmap is made for the device's pixel ratio to stay sharp on scaled screens, while the
    // target below is in logical pixels.
    const QPixmap pixmap =
        global::IconFont::pixmap(name, color, size, painter->device()->devicePixelRatioF());
    // QRect::center rounds down for even sizes, hence the + 1: in a 32 pixel button starting at 0
    // the centre is 15, so a 20 pixel icon starts at 15 - 10 + 1 = 6 and leaves 6 pixels on both
    // sides.
    const QRect target(
        rect.center().x() - size / 2 + 1, rect.center().y() - size / 2 + 1, size, size);
    painter->drawPixmap(target, pixmap);
}

// text on at most two lines in rect, the second elided when it does not fit.
void drawTwoLines(QPainter *painter, const QRect &rect, const QString &text, const QFont &font)
{
    const QFontMetrics metrics(font);
    QTextLayout layout(text, font);
    layout.beginLayout();
    QStringList lines;
    for (int i = 0; i < 2; ++i) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The width decides where the text breaks, so it must be set before the line's length is
        // read and before the next line is made.
        line.setLineWidth(rect.width());
        // The second line takes all the text that is left, not just what fits, so that elidedText
        // sees the overflow and ends it with an ellipsis.
        if (i == 1)
            lines.append(
                metrics.elidedText(text.mid(line.textStart()), Qt::ElideRight, rect.width()));
        else
            lines.append(text.mid(line.textStart(), line.textLength()));
    }
    layout.endLayout();
    painter->setFont(font);
    int y = rect.top();
    // Only the top, left and width of rect count here; its height sets no limit. Trimming drops
    // the space left at the line break.
    for (const QString &line : lines) {
        painter->drawText(QRect(rect.left(), y, rect.width(), metrics.height()),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          line.trimmed());
        y += metrics.height();
    }
}

} // namespace

DocumentDelegate::DocumentDelegate(QObject *parent)
    : PaintedRowDelegate(parent)
{}

// The part of an item's rectangle that its card fills. A grid card gives up half the gap on each
// side, so neighbours stand 24 apart: a 300 by 353 cell holds a 276 by 329 card. Details cards
// give up 6 above and below, which makes 12 between two, and a table row keeps it all.
QRect DocumentDelegate::cardRect(const QRect &rect) const
{
    switch (m_mode) {
    case ViewMode::grid:
        return rect.adjusted(gridGap / 2, gridGap / 2, -gridGap / 2, -gridGap / 2);
    case ViewMode::details:
        return rect.adjusted(0, 6, 0, -6);
    case ViewMode::table:
        break;
    }
    return rect;
}

// Depends on the view mode as well as on rect, so callers must pass the whole item rectangle, not
// the card's. A button's name serves as its tool tip and, for the text buttons of the details
// view, as its label.
QList<DocumentDelegate::Button> DocumentDelegate::buttons(const CloudDocument &document,
                                                          const QRect &rect) const
{
    QList<Button> list;
    const QRect card = cardRect(rect);
    if (m_mode == ViewMode::grid) {
        QList<std::pair<Action, QString>> wanted;
        // Upload is offered for local documents in the grid only. It comes first and the row is
        // aligned to the right, so the other three keep their places with or without it.
        if (!document.isCloud)
            wanted.append({Action::upload, QStringLiteral("Upload to cloud")});
        wanted.append({Action::copyLink, QStringLiteral("Copy Link")});
        wanted.append({Action::share, QStringLiteral("Share")});
        wanted.append({Action::more, QStringLiteral("More actions")});
        // For a cell of 300 by 353 at 0, 0 the card's right() is 287, so four buttons start at 287
        // - 6 - 128 = 153 and three at 185.
        int x = card.right() - 6 - int(wanted.size()) * kIconButton;
        for (const auto &[action, name] : wanted) {
            list.append({action, name, QRect(x, card.top() + 6, kIconButton, kIconButton)});
            x += kIconButton;
        }
    } else if (m_mode == ViewMode::table) {
        // The 3 must match the number of entries in the list below, or the row no longer ends at
        // the card's right margin.
        int x = card.right() - 8 - 3 * kTableButton;
        const int y = card.center().y() - kTableButton / 2;
        for (const auto &[action, name] : {std::pair{Action::copyLink, QStringLiteral("Copy Link")},
                                           std::pair{Action::share, QStringLiteral("Share")},
                                           std::pair{Action::more, QStringLiteral("More")}}) {
            list.append({action, name, QRect(x, y, kTableButton, kTableButton)});
            x += kTableButton;
        }
    } else {
        // The same font as in paintButtons, so the measured widths fit the labels drawn there; the
        // extra 24 leaves 12 on each side of a label.
        const QFontMetrics metrics(global::Theme::font(10.5, QFont::DemiBold));
        const int copyWidth = metrics.horizontalAdvance(QStringLiteral("Copy Link")) + 24;
        const int shareWidth = metrics.horizontalAdvance(QStringLiteral("Share")) + 24;
        // In a 148 high item at 0 the card's bottom() is 141, so the buttons start at 141 - 12 -
        // 36 = 93.
        const int y = card.bottom() - 12 - kTableButton;
        int x = card.right() - 12 - kTableButton - shareWidth - copyWidth;
        list.append(
            {Action::copyLink, QStringLiteral("Copy Link"), QRect(x, y, copyWidth, kTableButton)});
        x += copyWidth;
        list.append(
            {Action::share, QStringLiteral("Share"), QRect(x, y, shareWidth, kTableButton)});
        x += shareWidth;
        list.append(
            {Action::more, QStringLiteral("More"), QRect(x, y, kTableButton, kTableButton)});
    }
    return list;
}

// Only the grid has a fixed cell. The other modes take the width the view offers in option and fix
// just the height.
QSize DocumentDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    switch (m_mode) {
    case ViewMode::grid:
        return m_gridCell;
    case ViewMode::table:
        return {option.rect.width(), tableRowHeight};
    case ViewMode::details:
        break;
    }
    return {option.rect.width(), detailsHeight};
}

void DocumentDelegate::paint(QPainter *painter,
                             const QStyleOptionViewItem &option,
                             const QModelIndex &index) const
{
    const CloudDocument *found = global::recordOf<DocumentListModel>(index);
    // Leaving before save keeps save and restore paired.
    if (!found)
        return;
    const CloudDocument &document = *found;
    // The painter goes on to other items, so the scale, pen and font set for this one must not
    // outlive it.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    switch (m_mode) {
    case ViewMode::grid:
        paintGridCard(painter, option, document);
        break;
    case ViewMode::table:
        paintTableRow(painter, option, document);
        break;
    case ViewMode::details:
        paintDetailsCard(painter, option, document);
        break;
    }
    painter->restore();
}

void DocumentDelegate::paintButtons(QPainter *painter, const QList<Button> &list) const
{
    for (const Button &button : list) {
        // In the details view only the last button is an icon; the others are drawn as their
        // names.
        if (m_mode == ViewMode::details && button.action != Action::more) {
            painter->setFont(global::Theme::font(10.5, QFont::DemiBold));
            painter->setPen(colors().primary);
            painter->drawText(button.rect, Qt::AlignCenter, button.name);
            continue;
        }
        drawIcon(painter, button.rect, iconOf(button.action), colors().onSurfaceVariant, 20);
    }
}

void DocumentDelegate::paintGridCard(QPainter *painter,
                                     const QStyleOptionViewItem &option,
                                     const CloudDocument &document) const
{
    const QRect card = cardRect(option.rect);
    // Moving the centre to the origin before scaling, and back after, makes the card grow from its
    // middle. Negative scales are held at 0, as they would mirror the card. Only the painter is
    // scaled; the rectangles stay as they are.
    if (m_scale != 1.0) {
        const QPointF centre = QRectF(card).center();
        painter->translate(centre);
        painter->scale(std::max(m_scale, 0.0), std::max(m_scale, 0.0));
        painter->translate(-centre);
    }
    QPainterPath outline;
    // Half a pixel inwards puts the one pixel border on pixel centres, so antialiasing does not
    // smear its straight edges over two pixels.
    outline.addRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    painter->fillPath(outline, colors().surfaceContainerLowest);
    painter->setPen(
        QPen((option.state & QStyle::State_HasFocus) ? colors().primary : colors().outlineVariant,
             (option.state & QStyle::State_HasFocus) ? 2 : 1));
    painter->drawPath(outline);
    // The clip gives the square band the card's rounded top corners; this inner save and restore
    // lifts it again for the icon, buttons and text while keeping the entrance scale.
    painter->save();
    painter->setClipPath(outline);
    const QRect band(card.left(), card.top(), card.width(), kBandHeight);
    painter->fillRect(band, colors().primaryContainer);
    painter->restore();
    drawIcon(
        painter, band, CloudDocument::iconName(document.type), colors().onPrimaryContainer, 48);
    // The buttons lie on the band, so they must be painted after it.
    paintButtons(painter, buttons(document, option.rect));

    const QRect text = card.adjusted(14, kBandHeight + 12, -14, -12);
    painter->setPen(colors().onSurface);
    drawTwoLines(painter, text, document.name, global::Theme::font(11, QFont::DemiBold));
    const QFont small = global::Theme::font(9.5);
    const int footerHeight = QFontMetrics(small).height() + 4;
    // The footer is measured up from the bottom of the text area, so the date stays in place
    // whether the name takes one line or two.
    const QRect footer(text.left(), text.bottom() - footerHeight, text.width(), footerHeight);
    drawIcon(painter,
             QRect(footer.left(), footer.top(), 18, footer.height()),
             document.isCloud ? QStringLiteral("cloud") : QStringLiteral("laptop"),
             colors().onSurfaceVariant,
             16);
    drawElidedText(painter,
                   footer.adjusted(24, 0, 0, 0),
                   dateText(document.lastModified),
                   small,
                   colors().onSurfaceVariant);
}

void DocumentDelegate::paintTableRow(QPainter *painter,
                                     const QStyleOptionViewItem &option,
                                     const CloudDocument &document) const
{
    paintRowBackground(painter, option);
    const QRect row = option.rect;
    painter->setPen(colors().outlineVariant);
    painter->drawLine(row.left(), row.bottom(), row.right(), row.bottom());
    // The buttons are placed first because the text columns end 8 pixels before the leftmost one.
    // Table mode always yields three buttons, so first() has an element.
    const QList<Button> list = buttons(document, row);
    const int textRight = list.first().rect.left() - 8;
    const int width = std::max(textRight - row.left() - 16, 0);
    // The columns share the width as 3 + 2 + 2 + 2 = 9 parts. A row 900 wide at 0 has its first
    // button at 783, so the text ends at 775, width is 759 and share 84: the name's cell is 252 -
    // 8 = 244 wide, the others 160.
    const int share = width / 9;
    const QFont font = global::Theme::font(10.5);
    int x = row.left() + 16;
    const std::pair<QString, int> cells[] = {{document.name, 3},
                                             {document.size, 2},
                                             {dateText(document.lastModified), 2},
                                             {document.folder, 2}};
    for (const auto &[text, shares] : cells) {
        const QRect cell(x, row.top(), share * shares - 8, row.height());
        drawElidedText(painter, cell, text, font, colors().onSurface);
        x += share * shares;
    }
    paintButtons(painter, list);
}

void DocumentDelegate::paintDetailsCard(QPainter *painter,
                                        const QStyleOptionViewItem &option,
                                        const CloudDocument &document) const
{
    const QRect card = cardRect(option.rect);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    painter->fillPath(outline, colors().surfaceContainerLowest);
    painter->setPen(
        QPen((option.state & QStyle::State_HasFocus) ? colors().primary : colors().outlineVariant,
             (option.state & QStyle::State_HasFocus) ? 2 : 1));
    painter->drawPath(outline);
    const QRect inner = card.adjusted(16, 12, -16, -12);
    const QFont title = global::Theme::font(11.5, QFont::DemiBold);
    const QFont body = global::Theme::font(10);
    const int titleHeight = QFontMetrics(title).height();
    const int lineHeight = QFontMetrics(body).height() + 2;
    drawElidedText(painter,
                   QRect(inner.left(), inner.top(), inner.width(), titleHeight),
                   document.name,
                   title,
                   colors().onSurface);
    // The three lines follow the title at the height of the body font, so they move with the
    // font's size, while the buttons hang from the card's bottom.
    int y = inner.top() + titleHeight + 4;
    for (const QString &line :
         {QStringLiteral("Size: ") + document.size,
          QStringLiteral("Folder: ") + document.folder,
          QStringLiteral("Last Edited: ") + dateText(document.lastModified)}) {
        drawElidedText(painter,
                       QRect(inner.left(), y, inner.width(), lineHeight),
                       line,
                       body,
                       colors().onSurfaceVariant);
        y += lineHeight;
    }
    paintButtons(painter, buttons(document, option.rect));
}

bool DocumentDelegate::editorEvent(QEvent *event,
                                   QAbstractItemModel *model,
                                   const QStyleOptionViewItem &option,
                                   const QModelIndex &index)
{
    const std::optional<QPoint> at = leftReleaseAt(event);
    const CloudDocument *document = global::recordOf<DocumentListModel>(index);
    // Anything but a left release on an item with a record keeps the base class's handling.
    if (!at || !document)
        return PaintedRowDelegate::editorEvent(event, model, option, index);
    // Buttons are tested before the card: in the grid they lie on it, and the card would otherwise
    // take their clicks as open.
    for (const Button &button : buttons(*document, option.rect)) {
        if (button.rect.contains(*at)) {
            Q_EMIT actionTriggered(index.row(), button.action);
            return true;
        }
    }
    // The gap around a card belongs to the cell but not to the card, so a click there falls
    // through to the base class, as does one beside the buttons in the other modes.
    if (m_mode == ViewMode::grid && cardRect(option.rect).contains(*at)) {
        Q_EMIT actionTriggered(index.row(), Action::open);
        return true;
    }
    return PaintedRowDelegate::editorEvent(event, model, option, index);
}

bool DocumentDelegate::helpEvent(QHelpEvent *event,
                                 QAbstractItemView *view,
                                 const QStyleOptionViewItem &option,
                                 const QModelIndex &index)
{
    const CloudDocument *document = global::recordOf<DocumentListModel>(index);
    // The lambda maps a point to the name of the button under it, and an empty string says there
    // is none, which is also the answer for an index without a record.
    return showButtonTip(event, view, option, index, [&](QPoint point) {
        if (!document)
            return QString();
        for (const Button &button : buttons(*document, option.rect)) {
            if (button.rect.contains(point))
                return button.name;
        }
        return QString();
    });
}

} // namespace pelorin::doc
