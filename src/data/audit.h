#pragma once
// The audit trail: one table ("Auditoria") that the program only ever inserts
// into, recording every change the registers make and every price sent to a
// pump: who (user and company of the hand-off, station), where (screen,
// table, key), when, and the old and new value of each column changed.
//
// Each row carries the SHA-256 of its own content and of the previous row's
// hash, so a row edited afterwards, or taken out of the middle, breaks the
// chain at that row (verifyAuditChain). Rows taken off the end leave no gap:
// the last sequence and hash reported by a check are what to note down to
// detect that later.
//
// A row is written inside the transaction of the change it records, so the
// change and its row are stored together or not at all. Writing is on only
// while the run has an AuditContext (the program sets it from the hand-off
// file; tools loading demo data do not).
#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace qpx {

class Database;
struct ColumnDecl;
struct TableDecl;

struct AuditContext
{
    QString screen; // the register screen the hand-off named
    qint16 user = 0;
    QString userName;
    qint16 company = 0;
    QString station; // this computer's name
};

// Creates the trail's table in a database made before it existed. False,
// with the reason, when it is missing and cannot be made (an account without
// the right): the registers then refuse their changes with that reason.
bool ensureAuditTrail(Database& db, QString* error);

// What the Operacao column says.
namespace auditop {
inline const QString kInsert = QStringLiteral("Inclusão");
inline const QString kUpdate = QStringLiteral("Alteração");
inline const QString kDelete = QStringLiteral("Exclusão");
inline const QString kPriceSent = QStringLiteral("Preço na bomba");
inline const QString kPriceReadBack = QStringLiteral("Conferência de preço");
} // namespace auditop

struct AuditChange
{
    QString column;
    QString before;
    QString after;
};

struct AuditEntry
{
    QString table;
    QString operation;
    QString key;
    QList<AuditChange> changes;
};

// A value as the trail writes it: numbers and dates the Brazilian way, flags
// "Sim"/"Não"; a secret column (passwords) never shows its value.
QString auditValueText(const ColumnDecl& column, const QVariant& value);
// "Empresa=1, Codigo=12": the key columns with the values given.
QString auditKeyText(const TableDecl& table, const QVariantList& key);
// The changes between two readings of one row (program values, column order
// of the table); a side that is missing (an insertion, a deletion) lists
// every column.
QList<AuditChange> auditChanges(const TableDecl& table, const QList<QVariant>* before,
                                const QList<QVariant>* after);

// Every column of the rows of `table` matching `where`, as the program holds
// them; with `lock`, held until the transaction ends where the engine locks
// rows. Throws DbError.
std::vector<QList<QVariant>> readTableRows(Database& db, const TableDecl& table,
                                           const QString& where, const QVariantList& params,
                                           bool lock);

// Appends the row of `entry` to the trail, inside the caller's transaction.
// False, with the reason in *error, when the row could not be written: the
// caller must then give up its change. Needs db.auditContext().
bool writeAuditRow(Database& db, const AuditEntry& entry, QString* error);

// An audit row for something that is not a change of the database (a price
// sent to a pump, read back from it), in a transaction of its own.
bool writeAuditEvent(Database& db, const AuditEntry& entry, QString* error);

// UPDATE <table> SET <sets> WHERE <where> for rows other than the screen's own
// record (prices carried to stock rows and nozzles): with an audit context,
// each row changed gets its audit row, in one transaction with the update.
// The rows affected, or nullopt when refused, with the reason in *error.
std::optional<int> runAuditedUpdate(Database& db, const TableDecl& table,
                                    const QList<std::pair<QString, QVariant>>& sets,
                                    const QString& where, const QVariantList& whereParams,
                                    QString* error);

// One stored row of the trail.
struct AuditRow
{
    qint64 sequence = 0;
    QString moment; // ISO 8601 with the station's offset from UTC
    QString station;
    int user = 0;
    QString userName;
    int company = 0;
    QString screen;
    QString table;
    QString operation;
    QString key;
    QString changes; // JSON: [{"coluna": ..., "antes": ..., "depois": ...}]
    QString previous;
    QString hash;
};

// The hash a row must carry: of every other field, the previous hash included.
QString auditRowHash(const AuditRow& row);
// The hash the first row links to.
QString auditGenesisHash();
// Decodes AuditRow::changes; an empty list for text that is not the trail's.
QList<AuditChange> auditChangesFromJson(const QString& json);

struct AuditFilter
{
    QDate from, to;          // days of the moment, inclusive; null: open
    QString screen;          // exact, without regard to case; empty: any
    std::optional<int> user; // hand-off user code
};

// The rows matching, in sequence order, one at a time (the trail may be
// long); throws DbError.
void forEachAuditRow(Database& db, const AuditFilter& filter,
                     const std::function<void(const AuditRow&)>& visit);
std::vector<AuditRow> readAuditRows(Database& db, const AuditFilter& filter);

struct AuditCheck
{
    qint64 rows = 0;
    qint64 brokenAt = 0; // 0: the chain holds
    QString problem;     // why the row at brokenAt breaks it
    qint64 lastSequence = 0;
    QString lastHash;
};

// Walks the whole trail in sequence order; throws DbError.
AuditCheck verifyAuditChain(Database& db);

} // namespace qpx
