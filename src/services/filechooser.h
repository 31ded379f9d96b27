#pragma once
// Every question for a file name goes through this one interface, as message
// boxes do (messages.h): the desktop shows its save dialog, a test answers
// with the name it chose, or with none as a user who gave up. Installed once
// by main():
//
//   qpx::ui::QtFileChooser chooser;
//   qpx::setFileChooser(&chooser);
//
//   const QString path = qpx::fileChooser().saveFileName(
//       {"Exportar para Planilha", "/home/ana/Consulta de Clientes.csv",
//        "Planilha CSV (*.csv)", "csv"});
//   if (path.isEmpty()) return; // the user gave up
#include <QString>

namespace qpx {

struct SaveFileQuestion
{
    QString title;
    QString proposed; // the path offered: a folder and a file name
    QString filter;   // "Planilha CSV (*.csv)"
    QString suffix;   // added to a name typed without one: "csv"
};

class FileChooser
{
  public:
    virtual ~FileChooser() = default;
    // The path the user chose to write, asked to confirm where a file of
    // that name exists; empty when the user gave up.
    virtual QString saveFileName(const SaveFileQuestion& question) = 0;
};

// The chooser in use. Until one is installed a silent one answers as a user
// who gives up, so code without a desktop never blocks.
FileChooser& fileChooser();
// Installs a chooser (not owned); nullptr goes back to the silent one.
void setFileChooser(FileChooser* chooser);

} // namespace qpx
