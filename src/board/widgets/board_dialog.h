#pragma once

#include "global/widgets/message_bar.h"
#include "global/widgets/panel_dialog.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <functional>
#include <optional>
#include <utility>

class QLineEdit;
class QPushButton;

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::board {

class FormField;

/// The board's forms in the kit's dialog frame: header with the title and the close control, a
/// scrolling body for the fields and a bottom bar. Its messages go to the window's message bar.
class BoardDialog : public global::PanelDialog
{
    Q_OBJECT

public:
    /// How the panel takes its place in the window.
    struct Sizing
    {
        /// Widest panel; 0: the window's width.
        int maxWidth = 600;
        /// Highest panel, as a share of the window's height.
        qreal maxHeightShare = 0.9;
        /// When set, the width is 80 % of the window's, or 95 % up to 600 pixels wide.
        bool widthByShare = false;
    };

    BoardDialog(QWidget *origin, const QString &title, Sizing sizing);

    /// The kit's sizing for a board sizing.
    static PanelDialog::Sizing frameSizing(const Sizing &sizing);
    /// The panel's place in a window of the given size for a content of contentHeight.
    static QRect panelGeometry(const QSize &window, const Sizing &sizing, int contentHeight)
    {
        return PanelDialog::panelGeometry(window, frameSizing(sizing), contentHeight);
    }

    /// Makes a Dialog of args (its origin first), opens it over the origin's window and returns
    /// it.
    template <typename Dialog, typename... Args>
    static Dialog *openNew(Args &&...args)
    {
        auto *dialog = new Dialog(std::forward<Args>(args)...);
        dialog->open();
        return dialog;
    }
    /// True until the dialog starts closing; a form acts after a wait only while this holds.
    bool isOpen() const { return !isClosing(); }
    /// Shows a 4 s message in the window's message bar.
    void showMessage(const QString &text,
                     global::MessageKind kind = global::MessageKind::Plain) const;
    /// Gives the header the light primary fill and a divider under it.
    void setTintedHeader();

protected:
    /// Adds a name field to the body: a line edit holding text, the icon at its start, under
    /// caption.
    std::pair<QLineEdit *, FormField *>
    addNameField(const QString &icon, const QString &caption, const QString &text = {});

    /// Adds the Cancel button and the primary button with text, which runs submit.
    QPushButton *addSubmitButtons(const QString &text, std::function<void()> submit);
    /// The board selected in scope, or none after showing missing.
    std::optional<QString> selectedBoard(platform::ProviderContainer *scope,
                                         const QString &missing) const;

    /// The end of a form's submit, once its input passed: waits for the encryption key, runs
    /// write (which reads the input then), then calls written, shows success unless it is empty
    /// and closes. A failure shows errorPrefix and its text; the form stays open with its input.
    template <typename Write>
    QCoro::Task<> save(platform::ProviderContainer *scope,
                       Write write,
                       std::function<void()> written,
                       QString success,
                       QString errorPrefix = QStringLiteral("Error: "));

private:
    QCoro::Task<> untilKeyReady(platform::ProviderContainer *scope);
    void showCurrentFailure(const QString &prefix) const;
};

template <typename Write>
QCoro::Task<> BoardDialog::save(platform::ProviderContainer *scope,
                                Write write,
                                std::function<void()> written,
                                QString success,
                                QString errorPrefix)
{
    QPointer<BoardDialog> self(this);
    try {
        co_await untilKeyReady(scope);
        if (!self || !self->isOpen())
            co_return;
        co_await write();
        if (!self || !self->isOpen())
            co_return;
        written();
        if (!success.isEmpty())
            showMessage(success, global::MessageKind::Success);
        dismiss();
    } catch (...) {
        if (self && self->isOpen())
            self->showCurrentFailure(errorPrefix);
    }
}

} // namespace pelorin::board
