#pragma once

#include "board/widgets/dated_item_form.h"

#include <QColor>
#include <QCoro/QCoroTask>
#include <QDate>
#include <QJsonObject>

#include <optional>

class QToolButton;

namespace pelorin::global {
class RichTextBox;
}

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::board {

class EntityComments;

/// The dialog that creates a project on the selected board, or edits one given as a map with
/// the keys of Project::toJson: name, rich-text description, start and end dates, a project
/// status and one of six colours, and for an existing project its comment thread.
class ProjectForm : public DatedItemForm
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

    /// Validates and checks, then creates or updates the project; closes only on success.
    QCoro::Task<> submitForm();

    bool isEdit() const;
    QColor color() const { return m_color; }
    global::RichTextBox *descriptionBox() const { return m_description; }
    QList<QToolButton *> colorButtons() const { return m_colorButtons; }
    EntityComments *comments() const { return m_comments; }

private:
    void showColors();

    std::optional<QJsonObject> m_project;
    QColor m_color;
    global::RichTextBox *m_description = nullptr;
    QList<QToolButton *> m_colorButtons;
    EntityComments *m_comments = nullptr;
};

} // namespace pelorin::board
