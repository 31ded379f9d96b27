// Automation-communicator simulator: answers the request files of the register
// of pump nozzles. By default it watches the share "Automacao" of the computer
// named in AutoTolvera.INI (else this computer) and replies into "C:\Automacao\",
// both through the path mapping of this machine.
#include "automation/simuladorcomunicador.h"
#include "platform/inifile.h"
#include "platform/winpath.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QSysInfo>
#include <QTextStream>
#include <QTimer>

#include <cstdio>

using qpx::automacao::SimuladorComunicador;

namespace {
// Ends the program with code 2 and a message on stderr, leaving stdout to the folder and request
// lines. Because it never returns, code after a failed check can rely on the checked values.
[[noreturn]] void sai(const QString& mensagem)
{
    std::fprintf(stderr, "communicator_sim: %s\n", qPrintable(mensagem));
    std::exit(2);
}

// An empty answer from the INI file selects this machine's own host name, so the simulator also
// starts where no communicator was configured.
QString computadorPadrao()
{
    const QString c =
        qpx::LeIni(QStringLiteral("LOCALIZACAO"), QStringLiteral("Computador com automacao"),
                   QStringLiteral("C:\\Tolvera\\AutoTolvera\\AutoTolvera.INI"));
    return c.isEmpty() ? QSysInfo::machineHostName() : c;
}
} // namespace

// Options are checked first, then the folders are created, the simulator is set up and its signals
// are connected, and only then does it look for requests. The event loop does the rest.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("communicator_sim"));

    QCommandLineParser opcoes;
    opcoes.setApplicationDescription(QStringLiteral(
        "Simulates the automation communicator's request/reply files.\n"
        "Takes each ready request (Pedido_*.AUT) and writes Retorno_<date>_<time>.AUT\n"
        "with section [RETORNO AUTOMACAO]: Retorno=OK for \"AUTOMACAO PAUSA\" and\n"
        "\"AUTOMACAO FECHA\", COMANDO DESCONHECIDO otherwise, unless told otherwise.\n"
        "Folders are Windows paths (mapped on this machine) or host paths.\n"
        "Prints one line per request and the two folders on start."));
    opcoes.addHelpOption();
    const QCommandLineOption pedidos(
        QStringLiteral("pedidos"),
        QStringLiteral("Request folder (default \\\\<computer>\\Automacao\\)."),
        QStringLiteral("pasta"));
    const QCommandLineOption respostas(QStringLiteral("respostas"),
                                       QStringLiteral("Reply folder (default C:\\Automacao\\)."),
                                       QStringLiteral("pasta"));
    const QCommandLineOption computador(
        QStringLiteral("computador"),
        QStringLiteral(
            "Computer whose share is watched (default: AutoTolvera.INI, else this one)."),
        QStringLiteral("nome"));
    const QCommandLineOption resposta(QStringLiteral("resposta"),
                                      QStringLiteral("Retorno to give to every command."),
                                      QStringLiteral("texto"));
    const QCommandLineOption silencio(QStringLiteral("silencio"),
                                      QStringLiteral("Leave requests untouched (nobody answers)."));
    const QCommandLineOption engole(QStringLiteral("engole"),
                                    QStringLiteral("Take requests but never reply."));
    // The default is given as text so that value() yields a number to parse even when the option
    // is absent. The interval below works the same way.
    const QCommandLineOption atraso(QStringLiteral("atraso"),
                                    QStringLiteral("Milliseconds before each reply (default 0)."),
                                    QStringLiteral("ms"), QStringLiteral("0"));
    const QCommandLineOption intervalo(QStringLiteral("intervalo"),
                                       QStringLiteral("Milliseconds between looks (default 50)."),
                                       QStringLiteral("ms"), QStringLiteral("50"));
    const QCommandLineOption umaVez(QStringLiteral("uma-vez"),
                                    QStringLiteral("Look once, answer what is there, and exit."));
    opcoes.addOptions(
        {pedidos, respostas, computador, resposta, silencio, engole, atraso, intervalo, umaVez});
    // Prints the help or an error and exits by itself for --help and unknown options, so the lines
    // below see recognised options.
    opcoes.process(app);

    // Without this check the mode choice further down would quietly prefer --silencio.
    if (opcoes.isSet(silencio) && opcoes.isSet(engole))
        sai(QStringLiteral("--silencio and --engole exclude each other"));
    // The INI file is read only when --computador is absent.
    const QString nome = opcoes.isSet(computador) ? opcoes.value(computador) : computadorPadrao();
    // The name goes into a network path: CAIXA1 gives \\CAIXA1\Automacao\, which map() then turns
    // into a folder of this machine. With --pedidos the name is not used.
    const QString pastaPedidos = qpx::winpath::map(
        opcoes.isSet(pedidos) ? opcoes.value(pedidos)
                              : QStringLiteral("\\\\") + nome + QStringLiteral("\\Automacao\\"));
    const QString pastaRespostas = qpx::winpath::map(
        opcoes.isSet(respostas) ? opcoes.value(respostas) : QStringLiteral("C:\\Automacao\\"));
    // mkpath() also succeeds for a folder that already exists, so a failure means that the folder
    // cannot be used.
    for (const QString& p : {pastaPedidos, pastaRespostas})
        if (!QDir().mkpath(p)) sai(QStringLiteral("cannot create ") + p);

    bool ok1 = false, ok2 = false;
    const int ms = opcoes.value(atraso).toInt(&ok1);
    const int passo = opcoes.value(intervalo).toInt(&ok2);
    // toInt() clears its flag for text such as "abc". A delay of 0 is accepted, but the interval
    // must be at least 1 ms.
    if (!ok1 || ms < 0 || !ok2 || passo < 1) sai(QStringLiteral("invalid --atraso or --intervalo"));

    SimuladorComunicador sim(pastaPedidos, pastaRespostas);
    // At most one of the two switches is set here; with neither, the simulator replies.
    sim.setModo(opcoes.isSet(silencio) ? SimuladorComunicador::Modo::Silencio
                : opcoes.isSet(engole) ? SimuladorComunicador::Modo::Engole
                                       : SimuladorComunicador::Modo::Responde);
    // This option has no default, so leaving it out passes an empty text.
    sim.setResposta(opcoes.value(resposta));
    sim.setAtraso(ms);

    QTextStream saida(stdout);
    // Qt::endl flushes, so a script reading through a pipe gets each line at once and not when a
    // buffer fills.
    saida << "pedidos=" << QDir::cleanPath(pastaPedidos) << Qt::endl;
    saida << "respostas=" << QDir::cleanPath(pastaRespostas) << Qt::endl;
    // Connected before the first look, so that requests already waiting are reported as well. The
    // lambdas hold saida by reference, which is valid because it lives until main returns, after
    // the event loop.
    QObject::connect(&sim, &SimuladorComunicador::pedidoTratado,
                     [&](const SimuladorComunicador::Pedido& p) {
                         saida << SimuladorComunicador::descreve(p) << Qt::endl;
                     });
    QObject::connect(&sim, &SimuladorComunicador::falha,
                     [&](const QString& m) { saida << "FALHA " << m << Qt::endl; });

    if (opcoes.isSet(umaVez)) {
        sim.verifica();
        // Delayed replies still have to leave before the end.
        QTimer::singleShot(ms + 10, &app, &QCoreApplication::quit);
        // The loop must run for delayed replies, which need timers. With --atraso 200 the program
        // ends 210 ms after the look; the extra 10 ms let the reply timers go first.
        return app.exec();
    }
    // Nothing in this branch asks the loop to quit, so it goes on until the process is stopped
    // from outside.
    sim.inicia(passo);
    return app.exec();
}
