#pragma once
// The program's screens in one table: each register and lookup once, with its
// hand-off name, title, table, factory and lookup. Launch (the dispatch of the
// hand-off name), the register framework (title, entity, search) and the
// screens that open another screen all read it.
#include <QList>
#include <QString>

#include <functional>

class QWidget;

namespace qpx::screens {

using Fabrica = std::function<QWidget*()>;

struct Tela
{
    const char* programa; // the "Programa=" value and object name, compared exactly
    QString titulo;       // registers: the window title (lookups carry their own)
    QString tabela;       // the entity's table; empty for lookups
    // Builds the screen, not yet shown; nullptr when it is not written yet.
    QWidget* (*cria)(const QString& programa) = nullptr;
    QString consulta = {}; // the lookup of the search button and F5, if any
};

// Registers first (in hand-off order, sorted by name), then lookups.
const QList<Tela>& telas();
// Exact, case-sensitive; nullptr for a name that is not in the table.
const Tela* telaDe(const QString& programa);
// An empty function when the screen is unknown or not written yet.
Fabrica fabricaDe(const QString& programa);

} // namespace qpx::screens
