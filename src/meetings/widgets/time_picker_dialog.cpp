#include "time_picker_dialog.h"

#include "global/widgets/theme.h"
#include "platform/date_format/date_format.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <memory>

namespace pelorin::meetings {

using global::Theme;

namespace {

global::PanelDialog::Sizing pickerSizing()
{
    global::PanelDialog::Sizing sizing = global::FormDialog::formSizing();
    sizing.maxWidth = 320;
    return sizing;
}

} // namespace

TimePickerDialog::TimePickerDialog(QTime initial, QWidget *parent)
    : FormDialog(QStringLiteral("Select time"), parent, pickerSizing())
{
    m_editor = new QTimeEdit(QTime(initial.hour(), initial.minute()), panel());
    m_editor->setAccessibleName(QStringLiteral("Time"));
    // The text inside is what a screen reader lands on when typing the hour and minute.
    if (auto *text = m_editor->findChild<QLineEdit *>())
        text->setAccessibleName(QStringLiteral("Time"));
    // The locale's short form: "h:mm AP" in the program's English.
    QString pattern = platform::DateFormat::patternForSkeleton(QStringLiteral("jm"));
    pattern.replace(QLatin1Char('a'), QStringLiteral("AP"));
    m_editor->setDisplayFormat(pattern.isEmpty() ? QStringLiteral("h:mm AP") : pattern);
    m_editor->setMinimumWidth(200);
    m_editor->setFont(Theme::font(14));
    // The arrow keys and the wheel step the time; spin arrows squeezed into the field would
    // only crowd the text.
    m_editor->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_editor->setAlignment(Qt::AlignCenter);
    contentLayout()->addWidget(m_editor);
    m_cancel = addButton(QStringLiteral("Cancel"));
    m_ok = addButton(QStringLiteral("OK"));
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &FormDialog::accept);
}

QCoro::Task<std::optional<QTime>> TimePickerDialog::pick(QWidget *parent, QTime initial)
{
    auto *dialog = new TimePickerDialog(initial, parent);
    auto picked = std::make_shared<std::optional<QTime>>();
    const auto keep = [dialog, picked] {
        const QTime time = dialog->editor()->time();
        *picked = QTime(time.hour(), time.minute());
    };
    connect(dialog, &FormDialog::accepted, dialog, keep);
    dialog->open();
    dialog->editor()->setFocus(Qt::PopupFocusReason);
    co_await dialog->untilClosed();
    co_return *picked;
}

} // namespace pelorin::meetings
