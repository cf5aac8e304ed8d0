#include "doc/screens/pivot_table_dialog.h"

#include "doc/screens/pivot_field_list_model.h"
#include "global/widgets/plain_label.h"

#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

namespace pelorin::doc {

namespace {

constexpr int kContentWidth = 500;
constexpr int kContentHeight = 400;
constexpr qsizetype kShownLines = 5;

// As wide as the content with the body's padding (24 and 18) and room for its scroll bar; the
// body shows at most the content's height.
global::PanelDialog::Sizing pivotSizing()
{
    global::PanelDialog::Sizing sizing = global::FormDialog::formSizing();
    sizing.maxWidth = kContentWidth + 24 + 18 + 12;
    // The header, the body's padding (16 above and below) and the bottom bar with its line.
    sizing.maxHeight = global::PanelDialog::headerHeight + 16 + kContentHeight + 16 + 69;
    return sizing;
}

} // namespace

PivotTableDialog::PivotTableDialog(const QList<SpreadsheetColumn> &columns, QWidget *parent)
    : FormDialog(QStringLiteral("Create Pivot Table"), parent, pivotSizing())
{
    QStringList fields;
    for (qsizetype i = 1; i < columns.size(); ++i)
        fields.append(columns[i].field());
    m_fields = new PivotFieldListModel(fields, this);

    // The lists stand in the dialog's body, with no scroll area of their own round them.
    auto *body = new QWidget(this);
    body->setFixedWidth(kContentWidth);
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    for (const QString &heading :
         {QStringLiteral("Rows:"), QStringLiteral("Values:"), QStringLiteral("Filters:")}) {
        auto *label = global::makeLabel(heading, body);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        layout->addWidget(label);
        auto *list = new QListView(body);
        list->setModel(m_fields);
        list->setFrameShape(QFrame::NoFrame);
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setAccessibleName(heading.chopped(1));
        // Each list shows a few lines and scrolls the rest, so the three fit the content's
        // height side by side with their headings and each shows whole when Tab reaches it.
        const int line = std::max(list->sizeHintForRow(0), list->fontMetrics().height() + 8);
        list->setFixedHeight(line * int(std::min<qsizetype>(fields.size(), kShownLines)) + 4);
        layout->addWidget(list);
        m_lists.append(list);
    }
    contentLayout()->addWidget(body);

    addButton(QStringLiteral("Cancel"));
    QPushButton *create = addButton(QStringLiteral("Create"), true);
    connect(create, &QPushButton::clicked, this, &FormDialog::accept);
}

} // namespace pelorin::doc
