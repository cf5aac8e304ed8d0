/*
 * Sets up the message list and sends clicks and the activating keys out through one signal,
 * emailActivated. Whether the empty text shows is worked out afresh by updateEmptyText when a
 * model is set and whenever it reports rows inserted, rows removed or a reset.
 */
#include "email_list_view.h"

#include "email_list_delegate.h"
#include "global/widgets/plain_label.h"
#include "mail_look.h"

#include <QKeyEvent>

namespace pelorin::mail {

EmailListView::EmailListView(QWidget *parent)
    : QListView(parent)
{
    setObjectName(QStringLiteral("emailList"));
    setAccessibleName(QStringLiteral("Messages"));
    setItemDelegate(new EmailListDelegate(this));
    setFrameShape(QFrame::NoFrame);
    setUniformItemSizes(true);
    setMouseTracking(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setCursor(Qt::PointingHandCursor);

    // The label is a child of the viewport, so it lies over the area where rows would be and
    // shares its coordinates.
    m_empty = new global::PlainLabel(QStringLiteral("No emails found."), viewport());
    m_empty->setObjectName(QStringLiteral("noEmailsLabel"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(MailLook::grey().name()));
    m_empty->setFont(MailLook::font(14));
    m_empty->hide();

    connect(this, &QAbstractItemView::clicked, this, &EmailListView::emailActivated);
}

void EmailListView::setModel(QAbstractItemModel *model)
{
    QListView::setModel(model);
    if (model) {
        connect(model, &QAbstractItemModel::rowsInserted, this, &EmailListView::updateEmptyText);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &EmailListView::updateEmptyText);
        connect(model, &QAbstractItemModel::modelReset, this, &EmailListView::updateEmptyText);
    }
    // The new model may already hold rows, or be null, and neither case brings a signal.
    updateEmptyText();
}

void EmailListView::keyPressEvent(QKeyEvent *event)
{
    const QModelIndex current = currentIndex();
    const bool activates = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter
                           || event->key() == Qt::Key_Space;
    // Without a current row there is nothing to activate, so the key falls through to the list's
    // own handling.
    if (activates && current.isValid()) {
        Q_EMIT emailActivated(current);
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

void EmailListView::resizeEvent(QResizeEvent *event)
{
    QListView::resizeEvent(event);
    // No layout manages the label, so it is fitted to the viewport by hand.
    m_empty->setGeometry(viewport()->rect());
}

void EmailListView::updateEmptyText()
{
    // A view without a model counts as empty.
    const bool empty = !model() || model()->rowCount() == 0;
    m_empty->setVisible(empty);
    setAccessibleDescription(empty ? m_empty->text() : QString());
}

} // namespace pelorin::mail
