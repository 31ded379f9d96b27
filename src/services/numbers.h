#pragma once
// Readers of the amounts the screens show in the Brazilian form ("1.234,56").
//
// ConverteNumero reads any such text, signed: after a leading "-" (or "+"), the
// last "," or "." is the decimal separator and every other "," "." or blank is
// a thousands separator, so "1.234.567,89" is 1234567,89, "-12,5" is -12,5 and
// a text whose only separator is a thousands point ("1.234") is 1,234.
// ConverteValor and ConvertePreco read the texts of fields formatted with two
// and four decimals: the decimal separator is the character two (four) places
// before the end, which is also the last separator, so such texts read exactly
// as ConverteNumero reads them. A text not in that form (shorter, unformatted
// "12345", or "12,5") is read by ConverteNumero too, in full, rather than cut
// at a fixed place (which would turn "12345" into 12,45).
//
// More than four decimals are rounded half away from zero. Blanks around the
// text are ignored, and a blank text reads as 0.
//
// A text that is not a number gives 0 and reports why through `erro`:
// - Invalido: a character other than digits, "," "." and blanks (a letter, a
//   sign elsewhere than first), or no digit at all ("-", ",").
// - Estouro: beyond the range of Money (about 922 trilhões).
// MensagemErroNumero gives the text a screen shows for it.
#include "services/money.h"

#include <QString>
#include <QStringView>

namespace qpx {

enum class ErroNumero { Nenhum, Invalido, Estouro };

Money ConverteNumero(QStringView texto, ErroNumero* erro = nullptr);
Money ConverteValor(QStringView texto, ErroNumero* erro = nullptr);
Money ConvertePreco(QStringView texto, ErroNumero* erro = nullptr);

QString MensagemErroNumero(ErroNumero erro);

// A text read as a plain number, the way the payroll checks read their
// fields: blanks before it skipped, an optional sign, digits with a period as
// the decimal point, and the reading stops at the first other character; a
// text with nothing readable is 0. So "1.234,56" reads 1,234 and "0,50" reads
// 0. Decimals past the fourth are rounded half away from zero; a number past
// the range of Money stops at its end.
Money NumeroSimples(QStringView texto);

} // namespace qpx
