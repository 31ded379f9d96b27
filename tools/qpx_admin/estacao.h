#pragma once
// The commands a station's technician runs once: the settings file of a
// station, the MariaDB database with the stations' own account, and the list of
// the screens this build can open. Each asks nothing: everything comes from its
// options, and nothing that exists is overwritten without --substituir.
#include <QMap>
#include <QSet>
#include <QStringList>

#include <memory>
#include <optional>

class QTextStream;
namespace qpx {
class Database;
}

QTextStream& saida();
QTextStream& saidaErro();

struct Opcoes
{
    QMap<QString, QString> valores; // "--porta" -> "3306"
    QSet<QString> chaves;           // switches given, e.g. "--substituir"
    QStringList posicionais;

    QString valor(const char* nome, const QString& padrao = {}) const
    {
        return valores.value(QLatin1String(nome), padrao);
    }
    bool tem(const char* nome) const
    {
        return valores.contains(QLatin1String(nome)) || chaves.contains(QLatin1String(nome));
    }
};

// Options "--nome valor" (those in comValor) and switches "--nome" (in chaves).
// Reports an unknown option or a missing value on stderr and returns nothing.
std::optional<Opcoes> leOpcoes(const QStringList& args, const QStringList& comValor,
                               const QStringList& chaves);

int estacao(const QStringList& args);
int mariadb(const QStringList& args);
int telas(const QStringList& args);
int auditoria(const QStringList& args);

// The database the station's settings file names, opened: 0, or the exit
// code after the reason was written (main.cpp).
int abreBanco(std::unique_ptr<qpx::Database>& db, bool criarArquivo);
