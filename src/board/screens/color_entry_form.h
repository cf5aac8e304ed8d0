#pragma once

#include "board/widgets/board_dialog.h"

#include <QColor>
#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QList>

#include <memory>
#include <optional>

class QLineEdit;
class QToolButton;

namespace pelorin::platform {
class ProviderContainer;
template <typename T>
class FutureProvider;
} // namespace pelorin::platform

namespace pelorin::board {

class BoardService;
class FormField;

/// The build the status and label forms share: a required name, a colour picked from the
/// standard swatches, and in edit mode a delete control. A failed request keeps the dialog open
/// with its entries and shows the failure in the window's message bar.
class ColorEntryForm : public BoardDialog
{
    Q_OBJECT

public:
    /// Validates, then creates or updates; with no board selected it does nothing.
    QCoro::Task<> submit();
    /// Asks, then deletes (edit mode only).
    QCoro::Task<> confirmDelete();
    /// Opens the colour picker; a picked swatch becomes the chosen colour.
    QCoro::Task<> pickColor();

    bool isEdit() const { return m_id.has_value(); }
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    QLineEdit *nameField() const { return m_name; }
    FormField *nameFormField() const { return m_nameField; }
    QToolButton *colorButton() const { return m_colorButton; }
    QPushButton *submitButton() const { return m_submit; }
    /// The delete control (edit mode), or null.
    QWidget *deleteControl() const { return m_delete; }

protected:
    struct Texts
    {
        QString title;
        QString nameLabel;
        QString pickerTitle;
        QString primary;
        QString confirmTitle;
        QString confirmText;
        /// A text button "Delete" rather than an icon button.
        bool textDelete = false;
    };

    /// id: the entry edited, none for a new one; list: the board's list a save changes.
    ColorEntryForm(QWidget *origin,
                   platform::ProviderContainer &container,
                   Texts texts,
                   const QString &name,
                   const QColor &color,
                   std::optional<QString> id,
                   const platform::FutureProvider<QList<QJsonObject>> &list);

    /// Sends the creation or the update.
    virtual QCoro::Task<> send(std::shared_ptr<BoardService> service,
                               QString boardId,
                               QString colorText,
                               QString name) = 0;
    /// Sends the deletion.
    virtual QCoro::Task<> sendDelete(std::shared_ptr<BoardService> service) = 0;

    /// The id of the entry edited, none for a new one.
    const std::optional<QString> &entryId() const { return m_id; }

    platform::ProviderContainer &m_container;

private:
    /// Marks the board's list a save changed stale.
    void refreshList();

    Texts m_texts;
    std::optional<QString> m_id;
    const platform::FutureProvider<QList<QJsonObject>> *m_list = nullptr;
    QColor m_color;
    QLineEdit *m_name = nullptr;
    FormField *m_nameField = nullptr;
    QToolButton *m_colorButton = nullptr;
    QPushButton *m_submit = nullptr;
    QWidget *m_delete = nullptr;
};

} // namespace pelorin::board
