#pragma once

#include <QDialog>

namespace pelorin::board {

/// Holds the place of a board form that is not built yet: a dialog titled with the form's
/// name ("TaskForm") and a "Close" button.
class FormStandIn : public QDialog
{
    Q_OBJECT

public:
    explicit FormStandIn(const QString &formName, QWidget *parent = nullptr);

    /// Opens the form's dialog over parent's window without waiting for it.
    static FormStandIn *openOver(QWidget *parent, const QString &formName);
};

} // namespace pelorin::board
