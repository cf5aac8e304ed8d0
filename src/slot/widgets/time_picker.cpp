/*
 * Asks for a time of day in a small dialog and returns the answer through a coroutine. pick()
 * opens the dialog and waits until it has closed; OK and Enter go through choose(), which emits
 * timeChosen and then dismisses, while Cancel only dismisses and leaves the result empty.
 * pickFor() turns this into a callback, and pickOnClick() ties that callback to a button and a
 * stored time.
 */
#include "time_picker.h"

#include "global/widgets/plain_label.h"
#include "global/widgets/theme.h"
#include "platform/date_format/clock.h"
#include "platform/date_format/date_format.h"
#include "slot_log.h"
#include "slot_look.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <memory>

namespace pelorin::slot {

namespace {
constexpr int pickerWidth = 320;

OverlayDialog::Sizing pickerSizing()
{
    OverlayDialog::Sizing sizing;
    sizing.fixedWidth = pickerWidth;
    return sizing;
}
} // namespace

TimePicker::TimePicker(QWidget *origin, QTime initial)
    : OverlayDialog(origin,
                    QStringLiteral("Select time"),
                    pickerSizing(),
                    new QWidget,
                    QMargins(24, 20, 24, 16),
                    false)
{
    setPanelLook(global::Theme::colors().surfaceContainerLow, 28);
    auto *layout = new QVBoxLayout(body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    auto *caption = global::makeLabel(QStringLiteral("Select time"), body());
    caption->setFont(SlotLook::font(14, QFont::Medium));
    SlotLook::setTextColor(caption, global::Theme::colors().onSurfaceVariant);
    layout->addWidget(caption);

    m_edit = new QTimeEdit(initial, body());
    // AP makes the hours run from 1 to 12, so 13:05 is shown as 1:05 with the afternoon marker.
    m_edit->setDisplayFormat(QStringLiteral("h:mm AP"));
    m_edit->setAccessibleName(QStringLiteral("Time"));
    // The text inside is what a screen reader lands on when typing the hour and minute.
    if (auto *text = m_edit->findChild<QLineEdit *>())
        text->setAccessibleName(QStringLiteral("Time"));
    m_edit->setFont(SlotLook::font(28));
    m_edit->setAlignment(Qt::AlignCenter);
    m_edit->setMinimumHeight(56);
    // The arrow keys step the time; the small spin arrows would crowd the large text.
    m_edit->setButtonSymbols(QAbstractSpinBox::NoButtons);
    layout->addWidget(m_edit);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), body());
    m_ok = new QPushButton(QStringLiteral("OK"), body());
    for (QPushButton *button : {m_cancel, m_ok}) {
        button->setAccessibleName(button->text());
        global::Theme::setButtonVariant(button, global::Theme::ButtonVariant::Text);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);

    connect(m_cancel, &QPushButton::clicked, this, &OverlayDialog::dismiss);
    connect(m_ok, &QPushButton::clicked, this, &TimePicker::choose);
}

QCoro::Task<std::optional<QTime>> TimePicker::pick(QWidget *origin, QTime initial)
{
    auto *picker = new TimePicker(origin, initial);
    // The slot and the coroutine share this result, so reading it after the wait needs no access
    // to the picker. It stays empty unless timeChosen was emitted.
    auto chosen = std::make_shared<std::optional<QTime>>();
    connect(picker, &TimePicker::timeChosen, picker, [chosen](QTime time) { *chosen = time; });
    picker->open();
    picker->timeEdit()->setFocus(Qt::PopupFocusReason);
    co_await picker->untilClosed();
    co_return *chosen;
}

QCoro::Task<> TimePicker::pickFor(QWidget *origin, std::function<void(QTime)> onPicked)
{
    // origin can be destroyed while the picker is open. The guard then turns null and onPicked is
    // skipped, which matters because pickOnClick's callback writes into a member of origin.
    QPointer<QWidget> guard(origin);
    // pickOnClick does not await the returned task, so an exception from the picker is logged here
    // instead of going unnoticed.
    try {
        const std::optional<QTime> picked =
            co_await pick(origin, platform::Clock::current().now().time());
        if (guard && picked)
            onPicked(*picked);
    } catch (const std::exception &error) {
        qCWarning(lcSlot) << "Time not picked:" << error.what();
    }
}

void TimePicker::pickOnClick(QAbstractButton *button,
                             QWidget *origin,
                             std::optional<QTime> *time,
                             std::function<void()> changed)
{
    // With origin as the context object, its destruction ends the connection, so a later click
    // cannot write through time.
    QObject::connect(button, &QAbstractButton::clicked, origin, [origin, time, changed] {
        pickFor(origin, [time, changed](QTime picked) {
            *time = picked;
            // Runs after the value is stored, so the callback can already read the new time.
            changed();
        });
    });
}

QString TimePicker::format(QTime time)
{
    // The formatter takes a date with the time, so an arbitrary day is filled in. It does not
    // show, since the skeleton asks only for hour and minute.
    return platform::DateFormat::formatSkeleton(QDateTime(QDate(2000, 1, 1), time),
                                                QStringLiteral("jm"));
}

void TimePicker::choose()
{
    // Keeps a second click or Enter during closing from emitting timeChosen again.
    if (isClosing())
        return;
    // Must come before dismiss(), so that pick() has the time stored when its wait for the closing
    // ends.
    Q_EMIT timeChosen(m_edit->time());
    dismiss();
}

void TimePicker::keyPressEvent(QKeyEvent *event)
{
    // Return is the main key and Enter the one on the keypad; both act as OK.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        choose();
        event->accept();
        return;
    }
    OverlayDialog::keyPressEvent(event);
}

} // namespace pelorin::slot
