#pragma once

#include "board/widgets/board_dialog.h"
#include "board/widgets/status_chip_selector.h"

#include <QDate>
#include <QString>

#include <optional>

class QLineEdit;

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::board {

class DateRangeFields;
class FormField;

/// The build the project and sprint forms share: a required name, a start and an end date, one
/// of the board's statuses of the item's type, and the checks of that input before a save.
class DatedItemForm : public BoardDialog
{
    Q_OBJECT

public:
    QLineEdit *nameField() const { return m_name; }
    FormField *nameFormField() const { return m_nameField; }
    /// The start and end dates.
    DateRangeFields *dates() const { return m_dates; }
    StatusChipSelector *statusSelector() const { return m_status; }
    QPushButton *submitButton() const { return m_submit; }

protected:
    DatedItemForm(QWidget *origin,
                  platform::ProviderContainer &container,
                  const QString &title,
                  Sizing sizing,
                  std::optional<QString> statusId);

    /// Adds the date fields, filled with start and end where given.
    void addDates(std::optional<QDate> start, std::optional<QDate> end);
    /// Adds the choice among the board's statuses of type. With hintMissing, a save without a
    /// status also says so under the choice.
    void addStatusSelector(const QString &type, StatusChipSelector::Texts texts, bool hintMissing);

    /// The input of a save once every check passed.
    struct CheckedInput
    {
        QDate start;
        QDate end;
        QString boardId;
    };
    /// Checks the name, the status (noStatus when missing), the dates and the selected board
    /// (noBoard when missing); shows the first problem and gives none.
    std::optional<CheckedInput> checkInput(const QString &noStatus, const QString &noBoard);

    platform::ProviderContainer &m_container;
    std::optional<QString> m_statusId;
    QLineEdit *m_name = nullptr;
    FormField *m_nameField = nullptr;
    QPushButton *m_submit = nullptr;

private:
    DateRangeFields *m_dates = nullptr;
    StatusChipSelector *m_status = nullptr;
    bool m_hintMissingStatus = false;
};

} // namespace pelorin::board
