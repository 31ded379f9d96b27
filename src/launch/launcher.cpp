#include "launch/launcher.h"

#include "data/acesso.h"
#include "data/database.h"
#include "launch/connectionsetup.h"
#include "launch/dispatch.h"
#include "launch/handoff.h"
#include "launch/settings.h"
#include "platform/hostname.h"
#include "platform/inifile.h"
#include "services/globals.h"
#include "services/messages.h"
#include "ui/desktop.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QTimer>

#include <cstdio>
#include <optional>
#include <utility>

namespace qpx::launch {
namespace {
const QString kTituloErro = QStringLiteral("Erro de Conexão");

int twips(int t, int dpi)
{
    return (t * dpi + 720) / 1440;
}

// Start-up failures also go to the standard error, for whoever started the
// program from a script or a terminal; the texts carry no secret.
void falhaFatal(const QString& texto, const QString& titulo)
{
    QApplication::restoreOverrideCursor();
    fprintf(stderr, "%s: %s\n", qPrintable(titulo), qPrintable(texto));
    fflush(stderr);
    msgCritical(texto, titulo);
}
} // namespace

Launcher::Launcher(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frm_cadastro"));
    setWindowTitle(QStringLiteral("Chamando Cadastro..."));
    setFixedSize(twips(4680, logicalDpiX()), twips(240, logicalDpiY()));
}

Launcher::~Launcher()
{
    if (m_tela) delete m_tela;
    delete m_telaPreparada;
    if (temAcessoDados() && &acessoDados() == m_dados.get()) defineAcessoDados(nullptr);
    if (!m_nomeConexaoSessao.isEmpty()) QSqlDatabase::removeDatabase(m_nomeConexaoSessao);
}

bool Launcher::carrega()
{
    DefineUnidade();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    LeTipoBanco();

    auto& g = globals();
    ConnectionParams params;
    QString erro;
    const bool parametrosOk = parametrosConexao(params, &erro);
    m_dados = std::make_unique<Database>(params);
    defineAcessoDados(m_dados.get());
    if (!parametrosOk) {
        falhaFatal(erro, kTituloErro);
        return false;
    }

    // The connection opens on a thread of its own while the register that the
    // hand-off file names is made, not yet shown: the two take about as long.
    const bool conecta = params.engine != Engine::None;
    auto desiste = [this] {
        descartaTelaPreparada();
        restauraChamada();
    };
    if (conecta) {
        m_dados->beginOpen();
        // An older database gets the audit trail's table on the opening
        // thread, while the screen is made, not after it.
        Database* dados = m_dados.get();
        m_trilhaVerificada = dados->whileOpening([dados](bool aberta) {
            if (aberta) ensureAuditTrail(*dados, nullptr);
        });
        preparaTela();
    }

    QString stringSessao;
    if (g.BancoAccess) {
        g.StringConexaoControles = stringConexaoAccessControles();
        stringSessao = stringConexaoAccessSessao();
    } else if (g.BancoSqlServer) {
        g.StringConexaoControles = m_dados->StringConexao();
        stringSessao = g.StringConexaoControles;
    }

    if (g.BancoAccess || g.BancoSqlServer) {
        m_nomeConexaoSessao = QStringLiteral("ConexaoSessao");
        QSqlDatabase sessao;
        if (g.BancoAccess) {
            // Opening an SQLite file that is not there would create an empty
            // database in its place; the suite's data must never be replaced so.
            if (!QFileInfo(params.sqliteFile).isFile()) {
                desiste();
                falhaFatal(QStringLiteral("O banco de dados não foi encontrado:\n%1\n(%2)")
                               .arg(caminhoBancoAccess(), params.sqliteFile),
                           kTituloErro);
                return false;
            }
            sessao = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_nomeConexaoSessao);
            sessao.setDatabaseName(params.sqliteFile);
            sessao.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        } else {
            sessao = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_nomeConexaoSessao);
            sessao.setDatabaseName(stringSessao);
        }
        if (!sessao.open()) {
            desiste();
            falhaFatal(QStringLiteral("Não foi possível abrir o banco de dados:\n%1")
                           .arg(sessao.lastError().text()),
                       kTituloErro);
            return false;
        }
    }

    if (conecta) {
        QString motivo;
        if (!m_dados->finishOpen(&motivo)) {
            desiste();
            falhaFatal(motivo, kTituloErro);
            return false;
        }
        m_conectado = true;
    }
    return true;
}

void Launcher::preparaTela()
{
    const std::optional<QByteArray> conteudo = espiaQpxCadastroIni();
    if (!conteudo) return;
    DadosChamadaT dados;
    ErroChamada erro;
    if (!leDadosChamada(*conteudo, dados, &erro)) return;
    const TelaCadastro* tela = procuraTela(dados.Programa);
    if (!tela) return;
    // The screen reads them as it is made (the company of its grid's query);
    // the first activation reads them again from the file it takes.
    m_chamadaAntes = globals().DadosChamada;
    globals().DadosChamada = dados;
    ui::finishDesktopSetup();
    m_telaPreparada = criaTela(*tela);
    m_conteudoPreparado = *conteudo;
}

void Launcher::descartaTelaPreparada()
{
    delete m_telaPreparada;
    m_telaPreparada = nullptr;
}

void Launcher::restauraChamada()
{
    if (m_chamadaAntes) globals().DadosChamada = *std::exchange(m_chamadaAntes, std::nullopt);
}

void Launcher::inicia()
{
    show();
    // The first activation runs once the event loop is up, whether or not the
    // window system activates the window (it does not on a headless display).
    QTimer::singleShot(0, this, &Launcher::ativacao);
}

bool Launcher::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate) QTimer::singleShot(0, this, &Launcher::ativacao);
    return QWidget::event(e);
}

void Launcher::ativacao()
{
    if (m_finalizado) return;
    if (!m_cadastroAberto) {
        primeiraAtivacao();
        return;
    }
    // Later activation: once the register screen has gone, the run ends. While
    // the first activation still runs (a message box of its own takes the
    // activation and gives it back) there is nothing to end yet.
    if (m_telaMostrada && !m_tela) FinalizaPrograma(0);
}

void Launcher::primeiraAtivacao()
{
    m_cadastroAberto = true;
    ui::finishDesktopSetup();
    // The file is taken and read here, as always; the screen made while the
    // connection opened is kept only when it was made from these very bytes.
    QString erro;
    QByteArray conteudo;
    restauraChamada();
    const ResultadoChamada r = LeQpxCadastroIni(&erro, &conteudo);
    if (r != ResultadoChamada::Lido || conteudo != m_conteudoPreparado) descartaTelaPreparada();
    if (r == ResultadoChamada::ErroConversao || r == ResultadoChamada::ErroArquivo) {
        falhaFatal(erro, QStringLiteral("Erro no Arquivo de Chamada"));
        FinalizaPrograma(1);
        return;
    }
    AbreCadastro();
    if (!m_finalizado) hide();
}

void Launcher::AbreCadastro()
{
    const TelaCadastro* tela = procuraTela(globals().DadosChamada.Programa);
    if (!tela) {
        QApplication::restoreOverrideCursor();
        FinalizaPrograma(0);
        return;
    }
    if (!m_conectado) {
        const QString tipo = LeIni(QStringLiteral("SGBD"),
                                   QStringLiteral("Gerenciador de Banco de Dados"), arquivoIni());
        falhaFatal(QStringLiteral("O gerenciador de banco de dados \"%1\" indicado em %2 não é "
                                  "atendido nesta estação.\nUse ACCESS ou MYSQL.")
                       .arg(tipo, arquivoIni()),
                   kTituloErro);
        FinalizaPrograma(1);
        return;
    }
    iniciaAuditoria();
    m_tela = m_telaPreparada ? std::exchange(m_telaPreparada, nullptr) : criaTela(*tela);
    m_tela->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_tela, &QObject::destroyed, this, [this] {
        // The register has unloaded: come back, and the next activation ends the run.
        show();
        QTimer::singleShot(0, this, &Launcher::ativacao);
    });
    m_tela->show();
    m_telaMostrada = true;
    QApplication::restoreOverrideCursor();
}

void Launcher::iniciaAuditoria()
{
    const DadosChamadaT& chamada = globals().DadosChamada;
    // A database made before the trail existed gets its table (here, when
    // the opening thread could not see to it). When that is not possible the
    // screen still opens, and each change it tries is refused with the
    // reason: none is stored without its audit row.
    if (!m_trilhaVerificada) ensureAuditTrail(*m_dados, nullptr);
    m_dados->setAuditContext(AuditContext{chamada.Programa, chamada.Usuario, chamada.NomeUsuario,
                                          chamada.Empresa, consultaNomeHost().nome});
}

void Launcher::FinalizaPrograma(int codigo)
{
    if (m_finalizado) return;
    m_finalizado = true;
    m_codigoSaida = codigo;
    if (!m_nomeConexaoSessao.isEmpty()) {
        QSqlDatabase sessao = QSqlDatabase::database(m_nomeConexaoSessao, false);
        if (sessao.isOpen()) sessao.close();
    }
    if (m_dados) m_dados->close();
    hide();
    emit terminou(codigo);
}

} // namespace qpx::launch
