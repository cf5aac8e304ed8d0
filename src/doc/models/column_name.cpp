#include "doc/models/column_name.h"

namespace pelorin::doc {

QString ColumnName::fromIndex(qint64 index)
{
    QString name;
    for (qint64 n = index + 1; n > 0; n = (n - 1) / 26)
        name.prepend(QChar(char16_t(u'A' + (n - 1) % 26)));
    return name;
}

qint64 ColumnName::toIndex(QStringView name)
{
    qint64 c = 0;
    for (const QChar character : name) {
        c = c * 26 + (qint64(character.unicode()) - 64);
        // Saturates: a name this long names no column of any sheet.
        if (c > kOutside)
            return kOutside;
        if (c < -kOutside)
            return -kOutside;
    }
    return c - 1;
}

} // namespace pelorin::doc
