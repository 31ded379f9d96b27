#pragma once
// Saves every row of a grid's source as a spreadsheet file (services/csv.h):
// asks for the file's name through the file chooser, reads the rows forward
// a page at a time (each page a statement of its own, as the grid reads them:
// no read stays open on a shared file database between pages; a server that
// reads from a snapshot gives them in one statement), and writes
// them through a QSaveFile, so the file is complete or not there at all: a
// cancel, a failure or a refusal leaves no file and no piece of one, and a
// file of the same name as it was. A large result shows a progress dialog
// that can cancel it.
//
// Columns come in the order given, each with its grid header; values are
// written in their kind (amounts, whole numbers and dates as numbers and
// dates the spreadsheet reads), every other value as the grid's cell shows it.
//
//   ui::SpreadsheetExport e;
//   e.fileName = ui::spreadsheetFileName(windowTitle());
//   e.columns = {{model->columns().at(0), 0}, {model->columns().at(1), 1}};
//   ui::exportToSpreadsheet(source, e, this);
#include "ui/grid.h"

#include <QList>
#include <QPoint>
#include <QString>

#include <optional>

class QWidget;

class QAbstractItemView;

namespace qpx::ui {

struct SpreadsheetColumn
{
    GridColumn column; // its header, and its format for values written as shown
    int field = 0;     // the value of a row it takes
};

struct SpreadsheetExport
{
    QString fileName; // the name proposed, without a folder
    QList<SpreadsheetColumn> columns;
    // The rows of the source, where the caller has counted them (a grid
    // has); otherwise the source counts them.
    std::optional<qint64> expectedRows;
};

enum class ExportResult {
    Saved,
    Abandoned, // no name chosen, or cancelled: nothing written
    Failed,    // told to the user: nothing written
};

// Results of more rows than this show the progress dialog.
constexpr qint64 kRowsWithProgress = 5000;

ExportResult exportToSpreadsheet(GridSource& source, const SpreadsheetExport& what,
                                 QWidget* parent);

// "Consulta de Proventos/Descontos" -> "Consulta de Proventos-Descontos.csv":
// a name that every desktop can save.
QString spreadsheetFileName(const QString& title);

// The grid's context menu with its one entry, "Exportar para planilha..."
// (Ctrl+E shown beside it; the key itself is the screen's), opened at `at`
// in the grid's viewport. True when the user chose the entry.
bool exportChosenFromMenu(QAbstractItemView* grid, const QPoint& at, bool enabled = true);

} // namespace qpx::ui
