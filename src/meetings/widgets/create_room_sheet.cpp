/*
 * Shows a form with one field in a bottom sheet and turns its text into a new room. The button and
 * the Return key both lead to create(), a coroutine that awaits the provider, then invalidates the
 * rooms list and dismisses the sheet. The widget may be destroyed during that wait, so the code
 * after it touches no member.
 */
#include "create_room_sheet.h"

#include "global/widgets/bottom_sheet.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/theme.h"
#include "meetings/services/meeting_providers.h"
#include "meetings/widgets/meeting_action_button.h"
#include "meetings/widgets/meeting_sheet.h"
#include "platform/state/provider_container.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace pelorin::meetings {

using global::Theme;

CreateRoomSheet::CreateRoomSheet(platform::ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(QStringLiteral("createRoomSheet"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 8, 24, 20);
    column->setSpacing(14);
    auto *title = global::makeLabel(QStringLiteral("Create New Meeting Space"), this, true);
    title->setObjectName(QStringLiteral("sheetHeading"));
    title->setFont(Theme::font(14, QFont::DemiBold));
    column->addWidget(title);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("roomNameField"));
    m_name->setAccessibleName(QStringLiteral("Meeting Space Name"));
    m_name->setPlaceholderText(QStringLiteral("Meeting Space Name"));
    Theme::setFieldVariant(m_name, Theme::FieldVariant::Outlined);
    column->addWidget(m_name);
    m_create = new QPushButton(QStringLiteral("Create"), this);
    m_create->setObjectName(QStringLiteral("createRoomButton"));
    m_create->setAccessibleName(QStringLiteral("Create"));
    applyMeetingAccent(m_create);
    column->addWidget(m_create);
    // The returned task is dropped here; a QCoro task runs on without being awaited, and create()
    // catches a failure of the request itself.
    connect(m_create, &QPushButton::clicked, this, [this] { create(); });
    connect(m_name, &QLineEdit::returnPressed, this, [this] { create(); });
}

QCoro::Task<> CreateRoomSheet::show(QWidget *context, platform::ProviderContainer &container)
{
    return MeetingSheet::showOver(
        context, [&container](global::AppFrame *) { return new CreateRoomSheet(container); });
}

QCoro::Task<> CreateRoomSheet::create()
{
    // Taken before the wait, because afterwards this pointer alone tells whether the widget still
    // exists.
    QPointer<CreateRoomSheet> self(this);
    const QString name = m_name->text().trimmed();
    // The name is trimmed first, so "  Team " creates "Team" and a field of blanks ends here
    // without a request.
    if (name.isEmpty())
        co_return;
    // A local reference, since m_container could not be read once the widget is gone. The
    // container itself must outlive the wait.
    platform::ProviderContainer &container = m_container;
    try {
        const platform::Identity<CreateRoomParams> change = params(CreateRoomParams{name});
        QCoro::Task<MeetingRoom> created = container.future(createRoomProvider(change));
        co_await std::move(created);
        // Done even if the sheet has been closed meanwhile, as the room exists by now. A failed
        // creation throws above and leaves the list as it was.
        container.invalidate(roomsProvider);
        if (self) {
            if (global::BottomSheet *sheet = global::BottomSheet::of(self))
                sheet->dismiss();
        }
    } catch (...) {
        // A failed creation keeps the sheet open with the name in it and says nothing.
    }
}

} // namespace pelorin::meetings
