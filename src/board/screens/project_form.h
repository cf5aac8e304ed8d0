#pragma once

#include "board/widgets/board_dialog.h"

#include <QColor>
#include <QCoro/QCoroTask>
#include <QDate>
#include <QJsonObject>

#include <optional>

class QLineEdit;
class QToolButton;

namespace pelorin::global {
class RichTextBox;
}

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::board {

class DateRangeFields;
class EntityComments;
class FormField;
class StatusChipSelector;

/// The dialog that creates a project on the selected board, or edits one given as a map with
/// the keys of Project::toJson: name, rich-text description, start and end dates, a project
/// status and one of six colours, and for an existing project its comment thread.
class ProjectForm : public BoardDialog
{
    Q_OBJECT

public:
    /// The colour choices in their order.
    static const QList<QRgb> &colorChoices();
    /// A colour text as the form reads it: blue when empty; "ff" put in front of a text of 7
    /// characters; the rest read as hexadecimal after the first "#" (blue when it is not).
    static QColor parseColor(const std::optional<QString> &text);

    ProjectForm(QWidget *origin,
                platform::ProviderContainer &container,
                std::optional<QJsonObject> project = std::nullopt);

    static ProjectForm *openOver(QWidget *origin,
                                 platform::ProviderContainer &container,
                                 std::optional<QJsonObject> project = std::nullopt);

    /// Validates and checks, then creates or updates the project; closes only on success.
    QCoro::Task<> submitForm();

    bool isEdit() const;
    QColor color() const { return m_color; }
    QLineEdit *nameField() const { return m_name; }
    FormField *nameFormField() const { return m_nameField; }
    global::RichTextBox *descriptionBox() const { return m_description; }
    /// The start and end dates.
    DateRangeFields *dates() const { return m_dates; }
    StatusChipSelector *statusSelector() const { return m_status; }
    QList<QToolButton *> colorButtons() const { return m_colorButtons; }
    QPushButton *submitButton() const { return m_submit; }
    EntityComments *comments() const { return m_comments; }

private:
    void showColors();

    platform::ProviderContainer &m_container;
    std::optional<QJsonObject> m_project;
    std::optional<QString> m_statusId;
    QColor m_color;
    QLineEdit *m_name = nullptr;
    FormField *m_nameField = nullptr;
    global::RichTextBox *m_description = nullptr;
    DateRangeFields *m_dates = nullptr;
    StatusChipSelector *m_status = nullptr;
    QList<QToolButton *> m_colorButtons;
    QPushButton *m_submit = nullptr;
    EntityComments *m_comments = nullptr;
};

} // namespace pelorin::board
