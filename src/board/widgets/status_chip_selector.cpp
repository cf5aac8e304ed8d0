/*
 * Shows the statuses of one type as chips and keeps the id of the chosen one. The watch on
 * getAllStatusesProvider leads to showStatuses, which shows the loading or failure page or else
 * rebuilds the chips; colourChips then derives each chip's look from m_selected. A click stores
 * the id, recolours and emits statusChosen. Each chip carries its id and colour as properties, so
 * recolouring needs no second look at the statuses.
 */
#include "status_chip_selector.h"

#include "board/models/board_color.h"
#include "board/services/board_providers.h"
#include "board/widgets/chip_flow.h"
#include "board/widgets/loading_slot.h"
#include "global/widgets/chip.h"
#include "global/widgets/palette_colors.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/theme.h"
#include "platform/json/json_text.h"
#include "platform/state/provider_container.h"

#include <QBoxLayout>

namespace pelorin::board {

StatusChipSelector::StatusChipSelector(platform::ProviderContainer &container,
                                       QString type,
                                       Texts texts,
                                       std::optional<QString> selectedId,
                                       QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_type(std::move(type))
    , m_texts(std::move(texts))
    , m_selected(std::move(selectedId))
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Made without a parent: LoadingSlot takes it as its child below.
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *heading = global::makeLabel(m_texts.heading, content);
    heading->setFont(global::Theme::font(12, QFont::Medium));
    column->addWidget(heading);
    m_chips = new ChipFlow(8, content);
    m_chips->setAccessibleName(m_texts.heading);
    column->addWidget(m_chips);
    m_empty = global::makeLabel(m_texts.empty, content, true);
    m_empty->hide();
    column->addWidget(m_empty);
    m_hint = global::makeLabel(QString(), content);
    m_hint->setFont(global::Theme::font(9));
    global::setTextColor(m_hint, global::Theme::colors().error);
    m_hint->hide();
    column->addWidget(m_hint);
    m_slot = new LoadingSlot(content, QStringLiteral("Loading statuses"), this);
    outer->addWidget(m_slot);
    container.watch(getAllStatusesProvider, this, [this](const auto &) { showStatuses(); });
}

QString StatusChipSelector::messageText() const
{
    // A failure goes first, since the slot then hides the content with the empty text in it.
    if (!m_slot->errorText().isEmpty())
        return m_slot->errorText();
    return m_empty->isVisible() ? m_empty->text() : QString();
}

void StatusChipSelector::setHint(const QString &hint)
{
    m_hint->setText(hint);
    m_hint->setAccessibleName(hint);
    m_hint->setVisible(!hint.isEmpty());
}

QString StatusChipSelector::hint() const
{
    // Checks the label's own flag, so a hint set while the statuses load is still returned.
    return m_hint->isHidden() ? QString() : m_hint->text();
}

void StatusChipSelector::showStatuses()
{
    const auto statuses = m_container.read(getAllStatusesProvider);
    // While loading or after a failure, the old chips stay as they are inside the hidden content.
    if (!m_slot->showUnlessData(statuses, m_texts.errorPrefix))
        return;
    m_chips->clear();
    for (const QJsonObject &status : statuses.value()) {
        if (status.value(QLatin1String("type")).toString() != m_type)
            continue;
        auto *chip = new global::Chip(status.value(QLatin1String("name")).toString());
        chip->setCheckable(true);
        chip->setAccessibleName(chip->text());
        chip->setFont(global::Theme::font(10, QFont::Medium));
        const QString id = platform::textOfValue(status.value(QLatin1String("id")));
        const QJsonValue color = status.value(QLatin1String("color"));
        chip->setProperty("statusId", id);
        chip->setProperty("statusColor",
                          boardColor(color.isString() ? color.toString() : QString(),
                                     QColor::fromRgb(0x99, 0x99, 0x99)));
        connect(chip, &global::Chip::clicked, this, [this, id] {
            // Stored before the signal, so a listener that calls selectedId gets the new choice.
            m_selected = id;
            colourChips();
            emit statusChosen(id);
        });
        m_chips->addChip(chip);
    }
    // Without a text for the empty case the chip row stays visible, though it holds nothing.
    const bool none = m_chips->chips().isEmpty() && !m_texts.empty.isEmpty();
    m_empty->setVisible(none);
    m_chips->setVisible(!none);
    colourChips();
    m_slot->showContent();
}

// The checked state follows m_selected alone. With no choice, or an id that no chip carries, every
// chip is unchecked; the id is kept, so a later list that has it shows it chosen.
void StatusChipSelector::colourChips()
{
    for (QWidget *item : m_chips->chips()) {
        // showStatuses adds nothing but global::Chip objects, so the cast holds.
        auto *chip = static_cast<global::Chip *>(item);
        const bool selected = m_selected && chip->property("statusId").toString() == *m_selected;
        chip->setChecked(selected);
        const QColor color = chip->property("statusColor").value<QColor>();
        if (selected)
            chip->setColors(global::Theme::withAlpha(color, 0.2), color);
        else
            chip->setColors(QColor(), QColor());
    }
}

} // namespace pelorin::board
