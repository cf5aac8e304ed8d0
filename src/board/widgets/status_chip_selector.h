#pragma once

#include <QJsonObject>
#include <QWidget>

#include <optional>

class QLabel;

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::board {

class ChipFlow;
class LoadingSlot;

/// One choice chip per board status of a type, in the list's order, under a heading; the chosen
/// status is drawn in its colour. It follows the board's status list while it is shown.
class StatusChipSelector : public QWidget
{
    Q_OBJECT

public:
    struct Texts
    {
        QString heading;
        /// Shown instead of the chips when the board has no status of the type; empty: none.
        QString empty;
        /// Put before a load failure's text.
        QString errorPrefix;
    };

    StatusChipSelector(platform::ProviderContainer &container,
                       QString type,
                       Texts texts,
                       std::optional<QString> selectedId,
                       QWidget *parent = nullptr);

    std::optional<QString> selectedId() const { return m_selected; }
    ChipFlow *chips() const { return m_chips; }
    LoadingSlot *slot() const { return m_slot; }
    /// The text shown in place of the chips (empty list or failure), or empty.
    QString messageText() const;
    /// Shows or hides the red line under the chips.
    void setHint(const QString &hint);
    QString hint() const;

Q_SIGNALS:
    void statusChosen(const QString &statusId);

private:
    void showStatuses();
    void colourChips();

    platform::ProviderContainer &m_container;
    QString m_type;
    Texts m_texts;
    std::optional<QString> m_selected;
    LoadingSlot *m_slot = nullptr;
    ChipFlow *m_chips = nullptr;
    QLabel *m_empty = nullptr;
    QLabel *m_hint = nullptr;
};

} // namespace pelorin::board
