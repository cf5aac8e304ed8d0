/*
 * Shows one set of input fields at a time, depending on the type chosen in a combo box. All fields
 * are created up front, and a change of type only switches the visibility of their containers. The
 * error message sits outside those containers and therefore stays visible for every type.
 */
#include "doc/screens/data_validation_dialog.h"

#include "global/widgets/plain_label.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pelorin::doc {

namespace {

constexpr int kContentWidth = 300;

// The dialog as wide as its content and the body's padding (24 and 18) with room for its
// scroll bar, so the fields fill it.
global::PanelDialog::Sizing validationSizing()
{
    global::PanelDialog::Sizing sizing = global::FormDialog::formSizing();
    // 300 + 24 + 18 + 12 = 354.
    sizing.maxWidth = kContentWidth + 24 + 18 + 12;
    return sizing;
}

} // namespace

DataValidationDialog::DataValidationDialog(QWidget *parent)
    : FormDialog(QStringLiteral("Data Validation"), parent, validationSizing())
{
    auto *content = new QWidget(this);
    content->setFixedWidth(kContentWidth);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);

    auto *typeLabel = global::makeLabel(QStringLiteral("Validation Type"), content);
    m_type = new QComboBox(content);
    // The second argument is the item's data, which validationType() returns; the visible label
    // can change without touching the comparisons below. The first item added becomes the current
    // one, so the dialog opens on "list".
    m_type->addItem(QStringLiteral("List"), QStringLiteral("list"));
    m_type->addItem(QStringLiteral("Number"), QStringLiteral("number"));
    m_type->addItem(QStringLiteral("Date"), QStringLiteral("date"));
    m_type->setAccessibleName(QStringLiteral("Validation Type"));
    typeLabel->setBuddy(m_type);
    layout->addWidget(typeLabel);
    layout->addWidget(m_type);

    // Both boxes live while the dialog is open, so texts survive a change of type.
    m_listBox = new QWidget(content);
    auto *listLayout = new QVBoxLayout(m_listBox);
    listLayout->setContentsMargins(0, 0, 0, 0);
    m_options = addField(QStringLiteral("Options (comma separated)"), listLayout);
    layout->addWidget(m_listBox);

    m_numberBox = new QWidget(content);
    auto *numberLayout = new QVBoxLayout(m_numberBox);
    numberLayout->setContentsMargins(0, 0, 0, 0);
    numberLayout->setSpacing(12);
    m_minimum = addField(QStringLiteral("Minimum"), numberLayout);
    m_maximum = addField(QStringLiteral("Maximum"), numberLayout);
    // An input method hint only suggests a fitting on-screen keyboard; it does not restrict what
    // can be typed.
    for (QLineEdit *field : {m_minimum, m_maximum})
        field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    layout->addWidget(m_numberBox);

    auto *errorLayout = new QVBoxLayout;
    errorLayout->setContentsMargins(0, 0, 0, 0);
    m_errorMessage = addField(QStringLiteral("Error Message"), errorLayout);
    layout->addLayout(errorLayout);
    contentLayout()->addWidget(content);

    addButton(QStringLiteral("Cancel"));
    QPushButton *save = addButton(QStringLiteral("Save"), true);
    connect(save, &QPushButton::clicked, this, [this]() {
        Q_EMIT saved(DataValidation{});
        accept();
    });
    connect(m_type, &QComboBox::currentIndexChanged, this, [this]() { showFieldsOfType(); });
    // The connection is made after the items were added, so no change signal has reached it yet.
    // This call sets the first state; without it the number fields would show beside the list
    // options.
    showFieldsOfType();
}

QString DataValidationDialog::validationType() const
{
    return m_type->currentData().toString();
}

void DataValidationDialog::showFieldsOfType()
{
    // "date" matches neither test, so both containers are hidden and only the error message
    // remains. A new type with fields of its own needs a container and a line here.
    m_listBox->setVisible(validationType() == QLatin1String("list"));
    m_numberBox->setVisible(validationType() == QLatin1String("number"));
}

} // namespace pelorin::doc
