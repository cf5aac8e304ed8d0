#include "time_picker_dialog.h"

#include "global/utils/signal_waiter.h"
#include "global/widgets/dialog_backdrop.h"
#include "global/widgets/theme.h"
#include "platform/date_format/date_format.h"

#include <QBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QTimeEdit>

namespace pelorin::meetings {

using global::Theme;

TimePickerDialog::TimePickerDialog(QTime initial, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Select time"));
    setAccessibleName(QStringLiteral("Select time"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 12);
    layout->setSpacing(12);
    m_editor = new QTimeEdit(QTime(initial.hour(), initial.minute()), this);
    m_editor->setAccessibleName(QStringLiteral("Time"));
    // The locale's short form: "h:mm AP" in the program's English.
    QString pattern = platform::DateFormat::patternForSkeleton(QStringLiteral("jm"));
    pattern.replace(QLatin1Char('a'), QStringLiteral("AP"));
    m_editor->setDisplayFormat(pattern.isEmpty() ? QStringLiteral("h:mm AP") : pattern);
    m_editor->setMinimumWidth(200);
    m_editor->setFont(Theme::font(14));
    layout->addWidget(m_editor);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setAccessibleName(QStringLiteral("Cancel"));
    Theme::setButtonVariant(cancel, Theme::ButtonVariant::Text);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setAccessibleName(QStringLiteral("OK"));
    Theme::setButtonVariant(m_ok, Theme::ButtonVariant::Text);
    m_ok->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(m_ok);
    layout->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QCoro::Task<std::optional<QTime>> TimePickerDialog::pick(QWidget *parent, QTime initial)
{
    QWidget *window = parent ? parent->window() : nullptr;
    QPointer<TimePickerDialog> dialog = new TimePickerDialog(initial, window);
    global::DialogBackdrop::attach(dialog);
    dialog->open();
    dialog->editor()->setFocus();
    const bool finished = co_await global::SignalWaiter(dialog.data(), &QDialog::finished);
    if (!finished || !dialog)
        co_return std::nullopt;
    const bool accepted = dialog->result() == QDialog::Accepted;
    const QTime picked = dialog->editor()->time();
    dialog->deleteLater();
    if (!accepted)
        co_return std::nullopt;
    co_return QTime(picked.hour(), picked.minute());
}

} // namespace pelorin::meetings
