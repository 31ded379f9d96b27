// qpx_admin auditoria: the audit trail read back for a manager or an
// accountant, and the check that nobody edited or took out a row.
#include "data/audit.h"
#include "data/database.h"
#include "estacao.h"
#include "services/csv.h"

#include <QDate>
#include <QFile>
#include <QTextStream>

#include <optional>

namespace {

// A change of PRECO from 3 to 4 reads "PRECO: 3 -> 4", and several are joined with "; ". Passing
// the three texts to one arg() call keeps a "%1" inside a stored value from being replaced. No
// changes give an empty text.
QString alteracoesLegiveis(const QString& json)
{
    QStringList partes;
    for (const qpx::AuditChange& c : qpx::auditChangesFromJson(json))
        partes << QStringLiteral("%1: %2 -> %3").arg(c.column, c.before, c.after);
    return partes.join(QStringLiteral("; "));
}

// Returns 3 for a broken chain, so that a script can tell it from a read failure (1) or wrong
// usage (2).
int verificar(qpx::Database& db)
{
    const qpx::AuditCheck c = qpx::verifyAuditChain(db);
    if (c.brokenAt) {
        saida() << "Trilha de auditoria VIOLADA no registro " << c.brokenAt << ": " << c.problem
                << " (" << c.rows << " registros lidos)." << Qt::endl;
        return 3;
    }
    saida() << "Trilha de auditoria íntegra: " << c.rows << " registros";
    // Rows removed from the end leave the remaining chain consistent, so the last number and hash
    // are printed for a later comparison. With no last sequence this part is left out.
    if (c.lastSequence)
        saida() << ", o último é o " << c.lastSequence << " com o hash " << c.lastHash
                << " (anote-o: um registro retirado do fim só se nota comparando com ele)";
    saida() << "." << Qt::endl;
    return 0;
}

} // namespace

// Options are checked completely before the database is opened, so a typing error costs no
// connection. After that, the command either verifies the chain or lists the filtered rows as text
// or CSV.
int auditoria(const QStringList& args)
{
    const std::optional<Opcoes> o =
        leOpcoes(args,
                 {QStringLiteral("--de"), QStringLiteral("--ate"), QStringLiteral("--tela"),
                  QStringLiteral("--usuario")},
                 {QStringLiteral("--csv")});
    if (!o) return 2;
    // Compares the whole list, so "verificar" followed by another word is refused as wrong usage.
    const bool verifica = o->posicionais == QStringList{QStringLiteral("verificar")};
    if (!o->posicionais.isEmpty() && !verifica) {
        saidaErro() << "Uso: qpx_admin auditoria [verificar] [opções]" << Qt::endl;
        return 2;
    }
    qpx::AuditFilter filtro;
    // An absent option counts as success and leaves the filter's date untouched. A date that does
    // not exist, such as 31/02/2024, is reported and refused.
    const auto data = [&](const char* nome, QDate& destino) {
        if (!o->tem(nome)) return true;
        destino = QDate::fromString(o->valor(nome), QStringLiteral("dd/MM/yyyy"));
        if (destino.isValid()) return true;
        saidaErro() << "Data inválida em " << nome << " (use dd/mm/aaaa): " << o->valor(nome)
                    << Qt::endl;
        return false;
    };
    // Stops at the first bad date, so one message is printed.
    if (!data("--de", filtro.from) || !data("--ate", filtro.to)) return 2;
    filtro.screen = o->valor("--tela");
    if (o->tem("--usuario")) {
        bool ok = false;
        filtro.user = o->valor("--usuario").toInt(&ok);
        if (!ok) {
            saidaErro() << "Usuário inválido: " << o->valor("--usuario") << Qt::endl;
            return 2;
        }
    }
    std::unique_ptr<qpx::Database> db;
    // A nonzero result is already the exit code; db is used only after 0.
    if (int rc = abreBanco(db, false)) return rc;
    try {
        // The check takes no filter, because the chain is verified over the trail and not over a
        // selection. Inside the try, its database errors are reported like those of the listing.
        if (verifica) return verificar(*db);
        const bool csv = o->tem("--csv");
        QFile arquivo;
        // Optional because the writer can be built only once its file is open, and the text
        // listing needs none.
        std::optional<qpx::csv::Writer> planilha;
        if (csv) {
            // The CSV writes to the same stdout through a buffer of its own. Text still waiting in
            // saida would otherwise come out after or in the middle of the sheet.
            saida().flush();
            arquivo.open(stdout, QIODevice::WriteOnly);
            planilha.emplace(arquivo);
            // These eleven titles must keep the order of the fields written for each row below.
            for (const char* titulo :
                 {"Sequência", "Momento", "Estação", "Usuário", "Nome do usuário", "Empresa",
                  "Tela", "Tabela", "Operação", "Chave", "Alterações"})
                planilha->text(QString::fromUtf8(titulo));
            planilha->endRow();
        }
        qint64 linhas = 0;
        // Rows are written as they arrive instead of being collected first, so a long trail does
        // not have to fit in memory here.
        qpx::forEachAuditRow(*db, filtro, [&](const qpx::AuditRow& r) {
            ++linhas;
            const QString alteracoes = alteracoesLegiveis(r.changes);
            if (csv) {
                planilha->number(r.sequence);
                for (const QString& t : {r.moment, r.station})
                    planilha->text(t);
                planilha->number(r.user);
                planilha->text(r.userName);
                planilha->number(r.company);
                for (const QString& t : {r.screen, r.table, r.operation, r.key, alteracoes})
                    planilha->text(t);
                planilha->endRow();
                // Leaves the callback for this row; the reading goes on with the next one.
                return;
            }
            saida() << QStringList{QString::number(r.sequence),
                                   r.moment,
                                   r.station,
                                   QString::number(r.user),
                                   r.userName,
                                   QString::number(r.company),
                                   r.screen,
                                   r.table,
                                   r.operation,
                                   r.key}
                           .join(QStringLiteral(" | "))
                    << Qt::endl;
            if (!alteracoes.isEmpty()) saida() << "    " << alteracoes << Qt::endl;
        });
        // Reports a write that failed, for example on a full disk, so that a cut-off sheet does
        // not end with code 0.
        if (planilha && !planilha->finish()) {
            saidaErro() << "Falha ao escrever a planilha: " << planilha->errorString() << Qt::endl;
            return 1;
        }
        // The count would be a stray line at the end of a CSV, so it belongs to the text listing.
        if (!csv) saida() << linhas << " registro(s)." << Qt::endl;
        saida().flush();
    } catch (const qpx::DbError& e) {
        saidaErro() << "Falha ao ler a trilha de auditoria: " << e.description << Qt::endl;
        return 1;
    }
    return 0;
}
