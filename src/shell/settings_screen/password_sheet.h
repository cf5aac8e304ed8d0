#pragma once

#include <QString>
#include <QWidget>

namespace pelorin::shell {

/// What the password sheet's three fields last reported; the settings dialog keeps them across
/// openings of the sheet until a successful change empties them.
struct PasswordTexts
{
    QString current;
    QString next;
    QString confirmation;

    /// The message that stops a save ("Please fill all password fields", "Passwords do not
    /// match"), or the empty text when the change may be sent.
    QString problem() const;
    void clear() { *this = PasswordTexts(); }
};

/// The content of the "Change Password" sheet: three obscured fields, empty at each opening,
/// and "Save Changes". Every edit is reported with fieldEdited.
class PasswordSheet : public QWidget
{
    Q_OBJECT

public:
    enum class Field { Current, Next, Confirmation };

    explicit PasswordSheet(QWidget *parent = nullptr);

Q_SIGNALS:
    void fieldEdited(pelorin::shell::PasswordSheet::Field field, const QString &text);
    void saveRequested();
};

} // namespace pelorin::shell
