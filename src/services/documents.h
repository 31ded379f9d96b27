#pragma once
// Check digits of the Brazilian tax numbers: CPF (people, 11 characters) and
// CNPJ (companies, 14 characters; "CGC" on the screens), given without
// punctuation. Both use modulo 11: a remainder of 0 or 1 gives the digit 0,
// any other remainder r gives 11 - r.
//
// CNPJ numbers issued from July 2026 may carry letters A-Z in their first 12
// characters (the two check digits stay numeric). Every character counts as its
// code minus 48, which for a digit is its own value, so the numeric numbers give
// exactly the digits they always had; "12ABC34501DE35" is valid.
// Any other character counts as 0, and a check-digit position holding anything
// but a digit never matches.
#include <QString>
#include <QStringView>

namespace qpx {

struct DigitosVerificadores
{
    int primeiro = 0;
    int segundo = 0;
    bool operator==(const DigitosVerificadores&) const = default;
};

// The correct check digits of a number, from its first 9 (CPF) or 12 (CNPJ)
// characters; missing characters count as 0.
DigitosVerificadores DigitosCPF(QStringView cpf);
DigitosVerificadores DigitosCNPJ(QStringView cnpj);

// True when both check digits are right; otherwise shows the number with its
// punctuation and the correct digits (information icon, title "Dígito de CPF
// Inválido!" / "Dígito de CGC Inválido!") and returns false.
bool ValidaCPF(QStringView cpf);
bool ValidaCNPJ(QStringView cnpj);

} // namespace qpx
