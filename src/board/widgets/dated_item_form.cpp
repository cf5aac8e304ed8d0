/*
 * Holds the date and status parts of a form and checks its input before a save. A derived form
 * must create the name field and call addDates before it runs checkInput, which uses both without
 * a null test. The status id may come from the constructor and is replaced by each choice in the
 * selector.
 */
#include "dated_item_form.h"

#include "board/widgets/date_range_fields.h"
#include "board/widgets/form_field.h"

#include <QBoxLayout>
#include <QLineEdit>

namespace pelorin::board {

DatedItemForm::DatedItemForm(QWidget *origin,
                             platform::ProviderContainer &container,
                             const QString &title,
                             Sizing sizing,
                             std::optional<QString> statusId)
    : BoardDialog(origin, title, sizing)
    , m_container(container)
    , m_statusId(std::move(statusId))
{}

// Appends to the body layout, so the order of the add calls is the order on screen.
void DatedItemForm::addDates(std::optional<QDate> start, std::optional<QDate> end)
{
    m_dates = new DateRangeFields(start, end, this);
    bodyLayout()->addWidget(m_dates);
}

void DatedItemForm::addStatusSelector(const QString &type,
                                      StatusChipSelector::Texts texts,
                                      bool hintMissing)
{
    m_hintMissingStatus = hintMissing;
    m_status = new StatusChipSelector(m_container, type, std::move(texts), m_statusId, this);
    // Choosing a status also removes the hint that a refused save left under the selector.
    connect(m_status, &StatusChipSelector::statusChosen, this, [this](const QString &id) {
        m_statusId = id;
        if (m_hintMissingStatus)
            m_status->setHint(QString());
    });
    bodyLayout()->addWidget(m_status);
}

std::optional<DatedItemForm::CheckedInput> DatedItemForm::checkInput(const QString &noStatus,
                                                                     const QString &noBoard)
{
    if (!m_nameField->checkFilled())
        return std::nullopt;
    if (!m_statusId) {
        // The flag is set only in addStatusSelector, which also creates m_status, so the pointer
        // is valid here.
        if (m_hintMissingStatus)
            m_status->setHint(noStatus);
        showMessage(noStatus);
        return std::nullopt;
    }
    if (const QString problem = m_dates->check(); !problem.isEmpty()) {
        showMessage(problem);
        return std::nullopt;
    }
    const std::optional<QString> boardId = selectedBoard(&m_container, noBoard);
    if (!boardId)
        return std::nullopt;
    // check() has passed, so both dates hold a value.
    return CheckedInput{*m_dates->start(), *m_dates->end(), *boardId};
}

} // namespace pelorin::board
