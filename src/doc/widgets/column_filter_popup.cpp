/*
 * Builds a popup with an operator box and a text field and reports the chosen filter through
 * filterChanged. Edits restart one single-shot timer, while the clear button and Enter stop it and
 * emit directly. Each route reads the widgets afresh through current(), so no copy of the filter
 * is kept.
 */
#include "doc/widgets/column_filter_popup.h"

#include "global/widgets/plain_label.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pelorin::doc {

ColumnFilterPopup::ColumnFilterPopup(const QString &columnTitle,
                                     SheetFilterProxyModel::ColumnFilter filter,
                                     QWidget *parent)
    : QFrame(parent, Qt::Popup)
    , m_delay(this)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::StyledPanel);
    setAccessibleName(QStringLiteral("Filter ") + columnTitle);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(8);
    auto *title = global::makeLabel(QStringLiteral("Filter ") + columnTitle, this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);

    m_operator = new QComboBox(this);
    m_operator->addItems(SheetFilterProxyModel::operatorNames());
    // The enum value doubles as the box index, here and in current(), so operatorNames() must list
    // its names in enum order.
    m_operator->setCurrentIndex(int(filter.filterOperator));
    m_operator->setAccessibleName(QStringLiteral("Filter type"));
    layout->addWidget(m_operator);

    m_text = new QLineEdit(filter.text, this);
    m_text->setPlaceholderText(QStringLiteral("Filter value"));
    m_text->setAccessibleName(QStringLiteral("Filter value"));
    m_text->setClearButtonEnabled(true);
    m_text->setMinimumWidth(200);
    layout->addWidget(m_text);

    auto *clear = new QPushButton(QStringLiteral("Clear Filter"), this);
    layout->addWidget(clear);

    m_delay.setSingleShot(true);
    // Restarting on each change merges quick edits: keys at 0 and 200 ms give one signal, at 500
    // ms.
    m_delay.setInterval(kInputDelayMs);
    connect(&m_delay, &QTimer::timeout, this, [this]() { Q_EMIT filterChanged(current()); });
    connect(m_text, &QLineEdit::textEdited, this, [this]() { m_delay.start(); });
    connect(m_operator, &QComboBox::currentIndexChanged, this, [this]() { m_delay.start(); });
    connect(clear, &QPushButton::clicked, this, [this]() {
        // textEdited ignores a programmatic clear(), so this doesn't start the timer. The operator
        // keeps its choice.
        m_text->clear();
        m_delay.stop();
        Q_EMIT filterChanged(current());
    });
    // Pressing Enter applies at once and closes the menu.
    connect(m_text, &QLineEdit::returnPressed, this, [this]() {
        // Without the stop, a pending timeout could emit the same filter a second time.
        m_delay.stop();
        Q_EMIT filterChanged(current());
        close();
    });
    setFocusProxy(m_text);
}

SheetFilterProxyModel::ColumnFilter ColumnFilterPopup::current() const
{
    return {SheetFilterProxyModel::FilterOperator(m_operator->currentIndex()), m_text->text()};
}

} // namespace pelorin::doc
