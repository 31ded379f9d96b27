// Pump-controller simulator on a pseudo-terminal. The first line printed is the
// device to use as the serial port, so a script can do:
//   exec 3< <(pump_sim --preco 01=3,459); read -r dev <&3; export QPX_COM2=$dev
#include "automation/simuladorbomba.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <cstdio>

using qpx::Money;
using qpx::automacao::MotorBomba;
using qpx::automacao::SimuladorBomba;

namespace {
// Accepts a decimal comma or point: "3,459" is read as 3.459. An empty result means that the text
// is not a price, and the callers stop the program on it.
std::optional<Money> lePreco(QString texto)
{
    texto = texto.trimmed();
    texto.replace(QLatin1Char(','), QLatin1Char('.'));
    return Money::fromDecimalString(texto);
}

// Writes to stderr because the first line on stdout is reserved for the device name, which a
// waiting script would otherwise take from the error text. The exit code is 2.
[[noreturn]] void sai(const QString& mensagem)
{
    std::fprintf(stderr, "pump_sim: %s\n", qPrintable(mensagem));
    std::exit(2);
}

// The controller knows nozzles as two characters; "1" means "01".
QString bico(const QString& texto)
{
    // "1" becomes "01" and "*" stays as it is, since padding it to "0*" would lose its meaning of
    // every nozzle. Longer text is not cut: "123" stays "123".
    const QString t = texto.trimmed();
    return t == QLatin1String("*") ? t : t.rightJustified(2, QLatin1Char('0'));
}
} // namespace

// The engine is configured completely before the terminal is opened, so the first frame already
// meets the requested prices and modes.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pump_sim"));

    QCommandLineParser opcoes;
    opcoes.setApplicationDescription(QStringLiteral(
        "Simulates the forecourt pump controller on a pseudo-terminal.\n"
        "Prints the slave device on the first line, then one line per frame:\n"
        "  LEITURA bico=NN preco=P quadro=F        read-price frame answered\n"
        "  PRECO NOVO bico=NN preco=P quadro=F     set-price frame, price kept\n"
        "  PRECO IGNORADO bico=NN preco=P quadro=F set-price frame, old price stays\n"
        "  CHECKSUM INVALIDO quadro=F esperado=XX  frame ignored\n"
        "  QUADRO DESCONHECIDO quadro=F            frame ignored"));
    opcoes.addHelpOption();
    const QCommandLineOption preco(QStringLiteral("preco"),
                                   QStringLiteral("Price of a nozzle (repeatable), e.g. 01=3,459."),
                                   QStringLiteral("bico=preco"));
    const QCommandLineOption padrao(QStringLiteral("padrao"),
                                    QStringLiteral("Price of nozzles not given (default 5,000)."),
                                    QStringLiteral("preco"));
    const QCommandLineOption ocupado(
        QStringLiteral("ocupado"),
        QStringLiteral("Nozzle that answers busy (5 characters); * for all. Repeatable."),
        QStringLiteral("bico"));
    const QCommandLineOption mudo(
        QStringLiteral("mudo"),
        QStringLiteral("Nozzle that does not answer; * for all. Repeatable."),
        QStringLiteral("bico"));
    const QCommandLineOption ignora(
        QStringLiteral("ignora-preco-novo"),
        QStringLiteral("Nozzle that keeps its price on set-price frames; * for all. Repeatable."),
        QStringLiteral("bico"));
    const QCommandLineOption atraso(QStringLiteral("atraso"),
                                    QStringLiteral("Milliseconds before each reply (default 0)."),
                                    QStringLiteral("ms"), QStringLiteral("0"));
    const QCommandLineOption registro(QStringLiteral("registro"),
                                      QStringLiteral("Also append every line to this file."),
                                      QStringLiteral("arquivo"));
    opcoes.addOptions({preco, padrao, ocupado, mudo, ignora, atraso, registro});
    opcoes.process(app);

    SimuladorBomba sim;
    // A reference, so that what is set below reaches the engine inside sim and not a copy.
    MotorBomba& motor = sim.motor();
    // Without --padrao nothing is set here and the engine keeps its own default.
    if (opcoes.isSet(padrao)) {
        const auto p = lePreco(opcoes.value(padrao));
        if (!p) sai(QStringLiteral("invalid price: ") + opcoes.value(padrao));
        motor.definePrecoPadrao(*p);
    }
    for (const QString& par : opcoes.values(preco)) {
        // For "01=3,459" the sign is at 2, leaving "01" on the left and "3,459" on the right.
        // Position 0 means no nozzle and -1 means no sign; both are refused.
        const qsizetype igual = par.indexOf(QLatin1Char('='));
        const auto p = igual > 0 ? lePreco(par.mid(igual + 1)) : std::nullopt;
        if (!p) sai(QStringLiteral("expected bico=preco, got: ") + par);
        motor.definePreco(bico(par.left(igual)), *p);
    }
    // Busy is applied before mute, so for a nozzle given in both lists the mute call comes last.
    for (const QString& b : opcoes.values(ocupado))
        motor.defineModo(bico(b), MotorBomba::Modo::Ocupado);
    for (const QString& b : opcoes.values(mudo))
        motor.defineModo(bico(b), MotorBomba::Modo::Mudo);
    // Kept apart from the mode, so a nozzle can have this setting together with one of the modes
    // above.
    for (const QString& b : opcoes.values(ignora))
        motor.defineIgnoraPrecoNovo(bico(b));
    bool ok = false;
    const int ms = opcoes.value(atraso).toInt(&ok);
    // The flag catches text that is not a number; the second test refuses negative delays.
    if (!ok || ms < 0) sai(QStringLiteral("invalid delay: ") + opcoes.value(atraso));
    sim.setAtraso(ms);

    // Declared outside the if because the event handler holds it by reference for as long as the
    // loop runs. Whether it is open later tells if --registro was given.
    QFile arquivo;
    if (opcoes.isSet(registro)) {
        arquivo.setFileName(opcoes.value(registro));
        // Append keeps the lines of earlier runs.
        if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
            sai(opcoes.value(registro) + QStringLiteral(": ") + arquivo.errorString());
    }
    // Opened after every option was checked, so a wrong option ends the program before a device is
    // announced.
    if (!sim.abre()) sai(sim.erro());

    QTextStream saida(stdout);
    // The flush matters: a script blocks on this line, and output to a pipe would otherwise stay
    // in the buffer.
    saida << sim.dispositivo() << Qt::endl;
    // Connected after the device line was written, so no event line can come before it.
    QObject::connect(&sim, &SimuladorBomba::evento, [&](const MotorBomba::Evento& e) {
        const QString linha = SimuladorBomba::descreve(e);
        saida << linha << Qt::endl;
        if (arquivo.isOpen()) {
            arquivo.write(linha.toUtf8() + '\n');
            // Each line leaves the buffer at once, so the file can be followed during a run and
            // keeps its lines if the process is killed.
            arquivo.flush();
        }
    });
    return app.exec();
}
