/*
 * Runs a dialog that creates, changes or deletes a named and coloured entry of a board; whether an
 * id was given decides between new and edit mode. Subclasses supply the texts and the requests,
 * send and sendDelete. This code checks the input, wraps the request in a closure and passes it to
 * save together with refreshList. The chosen colour is kept in m_color, and setColor keeps the
 * button's look in step with it.
 */
#include "color_entry_form.h"

#include "board/services/board_providers.h"
#include "board/widgets/form_field.h"
#include "global/utils/color_hex.h"
#include "global/utils/signal_waiter.h"
#include "global/widgets/block_color_picker.h"
#include "global/widgets/confirm_dialog.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/theme.h"
#include "platform/state/future_provider.h"
#include "platform/state/provider_container.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <tuple>

namespace pelorin::board {

// The base class is built before the members, so texts.title is read before texts is moved into
// m_texts; the body must use m_texts. The list provider is kept by address and has to outlive the
// form.
ColorEntryForm::ColorEntryForm(QWidget *origin,
                               platform::ProviderContainer &container,
                               Texts texts,
                               const QString &name,
                               const QColor &color,
                               std::optional<QString> id,
                               const platform::FutureProvider<QList<QJsonObject>> &list)
    : BoardDialog(origin, texts.title, Sizing{500, 0.45})
    , m_container(container)
    , m_texts(std::move(texts))
    , m_id(std::move(id))
    , m_list(&list)
{
    std::tie(m_name, m_nameField) =
        addNameField(QStringLiteral("tag-outline"), m_texts.nameLabel, name);

    auto *colorRow = new QHBoxLayout;
    colorRow->setSpacing(12);
    colorRow->addWidget(global::makeLabel(QStringLiteral("Color:"), this));
    m_colorButton = new QToolButton(this);
    m_colorButton->setAccessibleName(m_texts.pickerTitle);
    m_colorButton->setToolTip(m_texts.pickerTitle);
    m_colorButton->setFixedSize(32, 32);
    m_colorButton->setCursor(Qt::PointingHandCursor);
    // The returned task is dropped here and at the other buttons. A QCoro task starts at once and
    // runs on without its handle.
    connect(m_colorButton, &QToolButton::clicked, this, [this] { pickColor(); });
    colorRow->addWidget(m_colorButton);
    colorRow->addStretch(1);
    bodyLayout()->addLayout(colorRow);
    bodyLayout()->addStretch(1);
    // Styles the button as well, so it can only be called once m_colorButton exists.
    setColor(color);

    if (isEdit()) {
        auto *remove = new QPushButton(this);
        remove->setAccessibleName(QStringLiteral("Delete"));
        remove->setToolTip(QStringLiteral("Delete"));
        remove->setIcon(
            global::IconFont::icon(QStringLiteral("delete"), global::Theme::colors().error, 22));
        remove->setIconSize(QSize(22, 22));
        global::Theme::setButtonVariant(remove, global::Theme::ButtonVariant::Text);
        if (m_texts.textDelete) {
            remove->setText(QStringLiteral("Delete"));
            remove->setStyleSheet(QStringLiteral("QPushButton { color: %1; }")
                                      .arg(global::Theme::colors().error.name()));
        }
        connect(remove, &QPushButton::clicked, this, [this] { confirmDelete(); });
        // Index 0 puts the control at the start of the bar, ahead of whatever it already holds.
        bottomBar()->insertWidget(0, remove);
        m_delete = remove;
    }
    m_submit = addSubmitButtons(m_texts.primary, [this] { submit(); });
}

// The radius of 16 is half the button's fixed 32, which makes it a circle. HexArgb keeps the
// colour's alpha in the style sheet.
void ColorEntryForm::setColor(const QColor &color)
{
    m_color = color;
    m_colorButton->setStyleSheet(
        QStringLiteral("QToolButton { background: %1; border: 2px solid %2; border-radius: 16px; } "
                       "QToolButton:focus { border-color: %3; }")
            .arg(color.name(QColor::HexArgb),
                 global::Theme::colors().outlineVariant.name(),
                 global::Theme::colors().primary.name()));
}

// Each swatch signal sets the colour and dismisses the picker; closing it in another way leaves
// the colour as it was.
QCoro::Task<> ColorEntryForm::pickColor()
{
    QPointer<ColorEntryForm> self(this);
    auto *picker = new BoardDialog(this, m_texts.pickerTitle, Sizing{360, 0.9});
    auto *swatches = new global::BlockColorPicker(
        global::BlockColorPicker::standardSwatches(), m_color, 5, picker);
    picker->bodyLayout()->addWidget(swatches, 0, Qt::AlignHCenter);
    picker->addCancelButton();
    // The swatch handler holds the picker weakly, so it does not call dismiss on a dialog that has
    // already been deleted.
    QPointer<BoardDialog> open(picker);
    connect(swatches, &global::BlockColorPicker::colorChanged, this, [this, open](const QColor &c) {
        setColor(c);
        if (open)
            open->dismiss();
    });
    picker->open();
    co_await picker->untilClosed();
    Q_UNUSED(self);
}

void ColorEntryForm::refreshList()
{
    m_container.invalidate(*m_list);
}

// The name is checked first, so an empty one stops here before any request. The board is the one
// selected when submitting, not when the dialog was opened.
QCoro::Task<> ColorEntryForm::submit()
{
    if (!m_nameField->checkFilled())
        co_return;
    platform::ProviderContainer *scope = &m_container;
    const std::optional<QString> boardId = scope->read(selectedBoardIdProvider);
    // No board: nothing to save to, and nothing to tell.
    if (!boardId)
        co_return;
    // The board's id is copied in, so a later change of selection does not redirect the request.
    // The service, colour and name are read only when the closure runs.
    auto write = [this, scope, boardId = *boardId] {
        return send(scope->read(boardServiceProvider),
                    boardId,
                    global::colorToHex(m_color),
                    m_name->text().trimmed());
    };
    co_await save(
        scope, std::move(write), [this] { refreshList(); }, QString(), QString());
}

QCoro::Task<> ColorEntryForm::confirmDelete()
{
    if (!isEdit())
        co_return;
    QPointer<ColorEntryForm> self(this);
    const bool yes =
        co_await global::ConfirmDialog::ask(this, m_texts.confirmTitle, m_texts.confirmText);
    // The form may have been destroyed or closed while the question was open. self has to be
    // tested before anything below uses this.
    if (!yes || !self || !self->isOpen())
        co_return;
    platform::ProviderContainer *scope = &m_container;
    auto write = [this, scope] {
        return sendDelete(scope->read(boardServiceProvider));
    };
    co_await save(
        scope, std::move(write), [this] { refreshList(); }, QString(), QString());
}

} // namespace pelorin::board
