#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QToolButton;

namespace pelorin::doc {

/// The row "fx", the formula field and its "Insert Function" and "Apply Formula" buttons.
/// Enter in the field applies nothing.
class FormulaBar : public QWidget
{
    Q_OBJECT

public:
    explicit FormulaBar(QWidget *parent = nullptr);

    QLineEdit *field() const { return m_field; }
    QToolButton *insertFunctionButton() const { return m_insert; }
    QToolButton *applyButton() const { return m_apply; }
    void setDark(bool dark);

Q_SIGNALS:
    /// The field gained the keyboard focus.
    void fieldFocused();
    void insertFunctionRequested();
    void applyRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void paintIcons();

    QLabel *m_label = nullptr;
    QLineEdit *m_field = nullptr;
    QToolButton *m_insert = nullptr;
    QToolButton *m_apply = nullptr;
    bool m_dark = false;
    // Whether a look was applied yet: the same one again is not applied twice.
    bool m_themed = false;
};

} // namespace pelorin::doc
