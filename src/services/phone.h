#pragma once
// Phone numbers are stored as bare digits and shown with their punctuation:
// 7 digits "999-9999", 8 "9999-9999", 10 "(999) 999-9999", 11 "(999) 9999-9999"
// (a three-digit area code). Lengths are taken without surrounding blanks; a
// text of any other length passes through unchanged in both directions, so a
// number typed with 9, 12 or more digits is kept as typed.
#include <QString>
#include <QStringView>

namespace qpx {

QString FormataTelefone(QStringView telefone);
// Undoes FormataTelefone for the four forms it writes (8, 9, 14, 15 characters);
// any other text, such as a bare 8- or 9-digit number, passes through unchanged.
QString LimpaTelefone(QStringView telefone);

} // namespace qpx
