/*
 * Builds the filter form from top to bottom in its constructor: chips, date fields, then buttons.
 * The chips share one click rule that puts their checked state back to where it began. Reset looks
 * up the enclosing bottom sheet from the form itself, so the form needs no stored pointer to its
 * host.
 */
#include "booking_filter_sheet.h"

#include "global/widgets/bottom_sheet.h"
#include "global/widgets/chip.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/theme.h"
#include "slot/widgets/slot_look.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pelorin::slot {

namespace {
// Serves both as the chip's text and as the value that picks the checked chip, so creation and
// click handling must compare with this same constant.
const QString allStatuses = QStringLiteral("All");

// A placeholder disappears once text is typed, so the label is set as the accessible name too and
// stays available to screen readers.
QLineEdit *makeDateField(const QString &label, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setPlaceholderText(label);
    field->setAccessibleName(label);
    field->addAction(global::IconFont::icon(
                         QStringLiteral("calendar"), global::Theme::colors().onSurfaceVariant, 20),
                     QLineEdit::TrailingPosition);
    return field;
}
} // namespace

BookingFilterSheet::BookingFilterSheet(QWidget *parent)
    : QWidget(parent)
{
    setAccessibleName(QStringLiteral("Filter Bookings"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);

    auto *title = global::makeLabel(QStringLiteral("Filter Bookings"), this);
    title->setFont(SlotLook::font(20, QFont::Bold));
    layout->addWidget(title);
    layout->addSpacing(4);

    layout->addWidget(global::makeLabel(QStringLiteral("Status:"), this));
    // Four short chips fit on one line of the sheet at the window's minimum width.
    auto *chips = new QHBoxLayout;
    chips->setSpacing(8);
    // The lambda below takes its own copy of status, because the loop variable refers to a list
    // that is gone after the loop.
    for (const QString &status : {allStatuses,
                                  QStringLiteral("Upcoming"),
                                  QStringLiteral("Completed"),
                                  QStringLiteral("Canceled")}) {
        auto *chip = new global::Chip(status, this);
        chip->setAccessibleName(status);
        chip->setCheckable(true);
        chip->setChecked(status == allStatuses);
        // The choice is not kept: whatever is clicked, "All" stays the one selected chip.
        connect(chip, &global::Chip::clicked, chip, [chip, status] {
            // Undoes what the click did to the checked state: "Completed" goes back to off, "All"
            // back to on.
            chip->setChecked(status == allStatuses);
        });
        chips->addWidget(chip);
        m_chips << chip;
    }
    // The stretch takes up the spare width, so the chips stay together at the start of the line.
    chips->addStretch(1);
    layout->addLayout(chips);

    layout->addWidget(global::makeLabel(QStringLiteral("Date Range:"), this));
    auto *dates = new QHBoxLayout;
    dates->setSpacing(16);
    m_from = makeDateField(QStringLiteral("From"), this);
    m_to = makeDateField(QStringLiteral("To"), this);
    dates->addWidget(m_from);
    dates->addWidget(m_to);
    layout->addLayout(dates);
    layout->addSpacing(8);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(16);
    m_reset = new QPushButton(QStringLiteral("Reset"), this);
    global::Theme::setButtonVariant(m_reset, global::Theme::ButtonVariant::Outlined);
    m_apply = new QPushButton(QStringLiteral("Apply"), this);
    global::Theme::setButtonVariant(m_apply, global::Theme::ButtonVariant::Filled);
    m_apply->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; }")
                               .arg(QColor(SlotLook::actionBlue).name()));
    // Equal stretch factors let the two buttons share the width evenly.
    for (QPushButton *button : {m_reset, m_apply}) {
        button->setAccessibleName(button->text());
        buttons->addWidget(button, 1);
    }
    layout->addLayout(buttons);

    // The sheet is looked up at the click; if the form stands in none, the click does nothing.
    connect(m_reset, &QPushButton::clicked, this, [this] {
        if (global::BottomSheet *sheet = global::BottomSheet::of(this))
            sheet->dismiss();
    });
}

} // namespace pelorin::slot
