#include "ui/spreadsheetexport.h"

#include "services/csv.h"
#include "services/filechooser.h"
#include "services/messages.h"
#include "ui/units.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <QProgressDialog>
#include <QSaveFile>
#include <QScopeGuard>
#include <QStandardPaths>

#include <memory>

namespace qpx::ui {

namespace {

const QString kTitulo = QStringLiteral("Exportar para Planilha");
const QString kErro = QStringLiteral("Erro de Exportação");

// Rows read by one statement. A search whose order no index gives costs its
// engine a pass over every matching row for each page, so the pages are
// large; small enough still that a station waiting to write waits for one
// page at most, that a page of the widest lookup holds a few megabytes, and
// that the dialog answers a cancel within a fraction of a second.
constexpr int kPageRows = 5000;

// The folder chosen last in this run, offered again.
QString& lastFolder()
{
    static QString folder;
    return folder;
}

// Amounts, whole numbers and dates as the spreadsheet's own numbers and
// dates; flags and texts as the grid's cell shows them (its "Sim"/"Não").
void writeValue(csv::Writer& csv, const SpreadsheetColumn& c, const QVariant& v)
{
    if (v.isNull()) return csv.empty();
    if (v.userType() == qMetaTypeId<Money>()) return csv.value(v);
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return csv.value(v);
    default:
        return csv.text(cellText(c.column, v));
    }
}

} // namespace

bool exportChosenFromMenu(QAbstractItemView* grid, const QPoint& at, bool enabled)
{
    QMenu menu(grid);
    menu.setObjectName(QStringLiteral("mnu_grade"));
    QAction* exporta = menu.addAction(QStringLiteral("Exportar para planilha..."));
    exporta->setObjectName(QStringLiteral("mnu_exportar"));
    exporta->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    exporta->setShortcutVisibleInContextMenu(true);
    exporta->setEnabled(enabled);
    return menu.exec(grid->viewport()->mapToGlobal(at)) == exporta;
}

QString spreadsheetFileName(const QString& title)
{
    QString name = title.simplified();
    for (QChar& c : name)
        if (QStringLiteral("\\/:*?\"<>|").contains(c) || c.unicode() < 0x20) c = u'-';
    if (name.isEmpty()) name = QStringLiteral("Planilha");
    return name + QStringLiteral(".csv");
}

ExportResult exportToSpreadsheet(GridSource& source, const SpreadsheetExport& what, QWidget* parent)
{
    QString folder = lastFolder();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
    const QString path =
        fileChooser().saveFileName({kTitulo, QDir(folder).filePath(what.fileName),
                                    QStringLiteral("Planilha CSV (*.csv)"), QStringLiteral("csv")});
    if (path.isEmpty()) return ExportResult::Abandoned;
    lastFolder() = QFileInfo(path).absolutePath();

    QSaveFile file(path);
    std::unique_ptr<QProgressDialog> progress;
    // The hourglass while no dialog shows that the program is at work.
    bool busy = false;
    auto working = [&](bool on) {
        if (on == busy) return;
        busy = on;
        if (on)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    };
    const auto done = qScopeGuard([&] { working(false); });
    // Whatever went wrong, the file stays as it was before.
    auto fails = [&](const QString& text, const QString& why) {
        file.cancelWriting();
        progress.reset();
        working(false);
        msgExclamation(text, kErro, why);
        return ExportResult::Failed;
    };
    auto notWritten = [&](const QString& why) {
        return fails(QStringLiteral("Não foi possível gravar a planilha:\n%1")
                         .arg(QDir::toNativeSeparators(path)),
                     why);
    };
    auto notRead = [&](const GridError& e) {
        return fails(QStringLiteral(
                         "Não foi possível ler as linhas da pesquisa. A planilha não foi gravada."),
                     e.text);
    };

    if (!file.open(QIODevice::WriteOnly)) return notWritten(file.errorString());
    working(true);
    const std::optional<qint64> total = what.expectedRows ? what.expectedRows : source.count();
    if (!total) return notRead(source.error());
    if (*total > kRowsWithProgress) {
        working(false);
        progress = std::make_unique<QProgressDialog>(
            QStringLiteral("Gravando as linhas da pesquisa na planilha..."),
            QStringLiteral("Cancelar"), 0, int(qMin<qint64>(*total, INT_MAX)), parent);
        progress->setObjectName(QStringLiteral("frm_progresso"));
        progress->setWindowTitle(kTitulo);
        // Its text alone makes it narrower than the window frame needs for
        // the whole title.
        progress->setMinimumWidth(twipsToPixels(5400));
        progress->setWindowModality(Qt::WindowModal);
        progress->setAutoReset(false);
        progress->setAutoClose(false);
        progress->setMinimumDuration(0);
        progress->setValue(0);
        progress->show();
        QCoreApplication::processEvents();
    }

    csv::Writer csv(file);
    for (const SpreadsheetColumn& c : what.columns)
        csv.text(c.column.header);
    csv.endRow();

    qint64 written = 0;
    // Between pages (or as many rows of one statement) the dialog shows how
    // far it is and answers its button: its button, Esc or its close box
    // each end the export.
    auto goOn = [&] {
        if (!progress) return true;
        // Rows stored since the count may make more than it said.
        progress->setValue(int(qMin<qint64>(written, progress->maximum())));
        QCoreApplication::processEvents();
        return !progress->wasCanceled() && progress->isVisible();
    };
    if (source.readsThrough()) {
        bool cancelled = false;
        bool full = true;
        const bool read = source.readThrough([&](const GridRow& r) {
            for (const SpreadsheetColumn& c : what.columns)
                writeValue(csv, c, r.values.value(c.field));
            if (!csv.endRow()) return full = false;
            if (++written % kPageRows == 0 && !goOn()) {
                cancelled = true;
                return false;
            }
            return true;
        });
        if (!full) return notWritten(csv.errorString());
        if (cancelled) {
            file.cancelWriting();
            return ExportResult::Abandoned;
        }
        if (!read) return notRead(source.error());
    }
    GridRow last;
    bool first = true;
    while (!source.readsThrough()) {
        const std::optional<QList<GridRow>> rows = source.after(first ? nullptr : &last, kPageRows);
        if (!rows) return notRead(source.error());
        for (const GridRow& r : *rows) {
            for (const SpreadsheetColumn& c : what.columns)
                writeValue(csv, c, r.values.value(c.field));
            if (!csv.endRow()) return notWritten(csv.errorString());
        }
        written += rows->size();
        if (!goOn()) {
            file.cancelWriting();
            return ExportResult::Abandoned;
        }
        if (rows->size() < kPageRows) break;
        last = rows->constLast();
        first = false;
    }
    if (!csv.finish()) return notWritten(csv.errorString());
    if (!file.commit()) return notWritten(file.errorString());
    return ExportResult::Saved;
}

} // namespace qpx::ui
