/*
 * Gives the base model a document's id and an equality test over whole documents, and supplies the
 * texts for display, tool tip and accessibility.
 */
#include "doc/widgets/document_list_model.h"

namespace pelorin::doc {

DocumentListModel::DocumentListModel(QObject *parent)
    : global::RecordListModel<CloudDocument>(
        [](const CloudDocument &document) { return document.id; }, parent)
{
    setSame([](const CloudDocument &a, const CloudDocument &b) { return a == b; });
}

QVariant DocumentListModel::recordData(const CloudDocument &document, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return document.name;
    case Qt::AccessibleTextRole:
        // The arg with several values fills all places in one pass, so a name containing "%2" is
        // left as it is.
        return QStringLiteral("%1, %2, %3, %4")
            .arg(document.name,
                 document.size,
                 document.folder,
                 document.isCloud ? QStringLiteral("in the cloud")
                                  : QStringLiteral("on this computer"));
    default:
        return {};
    }
}

} // namespace pelorin::doc
