#include "mention_candidate_model.h"

#include "global/widgets/name_circle.h"
#include "global/widgets/theme.h"

#include <QPainter>

namespace pelorin::convo {

namespace {

const QString idKey = QStringLiteral("id");
const QString displayKey = QStringLiteral("display");

} // namespace

MentionCandidateModel::MentionCandidateModel(QObject *parent)
    : RecordListModel(
        [](const MentionCandidate &candidate) {
            return candidate.value(idKey) + QLatin1Char('\n') + candidate.value(displayKey);
        },
        parent)
{
    setSame([](const MentionCandidate &a, const MentionCandidate &b) { return a == b; });
}

QVariant MentionCandidateModel::recordData(const MentionCandidate &candidate, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
        return candidate.value(displayKey);
    case Qt::AccessibleTextRole:
        return candidate.value(displayKey) + QStringLiteral(", ") + candidate.value(idKey);
    case IdRole:
        return candidate.value(idKey);
    default:
        return {};
    }
}

void MentionCandidateDelegate::paint(QPainter *painter,
                                     const QStyleOptionViewItem &option,
                                     const QModelIndex &index) const
{
    paintRowBackground(painter, option);
    const QString display = index.data(Qt::DisplayRole).toString();
    const QString id = index.data(MentionCandidateModel::IdRole).toString();
    const QRect rect = option.rect;
    const QRect circle(rect.left() + 12, rect.center().y() - 14, 28, 28);
    global::paintNameCircle(painter,
                            circle,
                            display,
                            display.left(1).toUpper(),
                            global::Theme::font(10, QFont::DemiBold));
    const int left = circle.right() + 12;
    drawElidedText(painter,
                   QRect(left, rect.top() + 5, rect.right() - left - 8, 20),
                   display,
                   global::Theme::font(10.5),
                   global::Theme::colors().onSurface);
    drawElidedText(painter,
                   QRect(left, rect.top() + 24, rect.right() - left - 8, 18),
                   id,
                   global::Theme::font(9),
                   QColor(global::Theme::Shade::grey600));
}

} // namespace pelorin::convo
