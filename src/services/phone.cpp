#include "services/phone.h"

#include "services/textpieces.h"

namespace qpx {

using text::mid;

QString FormataTelefone(QStringView t)
{
    switch (text::trimmedBlanks(t).size()) {
    case 7:
        return text::concat(mid(t, 1, 3), u'-', mid(t, 4, 4));
    case 8:
        return text::concat(mid(t, 1, 4), u'-', mid(t, 5, 4));
    case 10:
        return text::concat(u'(', mid(t, 1, 3), u") ", mid(t, 4, 3), u'-', mid(t, 7, 4));
    case 11:
        return text::concat(u'(', mid(t, 1, 3), u") ", mid(t, 4, 4), u'-', mid(t, 8, 4));
    default:
        return t.toString();
    }
}

// Only a text in one of the forms FormataTelefone writes loses its punctuation:
// a bare number of 8 or 9 digits (a mobile number, typed and left as it is)
// must not lose a digit on its way to the database.
QString LimpaTelefone(QStringView t)
{
    auto is = [t](qsizetype pos, char16_t c) { return text::at(t, pos) == QChar(c); };
    switch (text::trimmedBlanks(t).size()) {
    case 8:
        if (is(4, u'-')) return text::concat(mid(t, 1, 3), mid(t, 5, 4));
        break;
    case 9:
        if (is(5, u'-')) return text::concat(mid(t, 1, 4), mid(t, 6, 4));
        break;
    case 14:
        if (is(1, u'(') && is(5, u')') && is(6, u' ') && is(10, u'-'))
            return text::concat(mid(t, 2, 3), mid(t, 7, 3), mid(t, 11, 4));
        break;
    case 15:
        if (is(1, u'(') && is(5, u')') && is(6, u' ') && is(11, u'-'))
            return text::concat(mid(t, 2, 3), mid(t, 7, 4), mid(t, 12, 4));
        break;
    }
    return t.toString();
}

} // namespace qpx
