/*
 * Converts account codes between bare digits and the pointed form. The trimmed length alone
 * selects the level, and fixed positions, counted from 1, then pick the pieces; whether they are
 * digits is not checked.
 */
#include "services/accountmask.h"

#include "services/textpieces.h"

namespace qpx {

using text::mid;

QString MascaraConta(QStringView c)
{
    const QChar dot(u'.');
    switch (text::trimmedBlanks(c).size()) {
    case 1:
        return mid(c, 1, 1).toString();
    case 2:
        return text::concat(mid(c, 1, 1), dot, mid(c, 2, 1));
    case 4:
        // Four digits reach the third level: "1203" becomes "1.2.03".
        return text::concat(mid(c, 1, 1), dot, mid(c, 2, 1), dot, mid(c, 3, 2));
    case 6:
        return text::concat(mid(c, 1, 1), dot, mid(c, 2, 1), dot, mid(c, 3, 2), dot, mid(c, 5, 2));
    case 9:
        return text::concat(mid(c, 1, 1), dot, mid(c, 2, 1), dot, mid(c, 3, 2), dot, mid(c, 5, 2),
                            dot, mid(c, 7, 3));
    default:
        return c.toString();
    }
}

QString RetiraMascaraConta(QStringView c)
{
    switch (text::trimmedBlanks(c).size()) {
    case 1:
        return mid(c, 1, 1).toString();
    case 3:
        return text::concat(mid(c, 1, 1), mid(c, 3, 1));
    case 6:
        return text::concat(mid(c, 1, 1), mid(c, 3, 1), mid(c, 5, 2));
    case 9:
        return text::concat(mid(c, 1, 1), mid(c, 3, 1), mid(c, 5, 2), mid(c, 8, 2));
    case 13:
        // Positions 2, 4, 7 and 10 hold the points and are skipped, so "1.2.03.04.005" gives
        // "120304005".
        return text::concat(mid(c, 1, 1), mid(c, 3, 1), mid(c, 5, 2), mid(c, 8, 2), mid(c, 11, 3));
    default:
        return c.toString();
    }
}

bool ContaMascarada(QStringView c)
{
    // A single character has no point in either form, so it counts as already shown.
    if (c.size() == 1) return true;
    return c.size() > 1 && c[1] == u'.';
}

} // namespace qpx
