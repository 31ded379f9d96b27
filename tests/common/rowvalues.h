#pragma once
// Whole rows for any declared table, made from a number: every column gets a
// value of its kind that fits it, so that racing and soak tests can store,
// change and compare records of every register the same way.
#include "data/database.h"
#include "data/dialect.h"
#include "data/schema.h"
#include "services/money.h"

#include <QDate>
#include <QStringList>
#include <QTime>
#include <QVariantMap>

namespace qpx::test {

// A value of the column's kind that fits it, different for different seeds
// (within the column's range); an invalid QVariant for computed columns.
inline QVariant valueFor(const ColumnDecl& c, int seed)
{
    switch (c.kind) {
    case ColumnKind::Integer16:
        return seed % 30000 + 1;
    case ColumnKind::Integer32:
        return seed + 1;
    case ColumnKind::Text:
    case ColumnKind::Char: {
        // Digits and letters only, short enough for the narrowest code.
        QString s = QString::number(seed, 36).toUpper();
        const int most = c.length > 0 ? c.length : 20;
        return s.right(most);
    }
    case ColumnKind::Money:
        return QVariant::fromValue(Money::fromUnits(qint64(seed) * 10000 + 2500));
    case ColumnKind::Date:
        return QDate(2020, 1, 1).addDays(seed % 3000);
    case ColumnKind::Time:
        return QTime(1, 0, 1).addSecs(seed % 3600);
    case ColumnKind::Flag:
        return seed % 2 == 1;
    case ColumnKind::Other:
        break;
    }
    return {};
}

// The row with this key seed (company 1 for company-scoped tables) whose
// other columns come from `seed`.
inline QVariantMap rowFor(const TableDecl& t, int keySeed, int seed)
{
    QVariantMap row;
    for (const ColumnDecl& c : t.columns) {
        const bool isKey = t.key.contains(c.name, Qt::CaseInsensitive);
        QVariant v;
        if (isKey && t.companyScoped && c.name.compare(u"Empresa", Qt::CaseInsensitive) == 0)
            v = 1;
        else
            v = valueFor(c, isKey ? keySeed : seed);
        if (v.isValid()) row.insert(c.name, v);
    }
    return row;
}

inline QVariantList keyOf(const TableDecl& t, const QVariantMap& row)
{
    QVariantList key;
    for (const QString& k : t.key)
        key << row.value(t.column(k)->name);
    return key;
}

// The value as stored: what the entity holds after the engine gave it back.
inline QString comparable(const ColumnDecl& c, const QVariant& v)
{
    if (c.kind == ColumnKind::Money && v.metaType() != QMetaType::fromType<Money>()) {
        // As the engine gives it (a number or its text): read through its
        // shortest decimal text, never through arithmetic on a double.
        const std::optional<Money> m = Money::fromDecimalString(v.toString());
        return m ? m->toDecimalString() : QStringLiteral("(unfit: %1)").arg(v.toString());
    }
    const std::optional<QVariant> x = Dialect::coerce(c.kind, v);
    if (!x) return QStringLiteral("(unfit: %1)").arg(v.toString());
    if (c.kind == ColumnKind::Money) return x->value<Money>().toDecimalString();
    return x->toString();
}

// Every stored row of the table, each as "column=value" texts in column
// order, keyed by the key's texts joined.
inline QMap<QString, QStringList> storedRows(Database& db, const TableDecl& t, QString* error)
{
    QMap<QString, QStringList> out;
    QStringList cols;
    QList<const ColumnDecl*> decls;
    for (const ColumnDecl& c : t.columns)
        if (c.kind != ColumnKind::Other) {
            cols << db.dialect().id(c.name);
            decls << &c;
        }
    auto q =
        db.run(QStringLiteral("SELECT %1 FROM %2").arg(cols.join(u','), db.dialect().id(t.name)));
    if (!q) {
        if (error) *error = db.lastError();
        return out;
    }
    while (q->next()) {
        QStringList row, key(t.key.size());
        for (int i = 0; i < decls.size(); ++i) {
            const QString v = comparable(*decls[i], q->value(i));
            row << decls[i]->name + u'=' + v;
            for (int k = 0; k < t.key.size(); ++k)
                if (t.key[k].compare(decls[i]->name, Qt::CaseInsensitive) == 0) key[k] = v;
        }
        const QString k = key.join(u'|');
        if (out.contains(k)) {
            if (error) *error = QStringLiteral("key %1 twice").arg(k);
        }
        out.insert(k, row);
    }
    return out;
}

// The expected row in the same form as storedRows.
inline QStringList expectedRow(const TableDecl& t, const QVariantMap& row)
{
    QStringList out;
    for (const ColumnDecl& c : t.columns)
        if (c.kind != ColumnKind::Other) out << c.name + u'=' + comparable(c, row.value(c.name));
    return out;
}

inline QString keyText(const TableDecl& t, const QVariantMap& row)
{
    QStringList key;
    for (const QString& k : t.key) {
        const ColumnDecl* c = t.column(k);
        key << comparable(*c, row.value(c->name));
    }
    return key.join(u'|');
}

} // namespace qpx::test
