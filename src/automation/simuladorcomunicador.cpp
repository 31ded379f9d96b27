/*
 * Answers request files from one folder with reply files in another. Each timer tick runs
 * verifica, which reads a request, claims it by deleting the file and chooses the reply;
 * escreveResposta writes that at once or after the delay. A request ends in pedidoTratado, or in
 * falha when its reply cannot be written.
 */
#include "automation/simuladorcomunicador.h"

#include "platform/ansi.h"
#include "platform/inifile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qpx::automacao {

// Only connects the timer; no folder is looked at until inicia or a direct call to verifica.
SimuladorComunicador::SimuladorComunicador(const QString& pastaPedidos,
                                           const QString& pastaRespostas, QObject* parent)
    : QObject(parent), m_pastaPedidos(pastaPedidos), m_pastaRespostas(pastaRespostas)
{
    connect(&m_timer, &QTimer::timeout, this, &SimuladorComunicador::verifica);
}

void SimuladorComunicador::inicia(int intervaloMs)
{
    m_timer.start(intervaloMs);
}

// The count includes requests swallowed and those whose reply is still waiting for its delay or
// fails to be written.
int SimuladorComunicador::verifica()
{
    if (m_modo == Modo::Silencio) return 0;
    const QDir pasta(m_pastaPedidos);
    const QStringList prontos =
        pasta.entryList({QStringLiteral("Pedido_*.AUT")}, QDir::Files, QDir::Name);
    int tratados = 0;
    for (const QString& nome : prontos) {
        Pedido p;
        p.arquivo = pasta.filePath(nome);
        const QString secao = QStringLiteral("PEDIDO AUTOMACAO");
        // The fields are read before the removal below, since the file is gone afterwards.
        p.comando = LeIni(secao, QStringLiteral("Comando"), p.arquivo);
        p.origem = LeIni(secao, QStringLiteral("Origem"), p.arquivo);
        p.parametro = LeIni(secao, QStringLiteral("Parametro"), p.arquivo);
        if (!QFile::remove(p.arquivo)) continue; // someone else took it first
        ++tratados;
        // resposta stays empty here, which descreve shows as "(sem resposta)".
        if (m_modo == Modo::Engole) {
            emit pedidoTratado(p);
            continue;
        }
        if (!m_resposta.isEmpty())
            p.resposta = m_resposta;
        else if (p.comando == QLatin1String("AUTOMACAO PAUSA") ||
                 p.comando == QLatin1String("AUTOMACAO FECHA"))
            p.resposta = QStringLiteral("OK");
        else
            p.resposta = QStringLiteral("COMANDO DESCONHECIDO");
        // The lambda holds a copy of the request, so a delayed reply is still written after para()
        // or a change of mode.
        if (m_atrasoMs > 0)
            QTimer::singleShot(m_atrasoMs, this, [this, p] { escreveResposta(p); });
        else
            escreveResposta(p);
    }
    return tratados;
}

void SimuladorComunicador::escreveResposta(const Pedido& p)
{
    // The last 19 characters are 15 of stamp and the 4 of ".AUT": "Pedido_ABCDEFGHIJKLMNO.AUT"
    // gives "Retorno_ABCDEFGHIJKLMNO.AUT".
    const QString base = QStringLiteral("Retorno_") + QFileInfo(p.arquivo).fileName().right(19);
    const QString final = QDir(m_pastaRespostas).filePath(base);
    const QString temporario = final + QStringLiteral(".tmp");
    // Written aside and renamed, so the requester never reads half a reply.
    QFile f(temporario);
    // Encoded first, because the write is checked against the number of encoded bytes, not of
    // characters.
    const QByteArray conteudo =
        ansi::encode(QStringLiteral("[RETORNO AUTOMACAO]\r\nComando=") + p.comando +
                     QStringLiteral("\r\nRetorno=") + p.resposta +
                     QStringLiteral("\r\nParametro=") + p.parametro + QStringLiteral("\r\n"));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        f.write(conteudo) != conteudo.size()) {
        emit falha(temporario + QStringLiteral(": ") + f.errorString());
        return;
    }
    f.close();
    // QFile::rename does not replace an existing file, so an earlier reply of the same name has to
    // go first; that there was none is no error.
    QFile::remove(final);
    if (!QFile::rename(temporario, final)) {
        emit falha(final + QStringLiteral(": não foi possível renomear a resposta"));
        return;
    }
    emit pedidoTratado(p);
}

QString SimuladorComunicador::descreve(const Pedido& p)
{
    return QStringLiteral("PEDIDO %1 Comando=%2 Origem=%3 Parametro=%4 -> %5")
        .arg(QFileInfo(p.arquivo).fileName(), p.comando, p.origem, p.parametro,
             p.resposta.isEmpty() ? QStringLiteral("(sem resposta)")
                                  : QStringLiteral("Retorno=") + p.resposta);
}

} // namespace qpx::automacao
