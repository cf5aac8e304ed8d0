#pragma once

#include "board/widgets/board_dialog.h"

#include <QCoro/QCoroTask>

class QLineEdit;
class QPlainTextEdit;

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::board {

class FormField;
class MemberPicker;

/// The dialog that creates a board in the current Corvale: a name, a description and members
/// chosen among the Corvale's other members. The new board is listed, not selected.
class BoardForm : public BoardDialog
{
    Q_OBJECT

public:
    BoardForm(QWidget *origin, platform::ProviderContainer &container);

    /// Validates, then creates the board; closes only on success.
    QCoro::Task<> submitForm();

    QLineEdit *nameField() const { return m_name; }
    FormField *nameFormField() const { return m_nameField; }
    QPlainTextEdit *descriptionField() const { return m_description; }
    FormField *descriptionFormField() const { return m_descriptionField; }
    MemberPicker *memberPicker() const { return m_members; }
    QPushButton *submitButton() const { return m_submit; }

private:
    platform::ProviderContainer &m_container;
    QLineEdit *m_name = nullptr;
    FormField *m_nameField = nullptr;
    QPlainTextEdit *m_description = nullptr;
    FormField *m_descriptionField = nullptr;
    MemberPicker *m_members = nullptr;
    QPushButton *m_submit = nullptr;
};

} // namespace pelorin::board
