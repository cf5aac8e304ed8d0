/*
 * Supplies the shared colour entry form with the texts and requests for labels. The optional
 * labelId sets the mode: with it the title and button speak of editing and send updates that
 * label, without it they speak of a new one and send creates it.
 */
#include "label_form.h"

#include "board/services/board_providers.h"
#include "platform/state/provider_container.h"

namespace pelorin::board {

namespace {
// Used when the caller passes no colour.
constexpr QRgb defaultColor = 0xFF3F51B5;
}

LabelForm::LabelForm(QWidget *origin,
                     platform::ProviderContainer &container,
                     std::optional<QString> name,
                     std::optional<QColor> color,
                     std::optional<QString> labelId)
    : ColorEntryForm(
        origin,
        container,
        Texts{labelId ? QStringLiteral("Edit Label") : QStringLiteral("New Label"),
              QStringLiteral("Label Name"),
              QStringLiteral("Pick Label Color"),
              labelId ? QStringLiteral("Update Label") : QStringLiteral("Create Label"),
              QStringLiteral("Delete Label?"),
              QStringLiteral("Are you sure you want to delete this label?"),
              true},
        name.value_or(QString()),
        color.value_or(QColor::fromRgba(defaultColor)),
        labelId,
        getAllLabelsProvider)
{
    setObjectName(QStringLiteral("LabelForm"));
}

QCoro::Task<> LabelForm::send(std::shared_ptr<BoardService> service,
                              QString boardId,
                              QString colorText,
                              QString name)
{
    // An update finds its label by the id alone, so boardId matters only for a new label.
    if (entryId())
        co_await service->updateLabel(colorText, *entryId(), name);
    else
        co_await service->createLabel(boardId, colorText, name);
}

QCoro::Task<> LabelForm::sendDelete(std::shared_ptr<BoardService> service)
{
    // The empty text stands in for a missing id, so value_or never throws here.
    co_await service->deleteLabel(entryId().value_or(QString()));
}

} // namespace pelorin::board
