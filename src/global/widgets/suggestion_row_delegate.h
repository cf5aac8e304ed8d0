#pragma once

#include "global/widgets/fixed_height_row_delegate.h"

namespace pelorin::global {

/// The one look of a suggestion row in every picker (type-ahead fields, the mention list): an
/// optional round mark (a person glyph or the title's first letter), the title and, under it in
/// grey, the subtitle. Rows share one height, whether they show a mark or a subtitle or not.
class SuggestionRowDelegate : public FixedHeightRowDelegate
{
    Q_OBJECT

public:
    /// What the model gives besides the title (Qt::DisplayRole).
    enum Role {
        SubtitleRole = Qt::UserRole + 40, ///< the grey line under the title; none when empty
        PictureRole,                      ///< a SuggestionPicture, as an int
    };

    static constexpr int rowHeight = 52;

    explicit SuggestionRowDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter,
               const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
};

} // namespace pelorin::global
