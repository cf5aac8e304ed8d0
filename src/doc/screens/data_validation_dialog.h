#pragma once

#include "doc/models/data_validation.h"
#include "global/widgets/form_dialog.h"

class QComboBox;
class QLineEdit;
class QWidget;

namespace pelorin::doc {

/// "Data Validation": a type ("list", "number" or "date") with its fields and an error
/// message. Save reports a DataValidation, which keeps none of the input.
class DataValidationDialog : public global::FormDialog
{
    Q_OBJECT

public:
    explicit DataValidationDialog(QWidget *parent = nullptr);

    QComboBox *typeBox() const { return m_type; }
    QLineEdit *optionsField() const { return m_options; }
    QLineEdit *minimumField() const { return m_minimum; }
    QLineEdit *maximumField() const { return m_maximum; }
    QLineEdit *errorMessageField() const { return m_errorMessage; }
    /// The chosen type's value: "list", "number" or "date".
    QString validationType() const;

Q_SIGNALS:
    void saved(const pelorin::doc::DataValidation &validation);

private:
    void showFieldsOfType();

    QComboBox *m_type = nullptr;
    QWidget *m_listBox = nullptr;
    QWidget *m_numberBox = nullptr;
    QLineEdit *m_options = nullptr;
    QLineEdit *m_minimum = nullptr;
    QLineEdit *m_maximum = nullptr;
    QLineEdit *m_errorMessage = nullptr;
};

} // namespace pelorin::doc
