#pragma once
// The chart-of-accounts code: five levels of 1, 1, 2, 2 and 3 digits, shown
// with a point between levels ("1.2.03.04.005"). A code of level n holds the
// digits of every level up to n. Lengths are taken without surrounding blanks;
// a text of any other length passes through unchanged.
#include <QString>
#include <QStringView>

namespace qpx {

// Bare digits (1, 2, 4, 6 or 9 of them) to the shown form.
QString MascaraConta(QStringView codigo);
// The shown form (1, 3, 6, 9 or 13 characters) back to the bare digits.
QString RetiraMascaraConta(QStringView codigo);
// True when the text is already in the shown form: one character, or a second
// character that is the level point. False for an empty text.
bool ContaMascarada(QStringView codigo);

} // namespace qpx
