/*
 * Turns raw input from the screens into values they can use: a key press into a character code, a
 * field's text into a number, a lookup's hand-back text into its pieces. The functions keep no
 * state of their own; only the one-argument PegaRetorno reads the shared globals. Unusable input
 * is answered with 0, an empty string or nullopt rather than an exception.
 */
#include "screens/framework/helpers.h"

#include "services/globals.h"

#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QWidget>

#include <limits>

namespace qpx::screens {

void CentralizaTela(QWidget* screen)
{
    const QScreen* display = screen->screen() ? screen->screen() : QGuiApplication::primaryScreen();
    if (!display) return;
    const QRect area = display->geometry();
    // The window's outer size where the window system already gave it a frame.
    const QSize size = screen->isVisible() ? screen->frameGeometry().size() : screen->size();
    // The display's own origin is added, so a second display works too: 800 wide on a 1920 display
    // starting at 1920 gives 1920 + 560 = 2480.
    const int left = area.left() + (area.width() - size.width()) / 2;
    const int top = area.top() + (area.height() - size.height()) / 2;
    screen->move(left, top);
}

void SomenteNumeros(int& codigoTecla)
{
    if ((codigoTecla < '0' || codigoTecla > '9') && codigoTecla != 8) codigoTecla = 0;
}

int codigoTecla(const QKeyEvent* evento)
{
    const int key = evento->key();
    const Qt::KeyboardModifiers mods = evento->modifiers() & ~Qt::KeypadModifier;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) return 13;
    if (key == Qt::Key_Backspace) return 8;
    if (key == Qt::Key_Escape) return 27;
    // Ctrl together with Alt is left out because AltGr can arrive as that pair and types a real
    // character, which text() then supplies.
    if ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier) && key >= Qt::Key_A &&
        key <= Qt::Key_Z)
        return key - Qt::Key_A + 1;
    const QString texto = evento->text();
    if (texto.isEmpty()) return 0;
    return texto.at(0).unicode();
}

QString PegaRetorno(QStringView texto, int n)
{
    static constexpr QStringView separador = u"|@|";
    if (texto.isEmpty() || n < 1) return {};
    qsizetype inicio = 0;
    int peca = 1;
    // For "7|@|Banco|@|" and n = 2, the separator at 1 moves inicio to 4 and the one at 9 returns
    // the 5 characters "Banco".
    for (qsizetype i = 0; i < texto.size();) {
        if (texto.sliced(i).startsWith(separador)) {
            if (peca == n) return texto.sliced(inicio, i - inicio).toString();
            i += separador.size();
            inicio = i;
            ++peca;
        } else {
            ++i;
        }
    }
    return {};
}

QString PegaRetorno(int n)
{
    return PegaRetorno(globals().RetornoPesquisa, n);
}

qint64 ValorNumerico(QStringView texto)
{
    qsizetype i = 0;
    while (i < texto.size() && (texto[i] == u' ' || texto[i] == u'\t'))
        ++i;
    bool negativo = false;
    if (i < texto.size() && (texto[i] == u'-' || texto[i] == u'+')) negativo = texto[i++] == u'-';
    qint64 valor = 0;
    for (; i < texto.size() && texto[i] >= u'0' && texto[i] <= u'9'; ++i) {
        // Stops before a digit that could overflow, keeping the value read so far; the result is
        // cut short, not reported.
        if (valor > (std::numeric_limits<qint64>::max() - 9) / 10) break;
        valor = valor * 10 + (texto[i].unicode() - u'0');
    }
    return negativo ? -valor : valor;
}

std::optional<qint16> Inteiro16(QStringView texto)
{
    bool ok = false;
    const int valor = texto.trimmed().toInt(&ok);
    // The range is checked before the cast, which would otherwise turn 40000 into a negative
    // number.
    if (!ok || valor < -32768 || valor > 32767) return std::nullopt;
    return static_cast<qint16>(valor);
}

bool focoPeloUsuario(const QEvent* evento)
{
    // The cast is unchecked, so callers may pass only focus-in and focus-out events.
    const Qt::FocusReason motivo = static_cast<const QFocusEvent*>(evento)->reason();
    return motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason;
}

} // namespace qpx::screens
