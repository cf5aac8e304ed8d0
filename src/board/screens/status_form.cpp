/*
 * Supplies the wording and the service calls for a status dialog whose fields come from the colour
 * entry base. The presence of a status id decides between edit and create, both in the texts and
 * in send.
 */
#include "status_form.h"

#include "board/services/board_providers.h"
#include "platform/state/provider_container.h"

namespace pelorin::board {

namespace {
// Used when the caller passes no colour.
constexpr QRgb defaultColor = 0xFF9E9E9E;
}

QString StatusForm::typeLabel(const QString &type)
{
    // "task" becomes "T" + "ask", thus "Task"; empty text stays empty.
    return type.left(1).toUpper() + type.mid(1);
}

// Type "sprint" with an id gives the title "Edit Sprint Status" and the button "Update Sprint
// Status"; without an id they begin with "New" and "Create". A name or colour alone does not make
// it an edit. The texts can read the type because the base is initialised before m_type takes it
// over.
StatusForm::StatusForm(QWidget *origin,
                       platform::ProviderContainer &container,
                       QString type,
                       std::optional<QString> name,
                       std::optional<QColor> color,
                       std::optional<QString> statusId)
    : ColorEntryForm(origin,
                     container,
                     Texts{(statusId ? QStringLiteral("Edit ") : QStringLiteral("New "))
                               + typeLabel(type) + QStringLiteral(" Status"),
                           QStringLiteral("Status Name"),
                           QStringLiteral("Pick Status Color"),
                           (statusId ? QStringLiteral("Update ") : QStringLiteral("Create "))
                               + typeLabel(type) + QStringLiteral(" Status"),
                           QStringLiteral("Delete Status"),
                           QStringLiteral("Are you sure you want to delete this status?"),
                           false},
                     name.value_or(QString()),
                     color.value_or(QColor::fromRgba(defaultColor)),
                     statusId,
                     getAllStatusesProvider)
    , m_type(std::move(type))
{
    setObjectName(QStringLiteral("StatusForm"));
}

QCoro::Task<> StatusForm::send(std::shared_ptr<BoardService> service,
                               QString boardId,
                               QString colorText,
                               QString name)
{
    // The type is sent only on creation, so an edit changes name and colour but not the type.
    if (entryId())
        co_await service->updateStatus(colorText, *entryId(), name);
    else
        co_await service->createStatus(boardId, colorText, name, m_type);
}

QCoro::Task<> StatusForm::sendDelete(std::shared_ptr<BoardService> service)
{
    co_await service->deleteStatus(entryId().value_or(QString()));
}

} // namespace pelorin::board
