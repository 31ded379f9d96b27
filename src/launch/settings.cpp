/*
 * Turns the suite's settings file into shared state for the start of a run. DefineUnidade fills
 * ConfiguracaoLocal and moves the process to the database's drive and folder, while LeTipoBanco
 * picks the kind of server. The database path and the Access connection texts are put together
 * from ConfiguracaoLocal at each call, so they mean something only after DefineUnidade has run.
 */
#include "launch/settings.h"

#include "platform/inifile.h"
#include "platform/winpath.h"
#include "services/globals.h"
#include "services/messages.h"

#include <QDir>

namespace qpx::launch {

QString arquivoIni()
{
    return QStringLiteral("c:\\Tolvera.Net\\qpx.ini");
}

namespace {
void mensagemUnidade(const QString& drive)
{
    const QString texto =
        QStringLiteral("Não foi possível definir a unidade: ") + drive + QStringLiteral("\r\n") +
        QStringLiteral("Se o problema continuar não será possível acessar o "
                       "banco de dados.") +
        QStringLiteral("\n\n") + QStringLiteral("Pode ser que a unidade '") + drive +
        QStringLiteral("' não esteja mapeada na rede.") + QStringLiteral("\r\n") + arquivoIni();
    msgCritical(texto, QStringLiteral("Erro de definição de Unidade!"));
}

bool isLetter(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}
} // namespace

bool DefineUnidade()
{
    auto& cfg = globals().ConfiguracaoLocal;
    // One load serves the three values. A missing file gives three empty texts, so both steps
    // below are skipped and the result is still true.
    const ini::File ini = ini::File::load(arquivoIni());
    cfg.Drive = ini.value(QStringLiteral("LOCAL"), QStringLiteral("Drive"));
    cfg.DiretorioBD = ini.value(QStringLiteral("LOCAL"), QStringLiteral("Diretorio BD"));
    cfg.NomeBancoDados =
        ini.value(QStringLiteral("LOCAL"), QStringLiteral("Nome do Banco de Dados"));

    // Changing the drive takes its first letter, as the Windows call does; an empty
    // drive leaves the current one.
    if (!cfg.Drive.isEmpty()) {
        const QChar letter = cfg.Drive.at(0);
        // Only the first character counts, so "D:" and "D" both select drive D. The change fails
        // when the folder that stands for the drive does not exist.
        if (!isLetter(letter) || !QDir::setCurrent(winpath::driveFolder(letter))) {
            mensagemUnidade(cfg.Drive);
            return false;
        }
        // Comes before the folder step, which asks currentDrive() for its letter.
        winpath::setCurrentDrive(letter);
    }
    if (!cfg.DiretorioBD.isEmpty()) {
        // A rooted folder without a letter is on the drive just made current.
        const QString& folder = cfg.DiretorioBD;
        const bool rooted = folder.startsWith(QLatin1Char('\\'));
        // With drive D current, "\dados" becomes "D:\dados" before mapping. A path starting with
        // two backslashes names a network share and gets no letter; a relative folder is resolved
        // against the drive folder made current above.
        const QString mapped =
            winpath::map(rooted && !folder.startsWith(QLatin1String("\\\\"))
                             ? QString(winpath::currentDrive()) + QLatin1Char(':') + folder
                             : folder);
        if (!QDir::setCurrent(mapped)) {
            mensagemUnidade(cfg.Drive);
            return false;
        }
    }
    return true;
}

void LeTipoBanco()
{
    auto& g = globals();
    // Cleared first, so an unknown or missing kind leaves all four false.
    g.BancoAccess = g.BancoMySql = g.BancoSqlServer = g.BancoOracle = false;
    const QString tipo = LeIni(QStringLiteral("SGBD"),
                               QStringLiteral("Gerenciador de Banco de Dados"), arquivoIni());
    if (tipo == QLatin1String("ACCESS"))
        g.BancoAccess = true;
    else if (tipo == QLatin1String("MYSQL"))
        g.BancoMySql = true;
    else if (tipo == QLatin1String("SQLSERVER"))
        g.BancoSqlServer = true;
    else if (tipo == QLatin1String("ORACLE"))
        g.BancoOracle = true;
}

QString caminhoBancoAccess()
{
    const auto& cfg = globals().ConfiguracaoLocal;
    // The folder has to bring its own separators: "D:", "\dados\" and "x.mdb" give
    // "D:\dados\x.mdb".
    return cfg.Drive + cfg.DiretorioBD + cfg.NomeBancoDados;
}

QString stringConexaoAccessControles()
{
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Persist Security Info=False;Data "
                          "Source=") +
           caminhoBancoAccess();
}

QString stringConexaoAccessSessao()
{
    return QStringLiteral("Driver={Microsoft Access Driver (*.mdb)};Dbq=") + caminhoBancoAccess() +
           QStringLiteral(";Uid=Admin;Pwd=;");
}

} // namespace qpx::launch
