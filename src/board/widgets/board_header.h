#pragma once

#include "platform/state/state_provider.h"

#include <QStringList>
#include <QWidget>

#include <array>

class QPushButton;
class QScrollArea;

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::board {

class DueDateFilterDropdown;
class InlineMultiSelect;

/// The filter bar of the board home's app bar. In a window at least 600 pixels wide it is a
/// horizontally scrolling row of the six facet fields and the due-date selector, whose changes
/// apply at once; in a narrower one it is a single "Filter" button that asks for the filter
/// sheet. The owner fills the fields and stores what they report.
class BoardHeader : public QWidget
{
    Q_OBJECT

public:
    enum class Facet { Project, Sprint, Label, Status, Priority, Assignee };
    static constexpr std::array<Facet, 6> facets{Facet::Project,
                                                 Facet::Sprint,
                                                 Facet::Label,
                                                 Facet::Status,
                                                 Facet::Priority,
                                                 Facet::Assignee};

    /// The field label of a facet ("Project", ...).
    static QString facetLabel(Facet facet);
    /// The icon name of a facet.
    static QString facetIcon(Facet facet);
    /// The filter holder a facet writes.
    static const platform::StateProvider<QStringList> &filterHolder(Facet facet);
    /// A new field for a facet.
    static InlineMultiSelect *makeField(Facet facet, QWidget *parent = nullptr);

    BoardHeader(platform::ProviderContainer &container,
                QStringList dueDateChoices,
                QWidget *parent = nullptr);

    /// True while the facet row shows (the window is at least 600 pixels wide).
    bool isWide() const { return m_isWide; }
    InlineMultiSelect *field(Facet facet) const { return m_fields.at(int(facet)); }
    DueDateFilterDropdown *dueDateSelector() const { return m_dueDate; }
    QPushButton *filterButton() const { return m_filterButton; }

Q_SIGNALS:
    /// The "Filter" button of the narrow layout was pressed.
    void filterRequested();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void chooseLayout();

    std::array<InlineMultiSelect *, 6> m_fields{};
    DueDateFilterDropdown *m_dueDate = nullptr;
    QScrollArea *m_row = nullptr;
    QWidget *m_narrow = nullptr;
    QPushButton *m_filterButton = nullptr;
    bool m_isWide = true;
};

} // namespace pelorin::board
