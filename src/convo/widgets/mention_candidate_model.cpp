/*
 * Gives the mention popup its rows, with the display text as title, the id as subtitle and a
 * letter as picture, through the roles of the suggestion row delegate.
 */
#include "mention_candidate_model.h"

#include "global/widgets/suggestion_row_delegate.h"
#include "global/widgets/type_ahead_field.h"

namespace pelorin::convo {

namespace {

const QString idKey = QStringLiteral("id");
const QString displayKey = QStringLiteral("display");

} // namespace

MentionCandidateModel::MentionCandidateModel(QObject *parent)
    : RecordListModel(
        [](const MentionCandidate &candidate) {
            // Two candidates with the same id but different display texts stay separate rows. The
            // line feed keeps the parts apart: without it "ab" with "c" and "a" with "bc" would
            // share a key.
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
    case global::SuggestionRowDelegate::SubtitleRole:
        return candidate.value(idKey);
    case global::SuggestionRowDelegate::PictureRole:
        return int(global::SuggestionPicture::Letter);
    default:
        return {};
    }
}

} // namespace pelorin::convo
