/*
 * Reads and sets fuel pump prices over a serial port that another program, the communicator, may
 * be holding. That program is first asked to pause and close through request and reply files in
 * shared folders; then the port is opened when the screen is activated. A price for the field is
 * asked for with a frame, looked for when the timer fires and announced by a signal, while
 * lePrecoAgora waits for the reply itself. Both ways share the port's input buffer and the pending
 * flag, so each new command drops old bytes and a direct read or a price change cancels the
 * pending one. At unload the port is closed before the communicator is started again.
 */
#include "automation/automacaolink.h"

#include "automation/errosarquivo.h"
#include "automation/nomehost.h"
#include "automation/quadros.h"
#include "platform/ansi.h"
#include "platform/inifile.h"
#include "platform/process.h"
#include "platform/safefile.h"
#include "platform/serialports.h"
#include "platform/waitguard.h"
#include "platform/winpath.h"
#include "services/dailylog.h"
#include "services/globals.h"
#include "services/messages.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <exception>

namespace qpx {
namespace {
const QString kArquivoQpxIni = QStringLiteral("c:\\Tolvera.Net\\qpx.ini");
const QString kArquivoAutoTolveraIni = QStringLiteral("C:\\Tolvera\\AutoTolvera\\AutoTolvera.INI");
const QString kProgramaAutoTolvera = QStringLiteral("C:\\Tolvera\\AutoTolvera\\AutoTolvera.exe");
// Replies are looked for in this local folder, while requests go to the share of the computer with
// the automation; the request's "Origem" tells it which computer asked.
const QString kPastaRespostas = QStringLiteral("C:\\Automacao\\");
const QString kTituloErro = QStringLiteral("Erro na Automação de Bomba!");

QString tituloPrograma()
{
    return QCoreApplication::applicationName();
}

// The integer value of a text as the suite reads it: blanks skipped, then the
// leading digits; 0 when there are none.
int valorInteiro(const QString& texto)
{
    // " 12A" gives 12, "-7" gives -7 and "A12" gives 0. Text after the digits is ignored.
    qsizetype i = 0;
    while (i < texto.size() && texto[i].isSpace())
        ++i;
    bool negativo = false;
    if (i < texto.size() && (texto[i] == QLatin1Char('-') || texto[i] == QLatin1Char('+'))) {
        negativo = texto[i] == QLatin1Char('-');
        ++i;
    }
    qint64 valor = 0;
    for (; i < texto.size() && texto[i] >= QLatin1Char('0') && texto[i] <= QLatin1Char('9'); ++i) {
        valor = valor * 10 + (texto[i].unicode() - '0');
        // Stopping at the first value above the 32-bit limit keeps the 64-bit sum from overflowing
        // on a long run of digits; the line below then cuts it to 2147483647.
        if (valor > 0x7fffffff) break;
    }
    valor = std::min<qint64>(valor, 0x7fffffff);
    return static_cast<int>(negativo ? -valor : valor);
}

// At least two digits: 5 gives "05", 12 stays "12" and 123 is not cut.
QString formataCodigo(int codigo)
{
    return QString::number(codigo).rightJustified(2, QLatin1Char('0'));
}

// "##,##0.000" in the Brazilian form: 1.234,568
QString formataPreco3(Money valor)
{
    // Units are ten-thousandths: 1234.5678 rounds to 1234.568, which is 12345680 units and 1234568
    // thousandths.
    const std::int64_t milesimos = valor.rounded(3).units() / 10;
    // The sign is taken off here and put back at the end. The whole part of -0,500 is 0 and could
    // not carry it.
    const std::int64_t absoluto = milesimos < 0 ? -milesimos : milesimos;
    QString inteiro = QString::number(static_cast<qlonglong>(absoluto / 1000));
    // Points go in from the right, three digits apart: "1234" gets one at position 1, "234" gets
    // none because p starts at 0.
    for (qsizetype p = inteiro.size() - 3; p > 0; p -= 3)
        inteiro.insert(p, QLatin1Char('.'));
    const QString decimais = QString::number(static_cast<qlonglong>(absoluto % 1000))
                                 .rightJustified(3, QLatin1Char('0'));
    return (milesimos < 0 ? QStringLiteral("-") : QString()) + inteiro + QLatin1Char(',') +
           decimais;
}

// A computer name goes into a UNC path: one plain component, nothing that climbs out.
bool nomeComputadorValido(const QString& nome)
{
    // An empty name would leave the path without its host part; "." and ".." are steps in a path,
    // not names.
    if (nome.isEmpty() || nome == QLatin1String(".") || nome == QLatin1String("..")) return false;
    for (QChar c : nome)
        if (c == QLatin1Char('\\') || c == QLatin1Char('/') || c == QLatin1Char(':') ||
            c.unicode() < 32)
            return false;
    return true;
}

// Thrown and caught inside ComunicaAutomacaoTolvera. It carries the file error out of any step to
// the one place that logs and shows it, and files still open are closed on the way.
struct FalhaTroca
{
    automacao::ErroArquivo erro;
};
} // namespace

qint16 PortaDaAutomacao()
{
    const QString valor =
        LeIni(QStringLiteral("CUPOM FISCAL"), QStringLiteral("Porta da Automacao"), kArquivoQpxIni);
    bool ok = false;
    const short porta = valor.trimmed().toShort(&ok);
    // Falls back to port 2 when the setting is missing, is not a number or does not fit 16 bits: "
    // 3 " gives 3, while "COM3" and "40000" give 2.
    return ok ? porta : qint16(2);
}

bool ConferePrecoEnviado()
{
    // Compared exactly as LeIni returns it: a lower-case "sim" counts as no.
    return LeIni(QStringLiteral("CUPOM FISCAL"), QStringLiteral("Confere Preco Enviado"),
                 kArquivoQpxIni) == QLatin1String("SIM");
}

AutomacaoLink::AutomacaoLink(QObject* parent) : QObject(parent)
{
    m_timer.setObjectName(QStringLiteral("TimerAutomacao"));
    m_timer.setInterval(kIntervaloTimerMs);
    connect(&m_timer, &QTimer::timeout, this, &AutomacaoLink::tick);
    // The device went away (cable pulled, adapter unplugged, the controller's
    // end closed): a port left open on it would accept commands that go
    // nowhere and would never be opened again. Closed here, the next
    // activation of the screen opens it anew.
    connect(&m_porta, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError e) {
        // Other errors are left to the call that caused them: escreve and AutomacaoAbrePorta look
        // at the port's error themselves.
        if (e == QSerialPort::ResourceError) portaPerdida();
    });
}

void AutomacaoLink::portaPerdida()
{
    // Both the error signal and escreve can lead here for the same failure; once the port is
    // closed the second call ends here, so the loss is logged once.
    if (!m_porta.isOpen()) return;
    // Logged before the close, while the port still has the text of the error that brought it
    // here.
    CriaLogCupom(hora() + QStringLiteral(" - Porta da automação perdida: Porta=") +
                 serial::descricao(m_numeroPorta) + QStringLiteral(" - ") + m_porta.errorString());
    m_porta.close();
    // A reading still waiting can get no reply from a closed port, so it is dropped together with
    // its timer.
    m_pendente = false;
    m_timer.stop();
}

AutomacaoLink::~AutomacaoLink()
{
    if (m_porta.isOpen()) m_porta.close();
}

void AutomacaoLink::setEsperaResposta(std::chrono::milliseconds limite,
                                      std::chrono::milliseconds intervalo)
{
    m_limiteResposta = limite;
    // At least 1 ms between looks, so 0 or a negative value does not turn the wait into a busy
    // loop. These two settings rule the wait for a reply file; the serial wait in lePrecoAgora has
    // its own.
    m_intervaloResposta = std::max(intervalo, std::chrono::milliseconds(1));
}

void AutomacaoLink::setGuarda(platform::WaitGuard* guarda)
{
    m_guarda = guarda;
}

QDateTime AutomacaoLink::agora() const
{
    // m_relogio, when set, replaces the system clock for both the log times and the request's file
    // name, so a fixed clock gives a name known beforehand.
    return m_relogio ? m_relogio() : QDateTime::currentDateTime();
}

QString AutomacaoLink::hora() const
{
    return agora().time().toString(QStringLiteral("HH:mm:ss"));
}

QString AutomacaoLink::nomeHost() const
{
    return m_nomeHost ? m_nomeHost() : ObtemNomeHost();
}

// ---------------------------------------------------------------- communicator

bool AutomacaoLink::liberaPortaDoComunicador()
{
    // One section over both exchanges, so that a close held back during the first
    // still stops the second.
    const platform::WaitGuard::Section secao(m_guarda);
    if (!ComunicaAutomacaoTolvera(QStringLiteral("AUTOMACAO PAUSA"), QString())) return false;
    if (m_guarda && m_guarda->closing()) return false;
    m_comunicadorFechado = ComunicaAutomacaoTolvera(QStringLiteral("AUTOMACAO FECHA"), QString());
    return m_comunicadorFechado;
}

// Sends one command as a file and waits for the file that answers it. The request is written as
// .TMP and renamed to .AUT when complete, the reply is polled for, and both outcomes clean up
// after themselves: an answered reply is deleted, an unanswered request withdrawn. Returns true
// only for "Retorno=OK"; a timeout gives false without a message, a file error gives false with
// one.
bool AutomacaoLink::ComunicaAutomacaoTolvera(const QString& pComando, const QString& pParametro)
{
    // Set before each step, so the log and the message tell how far the exchange got when it
    // failed.
    int fase = 0;
    QString arquivoPedido; // the ready name; the message shows a name not yet built as empty
    QString arquivoResposta;
    // Captures by reference and so reports the phase and names as they are at the moment of
    // failure. It returns false so that the handlers below can pass its result straight on.
    auto falha = [&](const automacao::ErroArquivo& erro) {
        CriaLogCupom(hora() + QStringLiteral(" - Erro ComunicaAutomacaoTolvera: xFaseErro=") +
                     QString::number(fase) + QStringLiteral(" Erro=") +
                     QString::number(erro.numero) + QStringLiteral(" - ") + erro.descricao);
        msgCritical(QStringLiteral("Erro ao tentar comunicação com o programa AutoTolvera!\r\n"
                                   "xFaseErro=") +
                        QString::number(fase) + QStringLiteral("\r\nxArquivoResp=") +
                        arquivoResposta + QStringLiteral("\r\nxArquivoPedido=") + arquivoPedido,
                    kTituloErro);
        return false;
    };

    try {
        fase = 1;
        QString computador =
            LeIni(QStringLiteral("LOCALIZACAO"), QStringLiteral("Computador com automacao"),
                  kArquivoAutoTolveraIni);
        if (computador.isEmpty()) computador = nomeHost();

        fase = 10;
        // Taken once: reading the clock separately for date and time could give a name made of two
        // different moments.
        const QDateTime momento = agora();
        const QString pedidoTmp =
            QStringLiteral("\\\\") + computador + QStringLiteral("\\Automacao\\Pedido_") +
            momento.toString(QStringLiteral("ddMMyyyy")) + QLatin1Char('_') +
            momento.toString(QStringLiteral("HHmmss")) + QStringLiteral(".TMP");
        const QString pedidoPronto = pedidoTmp.left(pedidoTmp.size() - 3) + QStringLiteral("AUT");
        arquivoPedido = pedidoPronto;

        // The check comes before the first use of the path on disk; the name built above is only
        // text until then, kept for the message.
        fase = 20;
        // The computer name comes from a settings file and becomes part of a path.
        if (!nomeComputadorValido(computador)) throw FalhaTroca{automacao::erroNomeInvalido()};
        const QString caminhoTmp = winpath::map(pedidoTmp);
        {
            // The request's name is predictable and its folder shared: a link put
            // there is refused, an older file of the name replaced, and the file
            // created anew so that nothing can be slipped in between.
            if (QFileInfo(caminhoTmp).isSymLink()) throw FalhaTroca{automacao::erroLinkSimbolico()};
            if (QFileInfo::exists(caminhoTmp) && !QFile::remove(caminhoTmp)) {
                QFile antigo(caminhoTmp);
                throw FalhaTroca{automacao::classificaErro(antigo, caminhoTmp)};
            }
            QFile pedido;
            // The second link test only chooses the error to report: a link may have appeared
            // since the first test and be the reason the file could not be created.
            if (!platform::createNewFile(pedido, caminhoTmp))
                throw FalhaTroca{QFileInfo(caminhoTmp).isSymLink()
                                     ? automacao::erroLinkSimbolico()
                                     : automacao::classificaErro(pedido, caminhoTmp)};
            const QString conteudo = QStringLiteral("[PEDIDO AUTOMACAO]\r\nComando=") + pComando +
                                     QStringLiteral("\r\nOrigem=") + nomeHost() +
                                     QStringLiteral("\r\nParametro=") + pParametro +
                                     QStringLiteral("\r\n");
            const QByteArray bytes = ansi::encode(conteudo);
            // The length is compared in encoded bytes, not characters. A short write or failed
            // flush stops here, before the rename, so an incomplete request does not get the .AUT
            // name.
            if (pedido.write(bytes) != bytes.size() || !pedido.flush())
                throw FalhaTroca{automacao::classificaErro(pedido, caminhoTmp)};
            // Closed before the rename, so the content is complete by the time the file appears
            // under its ready name.
            pedido.close();
        }

        fase = 30;
        const QString caminhoPronto = winpath::map(pedidoPronto);
        if (QFileInfo::exists(caminhoTmp)) {
            QFile pedido(caminhoTmp);
            // Names go by the second, so two requests within one second share a name. One still
            // waiting to be taken is not replaced: the exchange ends with an error.
            if (QFileInfo::exists(caminhoPronto))
                throw FalhaTroca{automacao::erroArquivoJaExiste()};
            if (!pedido.rename(caminhoPronto))
                throw FalhaTroca{automacao::classificaErro(pedido, caminhoPronto)};
        }
        // The last 19 characters are the date (8), an underscore, the time (6) and ".AUT" (4), so
        // Pedido_ddMMyyyy_HHmmss.AUT is answered by Retorno_ddMMyyyy_HHmmss.AUT.
        arquivoResposta = kPastaRespostas + QStringLiteral("Retorno_") + pedidoPronto.right(19);
        const QString caminhoResposta = winpath::map(arquivoResposta);

        fase = 40;
        const platform::WaitEnd fim =
            platform::waitUntil([&] { return QFileInfo::exists(caminhoResposta); },
                                m_limiteResposta, m_intervaloResposta, m_guarda);

        fase = 50;
        // The file is looked for again rather than relying on `fim`, so a reply that lands just as
        // the time runs out or the screen closes is still read and removed.
        if (QFileInfo::exists(caminhoResposta)) {
            // Only "Retorno" decides; the reply's "Comando" and "Parametro" echo the request.
            fase = 52;
            const QString retorno = LeIni(QStringLiteral("RETORNO AUTOMACAO"),
                                          QStringLiteral("Retorno"), arquivoResposta);
            fase = 54;
            QFile resposta(caminhoResposta);
            // The reply is read before it is removed. If it cannot be removed the exchange fails
            // even when it said OK.
            if (!resposta.remove())
                throw FalhaTroca{automacao::classificaErro(resposta, caminhoResposta)};
            fase = 55;
            return retorno == QLatin1String("OK");
        }

        fase = 70;
        QFile pronto(caminhoPronto);
        if (fim == platform::WaitEnd::Closing) {
            // The screen is closing: the request is withdrawn when it is still
            // there, and nobody is left to be told when it is not.
            if (pronto.exists()) pronto.remove();
            return false;
        }
        // A request that is gone here was taken by the communicator, which then did
        // not answer: that is worth the user's attention, not a quiet timeout.
        if (!pronto.exists()) throw FalhaTroca{automacao::erroArquivoNaoEncontrado()};
        if (!pronto.remove()) throw FalhaTroca{automacao::classificaErro(pronto, caminhoPronto)};
        return false;
    } catch (const FalhaTroca& f) {
        // By now the try block has been left and its files are closed, so the message box does not
        // hold them open.
        return falha(f.erro);
    } catch (const std::exception& e) {
        return falha({75, QString::fromLocal8Bit(e.what())});
    }
}

// ---------------------------------------------------------------- serial port

void AutomacaoLink::ativa()
{
    if (globals().DadosChamada.Automacao) {
        definePorta(PortaDaAutomacao(), configuracaoSerial());
        AutomacaoAbrePorta();
        m_pendente = false;
    }
    m_timer.stop();
}

// Only stores the values. They take effect at the next open: AutomacaoAbrePorta returns at once
// when the port is already open, whatever its number.
void AutomacaoLink::definePorta(int porta, const QString& configuracao)
{
    m_numeroPorta = porta;
    m_configuracao = configuracao;
}

bool AutomacaoLink::AutomacaoAbrePorta()
{
    if (m_porta.isOpen()) return true;
    const QString descricao = serial::descricao(m_numeroPorta);
    QString erro;
    const QString dispositivo = serial::dispositivo(m_numeroPorta);
    if (dispositivo.isEmpty()) {
        erro = QStringLiteral("número de porta inválido");
    } else {
        // Name and settings are applied before the open, so a configuration that is not understood
        // is reported without opening the device.
        m_porta.setPortName(dispositivo);
        if (!serial::aplicaConfiguracao(m_porta, m_configuracao))
            erro = QStringLiteral("configuração inválida \"") + m_configuracao + QLatin1Char('"');
        else if (!m_porta.open(QIODevice::ReadWrite))
            erro = m_porta.errorString();
    }
    if (erro.isEmpty()) {
        // Forgetting the last failure after a good open means that the same failure, should it
        // come back later, is shown again.
        m_falhaAvisada.clear();
        return true;
    }
    // Activation comes back after every message box, so the same failure is shown
    // only once; the register keeps working without the automation.
    const QString falha = descricao + QLatin1Char('|') + erro;
    if (falha != m_falhaAvisada) {
        m_falhaAvisada = falha;
        CriaLogCupom(hora() + QStringLiteral(" - Erro AutomacaoAbrePorta: Porta=") + descricao +
                     QStringLiteral(" - ") + erro);
        msgExclamation(QStringLiteral("Não foi possível abrir a porta da automação ") + descricao +
                           QStringLiteral(": ") + erro +
                           QStringLiteral(".\r\n\r\nO cadastro continua sem a automação: "
                                          "os preços não serão lidos nem enviados à bomba."),
                       kTituloErro);
    }
    return false;
}

// Sends one frame and says whether the port took it. Each failure is logged with the frame's text;
// telling the user is left to the caller.
bool AutomacaoLink::escreve(const QByteArray& quadro)
{
    if (!m_porta.isOpen()) {
        CriaLogCupom(
            hora() +
            QStringLiteral(" - Porta da automação fechada, comando não enviado: x_string=") +
            QString::fromLatin1(quadro));
        return false;
    }
    // Clears an error left by an earlier operation, so that the test after the flush sees only
    // what this write caused.
    m_porta.clearError();
    if (m_porta.write(quadro) != quadro.size()) {
        CriaLogCupom(hora() + QStringLiteral(" - Erro ao enviar comando à automação: x_string=") +
                     QString::fromLatin1(quadro) + QStringLiteral(" - ") + m_porta.errorString());
        return false;
    }
    m_porta.flush();
    // A write the device refused shows only once the bytes leave the buffer.
    if (!m_porta.isOpen() || m_porta.error() == QSerialPort::WriteError ||
        m_porta.error() == QSerialPort::ResourceError) {
        CriaLogCupom(hora() + QStringLiteral(" - Erro ao enviar comando à automação: x_string=") +
                     QString::fromLatin1(quadro) + QStringLiteral(" - ") + m_porta.errorString());
        // The error signal may have closed the port already during the flush. If it is still open,
        // as after a plain write error, it is closed here so that the next activation opens it
        // anew.
        if (m_porta.isOpen()) portaPerdida();
        return false;
    }
    return true;
}

// Maps the register's nozzle code to the one the automation uses. "05" is looked up as 5; when
// there is no lookup, or it knows no such code, the failure is logged and the code goes out
// unchanged.
QString AutomacaoLink::ConverteBico(const QString& pBico)
{
    const std::optional<QString> convertido =
        m_conversao ? m_conversao(valorInteiro(pBico)) : std::nullopt;
    if (convertido) {
        CriaLogCupom(hora() + QStringLiteral(" - ConverteBico: Bico a converter=") + pBico +
                     QStringLiteral(" - Bico Convertido:") + *convertido);
        return *convertido;
    }
    CriaLogCupom(hora() + QStringLiteral(" - Erro ConverteBico: Bico nao localizado=") + pBico);
    return pBico;
}

void AutomacaoLink::solicitaPrecoAtual(int codigoBico)
{
    // Kept for tick, which converts the code again when it looks for the reply and so checks it
    // against the same nozzle.
    m_codigoLeitura = codigoBico;
    AutomacaoEnviaComandoPrecoAtual(ConverteBico(formataCodigo(codigoBico)));
}

void AutomacaoLink::AutomacaoEnviaComandoPrecoAtual(const QString& pBico)
{
    // A frame that never left has no reply to wait for.
    if (!enviaQuadroLeitura(pBico)) return;
    m_pendente = true;
    m_timer.start();
}

// Old bytes are dropped before sending because leResposta judges a reply by the number of bytes
// waiting: leftovers of an earlier reply would give the new one the wrong length.
bool AutomacaoLink::enviaQuadroLeitura(const QString& pBico)
{
    // Clearing may find the device gone and close the port.
    if (m_porta.isOpen()) m_porta.clear(QSerialPort::Input);
    if (m_porta.isOpen()) m_porta.readAll();
    const QByteArray quadro = automacao::quadroLeituraPreco(pBico);
    CriaLogCupom(hora() + QStringLiteral(" - AutomacaoEnviaComandoPrecoAtual: x_string=") +
                 QString::fromLatin1(quadro));
    return escreve(quadro);
}

void AutomacaoLink::tick()
{
    if (!m_pendente) return;
    AutomacaoBuscaPreco(ConverteBico(formataCodigo(m_codigoLeitura)));
    // One look per request: whether a price, a busy nozzle or nothing was found, the reading is
    // over and a new one needs solicitaPrecoAtual.
    m_pendente = false;
}

// `pBico` must be the converted code that was sent, since the reply is checked against it. Only a
// price is passed on, as text, through precoLido; a busy nozzle brings up a message.
void AutomacaoLink::AutomacaoBuscaPreco(const QString& pBico)
{
    const LeituraPreco lida = leResposta(pBico);
    if (lida.resultado == LeituraPreco::Resultado::Ocupado) {
        msgInformation(QStringLiteral("Não foi possível ler o preço."),
                       QStringLiteral("Bico ") + pBico + QStringLiteral(" em uso!"));
    } else if (lida.resultado == LeituraPreco::Resultado::Preco) {
        m_pendente = false;
        m_timer.stop();
        emit precoLido(lida.precoTexto);
    }
    // Not a price for this nozzle: the field keeps what it holds.
}

// Sorts the reply by its length first and looks at the content only when the length is that of a
// price. A closed port counts as zero bytes, which gives SemResposta.
AutomacaoLink::LeituraPreco AutomacaoLink::leResposta(const QString& pBico)
{
    using Resultado = LeituraPreco::Resultado;
    // Take in whatever the driver holds now, so the count is what has arrived.
    if (m_porta.isOpen()) m_porta.waitForReadyRead(0);
    const qint64 quantidade = m_porta.isOpen() ? m_porta.bytesAvailable() : 0;
    CriaLogCupom(hora() + QStringLiteral(" - Leitura de Preço pela Automação: x_quant=") +
                 QString::number(quantidade));
    const auto erro = [this](const QByteArray& resposta) {
        CriaLogCupom(hora() +
                     QStringLiteral(" - Erro na Leitura de Preço pela Automação: x_string=") +
                     QString::fromLatin1(resposta));
    };
    if (quantidade == automacao::kTamanhoRespostaOcupado) {
        erro(m_porta.read(quantidade));
        return {Resultado::Ocupado};
    }
    // Bytes of another length are left unread here; the next command clears them before it is
    // sent.
    if (quantidade != automacao::kTamanhoRespostaPreco)
        return {quantidade == 0 ? Resultado::SemResposta : Resultado::Invalida};
    const QByteArray resposta = m_porta.read(quantidade);
    const automacao::RespostaPreco r = automacao::interpretaResposta(resposta, pBico);
    if (r.tipo != automacao::RespostaPreco::Tipo::Preco) {
        erro(resposta);
        return {Resultado::Invalida};
    }
    CriaLogCupom(hora() + QStringLiteral(" - Leitura de Preço pela Automação: x_string=") +
                 QString::fromLatin1(resposta));
    // The conversion to Money gets a decimal point, while the caller also receives the text as it
    // came: "1,234" is parsed as "1.234" and returned unchanged beside the value.
    QString decimal = r.precoTexto;
    decimal.replace(QLatin1Char(','), QLatin1Char('.'));
    return {Resultado::Preco, Money::fromDecimalString(decimal).value_or(Money()), r.precoTexto};
}

// Asks for a price and waits for it before returning, without timer or signal. When the time runs
// out leResposta still sorts what has arrived, so silence gives SemResposta and part of a reply
// gives Invalida.
AutomacaoLink::LeituraPreco AutomacaoLink::lePrecoAgora(int codigoBico)
{
    using Resultado = LeituraPreco::Resultado;
    // The field's reading would take this reply for its own.
    m_pendente = false;
    m_timer.stop();
    const QString pBico = ConverteBico(formataCodigo(codigoBico));
    if (!enviaQuadroLeitura(pBico)) return {Resultado::NaoEnviada};
    // Done at a complete reply: a price's length, or a busy reply with its
    // closing parenthesis (the first five characters of a price have none).
    const auto completa = [this] {
        // The port may be closed by the error signal during the wait; ending here saves waiting
        // out the full time for a reply that cannot come.
        if (!m_porta.isOpen()) return true;
        m_porta.waitForReadyRead(0);
        // Peeks without taking the bytes, so that leResposta finds the whole reply and its true
        // length afterwards.
        const qint64 n = m_porta.bytesAvailable();
        return n >= automacao::kTamanhoRespostaPreco ||
               (n == automacao::kTamanhoRespostaOcupado && m_porta.peek(n).endsWith(')'));
    };
    const platform::WaitEnd fim =
        platform::waitUntil(completa, m_esperaLeitura, std::chrono::milliseconds(5), m_guarda);
    if (fim == platform::WaitEnd::Closing) return {Resultado::Interrompida};
    return leResposta(pBico);
}

void AutomacaoLink::registraNoLog(const QString& texto)
{
    // The text follows the time directly, so it has to bring its own " - " like the other log
    // lines.
    CriaLogCupom(hora() + texto);
}

bool AutomacaoLink::enviaPrecoNovo(int codigoBico, Money precoAnterior,
                                   const QString& precoNovoTexto, Money precoNovo)
{
    // Logged before the attempt, so a refused or failed change leaves a trace too. The new price
    // is logged as typed, while the frame is built from `precoNovo`.
    CriaLogCupom(hora() + QStringLiteral(" - Alteração de Preço pela Automação: Bico=") +
                 QString::number(codigoBico) + QStringLiteral(" Preço Anterior=") +
                 formataPreco3(precoAnterior) + QStringLiteral(" Preço Novo=") + precoNovoTexto);
    return AutomacaoEnviaComandoPrecoNovo(ConverteBico(formataCodigo(codigoBico)), precoNovo);
}

// Builds, sends and reports a price change. Returns true only when the frame was written; a price
// that does not fit the frame is refused before the port is touched.
bool AutomacaoLink::AutomacaoEnviaComandoPrecoNovo(const QString& pBico, Money preco)
{
    bool enviado = false;
    const std::optional<QByteArray> quadro = automacao::quadroPrecoNovo(pBico, preco);
    if (!quadro) {
        // Four digits carry 0,000 to 9,999; anything else would set a wrong price.
        CriaLogCupom(hora() + QStringLiteral(" - AutomacaoEnviaComandoPrecoNovo: Preço recusado=") +
                     formataPreco3(preco));
        msgExclamation(QStringLiteral("O preço ") + formataPreco3(preco) +
                           QStringLiteral(" não pode ser enviado à bomba: a automação aceita "
                                          "preços de 0,000 a 9,999.\r\nO preço não foi enviado."),
                       QStringLiteral("Alteração de Preço!"));
    } else {
        // Clearing may find the device gone and close the port.
        if (m_porta.isOpen()) m_porta.clear(QSerialPort::Input);
        if (m_porta.isOpen()) m_porta.readAll();
        CriaLogCupom(hora() + QStringLiteral(" - AutomacaoEnviaComandoPrecoNovo: String=") +
                     QString::fromLatin1(*quadro));
        enviado = escreve(*quadro);
        // This message confirms that the command left the port. No reply is read here, so it does
        // not tell whether the pump took the price.
        if (enviado)
            msgPlain(QStringLiteral("Comando Enviado"), tituloPrograma());
        else
            msgExclamation(QStringLiteral("A porta da automação ") +
                               serial::descricao(m_numeroPorta) +
                               QStringLiteral(" não está aberta ou não aceitou o comando.\r\n"
                                              "O preço não foi enviado à bomba."),
                           kTituloErro);
    }
    // A field reading still waiting is dropped whether or not the price was sent: clearing the
    // input above may have taken its reply away.
    m_pendente = false;
    m_timer.stop();
    return enviado;
}

// ---------------------------------------------------------------- unload

void AutomacaoLink::encerra()
{
    if (!globals().DadosChamada.Automacao) return;
    // The port is released before the communicator is started, because the new process would need
    // the same port.
    if (m_porta.isOpen()) m_porta.close();
    // A communicator that did not close (it refused, did not answer, or was not
    // running) still holds or may take the port: a second one would fight it.
    if (!m_comunicadorFechado) return;
    // Cleared before the start, so a second call does not launch another communicator, even when
    // this start fails.
    m_comunicadorFechado = false;
    QString erro;
    if (!process::iniciaDesanexado(kProgramaAutoTolvera, &erro)) {
        CriaLogCupom(hora() + QStringLiteral(" - Erro ao iniciar AutoTolvera: ") + erro);
        msgCritical(QStringLiteral("Não foi possível iniciar o programa AutoTolvera:\r\n") + erro,
                    kTituloErro);
    }
}

} // namespace qpx
