/*
 * Lays out a fixed-size form with a row of picture tiles over a scrolling grid that shows the
 * sheet's cells. The sheet goes into a list model, the list view arranges the model's flat
 * sequence of boxes in lines, and a delegate draws each box. The box size is worked out once in
 * the constructor and given to both view and delegate, so the two agree. The tiles have no click
 * handling, and accepting the dialog carries no data.
 */
#include "doc/screens/chart_builder_dialog.h"

#include "doc/screens/chart_preview_model.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/theme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace pelorin::doc {

namespace {

constexpr int kContentWidth = 600;
constexpr int kContentHeight = 400;
// Boxes wrap after this many whatever the sheet's column count is, so a line of the preview need
// not match a row of the sheet.
constexpr int kBoxesPerLine = 6;

// As wide as the content with the body's padding (24 and 18) and room for its scroll bar.
global::PanelDialog::Sizing chartSizing()
{
    global::PanelDialog::Sizing sizing = global::FormDialog::formSizing();
    // 600 + 24 + 18 + 12 = 654. A change of padding in the form must be followed here, or the
    // fixed-width content no longer fits.
    sizing.maxWidth = kContentWidth + 24 + 18 + 12;
    return sizing;
}

// One preview box: a thin grey border around the cell text.
class PreviewBoxDelegate : public QStyledItemDelegate
{
public:
    PreviewBoxDelegate(QSize box, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_box(box)
    {}

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return m_box;
    }

    void paint(QPainter *painter,
               const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        // The painter is shared by the view's items, so the pen set here must not leak into the
        // next one.
        painter->save();
        painter->setPen(QColor(global::Theme::Shade::grey400));
        // A one-pixel outline is drawn one pixel beyond the rectangle's width and height. Without
        // the -1 the right and bottom edges would fall into the neighbouring boxes.
        painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        painter->setPen(option.palette.color(QPalette::Text));
        // Four pixels stay free on both sides: a box 97 wide leaves 89 for the text, and longer
        // text is cut with an ellipsis at that width.
        const QRect text = option.rect.adjusted(4, 0, -4, 0);
        painter->drawText(
            text,
            Qt::AlignCenter,
            option.fontMetrics.elidedText(index.data().toString(), Qt::ElideRight, text.width()));
        painter->restore();
    }

private:
    QSize m_box;
};

QWidget *chartTile(const QString &label, const QString &icon, QWidget *parent)
{
    auto *tile = new QWidget(parent);
    tile->setAccessibleName(label);
    auto *layout = new QVBoxLayout(tile);
    layout->setSpacing(4);
    auto *image = new QLabel(tile);
    // Passing the device pixel ratio lets the icon be rendered for the screen's scale.
    image->setPixmap(global::IconFont::pixmap(
        icon, QColor(global::Theme::Shade::blue700), 48, tile->devicePixelRatioF()));
    image->setAlignment(Qt::AlignCenter);
    layout->addWidget(image);
    auto *text = global::makeLabel(label, tile);
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
    return tile;
}

} // namespace

ChartBuilderDialog::ChartBuilderDialog(std::shared_ptr<const SpreadsheetState> sheet,
                                       QWidget *parent)
    : FormDialog(QStringLiteral("Create Chart"), parent, chartSizing())
{
    auto *content = new QWidget(this);
    content->setFixedSize(kContentWidth, kContentHeight);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(global::makeLabel(QStringLiteral("Select Chart Type"), content));
    auto *tiles = new QHBoxLayout;
    tiles->addWidget(chartTile(QStringLiteral("Column"), QStringLiteral("chart-bar"), content));
    tiles->addWidget(chartTile(QStringLiteral("Line"), QStringLiteral("chart-line"), content));
    tiles->addWidget(chartTile(QStringLiteral("Pie"), QStringLiteral("chart-pie"), content));
    tiles->addWidget(
        chartTile(QStringLiteral("Area"), QStringLiteral("chart-areaspline"), content));
    layout->addLayout(tiles);
    auto *divider = new QFrame(content);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    layout->addWidget(divider);
    layout->addWidget(global::makeLabel(QStringLiteral("Select Data Range"), content));

    // A view does not own its model, so the dialog is made the parent and deletes it.
    m_model = new ChartPreviewModel(std::move(sheet), this);
    m_preview = new QListView(content);
    m_preview->setModel(m_model);
    m_preview->setViewMode(QListView::ListMode);
    m_preview->setFlow(QListView::LeftToRight);
    // Left-to-right flow with wrapping turns the one-dimensional list into a grid filled line by
    // line.
    m_preview->setWrapping(true);
    m_preview->setResizeMode(QListView::Adjust);
    // Holds because the delegate returns the same size for every index; the view can then skip
    // measuring each item.
    m_preview->setUniformItemSizes(true);
    m_preview->setSelectionMode(QAbstractItemView::NoSelection);
    m_preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_preview->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Always shown, so that the width subtracted below is taken up whether or not the boxes
    // overflow.
    m_preview->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_preview->setAccessibleName(QStringLiteral("Data preview"));
    const int scrollBar = m_preview->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // With a scroll bar of 14 and a frame of 1, (600 - 14 - 2) / 6 gives 97 after rounding down.
    // Six boxes take 582 of the 584 pixels, so the sixth still fits on its line; rounding up would
    // push it to the next.
    const int boxWidth = (kContentWidth - scrollBar - 2 * m_preview->frameWidth()) / kBoxesPerLine;
    const QSize box(boxWidth, boxWidth / 2);
    m_preview->setGridSize(box);
    // The view does not take ownership of a delegate; the parent given here is what deletes it.
    m_preview->setItemDelegate(new PreviewBoxDelegate(box, m_preview));
    layout->addWidget(m_preview, 1);
    contentLayout()->addWidget(content);

    addButton(QStringLiteral("Cancel"));
    QPushButton *create = addButton(QStringLiteral("Create Chart"), true);
    connect(create, &QPushButton::clicked, this, &FormDialog::accept);
}

} // namespace pelorin::doc
