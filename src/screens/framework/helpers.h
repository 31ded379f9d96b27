#pragma once
// The small procedures every register and lookup screen uses: centring a
// screen, letting only digits into code fields, reading a number the way the
// screens read their fields, and taking apart what a lookup hands back.
#include <QString>
#include <QStringView>

#include <optional>

class QEvent;

class QKeyEvent;
class QWidget;

namespace qpx::screens {

// The fixed titles of the program's message boxes.
inline const QString kAtencao = QStringLiteral("Atenção!");
inline const QString kErroVerificacao = QStringLiteral("Erro de Verificação!");
inline const QString kDuplicidade = QStringLiteral("Duplicidade de Registro!");
inline const QString kErroConsulta = QStringLiteral("Erro de Consulta");
// The program's own title, for the boxes that carry it.
inline const QString kTituloPrograma = QStringLiteral("QPX_Cadastro");

// Moves `screen` to the middle of the display it is on (left edge first).
void CentralizaTela(QWidget* screen);

// Drops a key (sets the code to 0) unless it is a digit or Backspace (8).
void SomenteNumeros(int& codigoTecla);

// The character code a key press types, as the screens' key handlers see it:
// Ctrl with a letter is its control code (Ctrl+V is 22), Enter is 13,
// Backspace 8; 0 for keys that type nothing (arrows, Delete, function keys).
int codigoTecla(const QKeyEvent* evento);

// The n-th piece (from 1) of `texto`, each piece ended by "|@|"; empty when
// there is no such piece. Text after the last separator is never a piece.
QString PegaRetorno(QStringView texto, int n);
// The same over the hand-back text of the run (globals().RetornoPesquisa).
QString PegaRetorno(int n);

// The numeric value of a field's text as the screens take it: leading blanks
// skipped, an optional sign, then the digits up to the first other character
// ("12a" is 12, "" and "abc" are 0).
qint64 ValorNumerico(QStringView texto);

// A field's text converted to a 16-bit integer, as the key and code
// properties take it; nullopt for a text that is not a whole number or does
// not fit (the caller reports it).
std::optional<qint16> Inteiro16(QStringView texto);

// An error in the confirmation steps of a register: shown with its description
// (by default in a plain box titled with the program's name), and the
// confirmation stops where it happened, with the focus on the field at fault
// when one is named.
struct ErroConfirmacao
{
    QString descricao;
    QString controle = {};
};

// True when the focus moved because of the user within the screen; another
// window taking or giving back the focus (a message box, a list's popup, a
// lookup) is not the user entering or leaving a field.
bool focoPeloUsuario(const QEvent* evento);

} // namespace qpx::screens
