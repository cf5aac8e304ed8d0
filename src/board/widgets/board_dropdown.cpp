/*
 * Keeps a combo box in step with two providers, the board list and the selected board id. A change
 * of either leads to redraw, which reads both again and shows the busy bar, a message or the
 * filled dropdown. A user's choice takes the other way: it is written to the selection provider,
 * and the display follows from there. When nothing is selected, redraw starts storeFirstBoard,
 * which writes the first board's id a little later.
 */
#include "board_dropdown.h"

#include "board/services/board_providers.h"
#include "global/utils/app_exception.h"
#include "global/utils/sleep_while_alive.h"
#include "global/widgets/app_frame.h"
#include "global/widgets/busy_bar.h"
#include "global/widgets/plain_label.h"
#include "platform/json/json_text.h"
#include "platform/state/provider_container.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLoggingCategory>
#include <QProgressBar>

namespace pelorin::board {

namespace {

Q_LOGGING_CATEGORY(lcBoardPicker, "pelorin.board")

QString idOf(const QJsonObject &board)
{
    return platform::textOfValue(board.value(QStringLiteral("id")));
}

} // namespace

BoardDropdown::BoardDropdown(platform::ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_combo = new QComboBox(this);
    m_combo->setAccessibleName(QStringLiteral("Board"));
    m_combo->setPlaceholderText(QStringLiteral("Select Board"));
    m_combo->setMinimumWidth(160);
    m_combo->setMaximumWidth(240);
    // As tall as the filter bar's fields beside it.
    m_combo->setFixedHeight(40);
    m_combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    layout->addWidget(m_combo);
    m_message = global::makeLabel(QString(), this);
    layout->addWidget(m_message);
    m_progress = global::makeBusyBar(QStringLiteral("Loading boards"), this);
    m_progress->setFixedWidth(80);
    layout->addWidget(m_progress);

    // QComboBox emits activated for a user's choice and not for setCurrentIndex, so refilling the
    // list in redraw does not write a selection.
    connect(m_combo, &QComboBox::activated, this, [this](int index) {
        if (m_isFilling || index < 0)
            return;
        // Qt does not support exceptions leaving a slot, so a failed write becomes a message here.
        try {
            m_container.notifier(selectedBoardIdProvider)
                .setBoard(m_combo->itemData(index).toString());
        } catch (...) {
            global::AppFrame::showMessage(
                this, QStringLiteral("Exception: ") + global::currentExceptionText());
        }
    });
    m_container.watch(boardListProvider, this, [this](const auto &) { redraw(); });
    m_container.watch(selectedBoardIdProvider, this, [this](const auto &) { redraw(); });
}

QString BoardDropdown::messageText() const
{
    // isVisibleTo ignores whether the picker itself is on screen, so the text is also right before
    // the window is shown.
    return m_message->isVisibleTo(this) ? m_message->text() : QString();
}

void BoardDropdown::redraw()
{
    const auto list = m_container.read(boardListProvider);
    // Loading means neither a value nor an error. A list that has both passes the two checks below
    // and its boards are shown.
    const bool loading = !list.hasValue() && !list.hasError();
    m_progress->setVisible(loading);
    if (loading) {
        m_combo->hide();
        m_message->hide();
        return;
    }
    if (!list.hasValue()) {
        m_combo->hide();
        m_message->setText(QStringLiteral("Error loading boards: ") + list.errorMessage());
        m_message->show();
        return;
    }
    m_boards = list.value();
    if (m_boards.isEmpty()) {
        m_combo->hide();
        m_message->setText(QStringLiteral("No boards available for this corvale"));
        m_message->show();
        return;
    }
    m_message->hide();
    m_combo->show();
    const std::optional<QString> selected = m_container.read(selectedBoardIdProvider);
    m_isFilling = true;
    m_combo->clear();
    // Stays -1 when no board has the selected id, which leaves the placeholder showing. With three
    // boards and the last one selected it ends as 3 - 1 = 2.
    int current = -1;
    for (const QJsonObject &board : std::as_const(m_boards)) {
        const QJsonValue name = board.value(QStringLiteral("name"));
        const QString label = name.isUndefined() || name.isNull() ? QStringLiteral("Unnamed Board")
                                                                  : platform::textOfValue(name);
        m_combo->addItem(label, idOf(board));
        if (selected && idOf(board) == *selected)
            current = m_combo->count() - 1;
    }
    m_combo->setCurrentIndex(current);
    m_isFilling = false;
    // Only a missing selection is filled in. A stored id that matches none of these boards is left
    // alone.
    if (!selected)
        storeFirstBoard(idOf(m_boards.first()));
}

QCoro::Task<> BoardDropdown::storeFirstBoard(QString boardId)
{
    // redraw drops the returned task, so no caller could receive an exception; it is caught and
    // logged here.
    try {
        // After the current frame, as the picker's fallback.
        const bool alive = co_await global::sleepWhileAlive(this, std::chrono::milliseconds(0));
        // The alive test must come first, since the members may be gone after the wait. Reading
        // the selection again lets a choice made meanwhile win, and stops a second pending call
        // from overwriting the first.
        if (!alive || m_container.read(selectedBoardIdProvider))
            co_return;
        m_container.notifier(selectedBoardIdProvider).setBoard(boardId);
    } catch (...) {
        qCWarning(lcBoardPicker) << "The first board could not be stored:"
                                 << global::currentExceptionText();
    }
}

} // namespace pelorin::board
