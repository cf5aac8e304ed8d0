#include "participant_list.h"

#include "global/utils/app_exception.h"
#include "global/widgets/app_frame.h"
#include "global/widgets/bottom_sheet.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/theme.h"
#include "meetings/services/meeting_providers.h"
#include "meetings/widgets/meeting_sheet.h"
#include "meetings/widgets/participant_list_model.h"
#include "meetings/widgets/participant_row_delegate.h"
#include "platform/state/provider_container.h"

#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QProgressBar>
#include <QVBoxLayout>

namespace pelorin::meetings {

using global::Theme;

ParticipantList::ParticipantList(platform::ProviderContainer &container,
                                 QString meetingId,
                                 QWidget *parent)
    : QWidget(parent)
    , m_model(new ParticipantListModel(this))
{
    setObjectName(QStringLiteral("participantList"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 4, 16, 12);
    column->setSpacing(8);
    auto *title = global::makeLabel(QStringLiteral("Participants"), this);
    title->setObjectName(QStringLiteral("sheetHeading"));
    title->setFont(Theme::font(14, QFont::DemiBold));
    column->addWidget(title);
    m_progress = new QProgressBar(this);
    m_progress->setAccessibleName(QStringLiteral("Loading participants"));
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedSize(160, 4);
    column->addWidget(m_progress, 0, Qt::AlignCenter);
    m_message = global::makeLabel(QString(), this, true);
    m_message->setObjectName(QStringLiteral("participantsMessage"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setMinimumHeight(80);
    column->addWidget(m_message, 1);
    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("participantRows"));
    m_list->setAccessibleName(QStringLiteral("Participants"));
    m_list->setModel(m_model);
    m_list->setItemDelegate(new ParticipantRowDelegate(m_list));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setUniformItemSizes(true);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setMinimumHeight(ParticipantRowDelegate::rowHeight * 4);
    column->addWidget(m_list, 1);
    container.watch(
        participantListProvider(meetingId),
        this,
        [this](const platform::AsyncValue<QList<ParticipantModel>> &value) { render(value); });
}

void ParticipantList::render(const platform::AsyncValue<QList<ParticipantModel>> &value)
{
    const bool failed = !value.hasValue() && value.hasError();
    m_progress->setVisible(!value.hasValue() && !failed);
    QString text;
    if (failed)
        text = QStringLiteral("Error: ") + global::shownFailureText(value.errorMessage());
    else if (value.hasValue() && value.value().isEmpty())
        text = QStringLiteral("No participants");
    m_message->setText(text);
    m_message->setVisible(!text.isEmpty());
    m_model->setRecords(value.hasValue() ? value.value() : QList<ParticipantModel>{});
    m_list->setVisible(m_model->rowCount() > 0);
}

QCoro::Task<>
showParticipantsModal(QWidget *context, platform::ProviderContainer &container, QString meetingId)
{
    global::AppFrame *frame = MeetingSheet::rootFrame(context);
    if (!frame)
        co_return;
    QPointer<global::BottomSheet> sheet =
        frame->showBottomSheet(new ParticipantList(container, std::move(meetingId)));
    if (sheet)
        co_await sheet->untilClosed();
}

} // namespace pelorin::meetings
