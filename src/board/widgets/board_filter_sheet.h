#pragma once

#include "board/widgets/board_header.h"
#include "board/widgets/facet_option.h"

#include <QStringList>
#include <QWidget>

#include <array>

class QPushButton;

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::board {

class DueDateFilterDropdown;
class InlineMultiSelect;

/// The filter sheet of the narrow board home: the six facet fields at full width, the due-date
/// selector and "Apply Filters". Facet changes are staged until "Apply Filters" writes them;
/// the due-date selector writes its holders at once. It starts at 85 % of the frame's height
/// and its handle drags it between 40 % and 95 % (Up and Down keys on the handle do the same).
class BoardFilterSheet : public QWidget
{
    Q_OBJECT

public:
    using Options = std::array<FacetOptions, 6>;

    BoardFilterSheet(platform::ProviderContainer &container,
                     Options options,
                     QStringList dueDateChoices,
                     QWidget *parent = nullptr);

    static constexpr qreal smallest = 0.40;
    static constexpr qreal initial = 0.85;
    static constexpr qreal largest = 0.95;

    InlineMultiSelect *field(BoardHeader::Facet facet) const { return m_fields.at(int(facet)); }
    DueDateFilterDropdown *dueDateSelector() const { return m_dueDate; }
    QPushButton *applyButton() const { return m_apply; }
    /// The staged ids of a facet.
    QStringList staged(BoardHeader::Facet facet) const { return m_staged.at(int(facet)); }
    /// The share of the frame's height the sheet asks for.
    qreal heightFraction() const { return m_fraction; }
    /// Sets the share, kept between 40 % and 95 %, and lays the sheet out again.
    void setHeightFraction(qreal fraction);
    /// Writes the staged lists to the filter holders and closes the sheet.
    void apply();

    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    platform::ProviderContainer &m_container;
    std::array<InlineMultiSelect *, 6> m_fields{};
    std::array<QStringList, 6> m_staged;
    DueDateFilterDropdown *m_dueDate = nullptr;
    QPushButton *m_apply = nullptr;
    QWidget *m_handle = nullptr;
    qreal m_fraction = initial;
    int m_dragStartY = 0;
    qreal m_dragStartFraction = initial;
};

} // namespace pelorin::board
