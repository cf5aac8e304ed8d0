#include "doc/screens/pivot_table_dialog.h"

#include "doc/screens/pivot_field_list_model.h"
#include "global/widgets/plain_label.h"

#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace pelorin::doc {

namespace {

constexpr int kContentWidth = 500;
constexpr int kContentHeight = 400;

} // namespace

PivotTableDialog::PivotTableDialog(const QList<SpreadsheetColumn> &columns, QWidget *parent)
    : FormDialog(QStringLiteral("Create Pivot Table"), parent)
{
    QStringList fields;
    for (qsizetype i = 1; i < columns.size(); ++i)
        fields.append(columns[i].field());
    m_fields = new PivotFieldListModel(fields, this);

    auto *scroll = new QScrollArea(this);
    scroll->setFixedSize(kContentWidth, kContentHeight);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *body = new QWidget(scroll);
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 8, 0);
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
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setAccessibleName(heading.chopped(1));
        // The lists are as tall as their lines; the dialog's box scrolls.
        const int line = std::max(list->sizeHintForRow(0), list->fontMetrics().height() + 8);
        list->setFixedHeight(line * int(fields.size()) + 4);
        layout->addWidget(list);
        m_lists.append(list);
    }
    layout->addStretch(1);
    scroll->setWidget(body);
    contentLayout()->addWidget(scroll);

    addButton(QStringLiteral("Cancel"));
    QPushButton *create = addButton(QStringLiteral("Create"), true);
    connect(create, &QPushButton::clicked, this, &FormDialog::accept);
}

} // namespace pelorin::doc
