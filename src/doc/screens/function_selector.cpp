/*
 * Shows a heading over a grid of buttons built from functionNames, and reports a click as
 * functionChosen with the name on the button. The names serve as caption, object name and signal
 * argument alike, so a new function needs an entry in that list and nothing else here.
 */
#include "doc/screens/function_selector.h"

#include "global/widgets/plain_label.h"
#include "global/widgets/theme.h"

#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace pelorin::doc {

namespace {

constexpr int kPerLine = 3;

} // namespace

FunctionSelector::FunctionSelector(QWidget *parent)
    : QWidget(parent)
{
    setFixedHeight(kHeight);
    setAccessibleName(QStringLiteral("Insert Function"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 8, 16, 8);
    auto *heading = global::makeLabel(QStringLiteral("Insert Function"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    heading->setFont(bold);
    layout->addWidget(heading);
    auto *grid = new QGridLayout;
    grid->setSpacing(8);
    const QStringList names = functionNames();
    for (int i = 0; i < names.size(); ++i) {
        auto *button = new QPushButton(names[i], this);
        // button() finds the widget by this object name, so the names must differ from one
        // another.
        button->setObjectName(names[i]);
        global::Theme::setButtonVariant(button, global::Theme::ButtonVariant::Tonal);
        connect(button, &QPushButton::clicked, this, [this, name = names[i]]() {
            Q_EMIT functionChosen(name);
        });
        grid->addWidget(button, i / kPerLine, i % kPerLine);
    }
    layout->addLayout(grid);
    // Takes up the height left over, so the buttons stay together under the heading.
    layout->addStretch(1);
}

QStringList FunctionSelector::functionNames()
{
    return {QStringLiteral("SUM"),
            QStringLiteral("AVERAGE"),
            QStringLiteral("MIN"),
            QStringLiteral("MAX"),
            QStringLiteral("COUNT"),
            QStringLiteral("IF"),
            QStringLiteral("VLOOKUP"),
            QStringLiteral("CONCATENATE"),
            QStringLiteral("DATE"),
            QStringLiteral("NOW")};
}

QPushButton *FunctionSelector::button(const QString &name) const
{
    return findChild<QPushButton *>(name);
}

} // namespace pelorin::doc
