/*
 * Builds a page holding one centred label; the given name is its text and the accessible name of
 * both widgets.
 */
#include "placeholder_page.h"

#include <QLabel>
#include <QVBoxLayout>

namespace pelorin::shell {

PlaceholderPage::PlaceholderPage(const QString &name, QWidget *parent)
    : QWidget(parent)
{
    setAccessibleName(name);
    auto *label = new QLabel(name, this);
    // Markup characters in a name show literally.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setAccessibleName(name);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
}

} // namespace pelorin::shell
