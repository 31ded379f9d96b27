/*
 * Runs a modal save dialog filled from the question and returns the chosen path, or an empty
 * string when the user cancels.
 */
#include "ui/filedialog.h"

#include <QApplication>
#include <QFileDialog>

namespace qpx::ui {

QString QtFileChooser::saveFileName(const SaveFileQuestion& question)
{
    // An open modal dialog comes first, so the chooser stacks above it; without any active window
    // the parent stays null.
    QWidget* parent = QApplication::activeModalWidget();
    if (!parent) parent = QApplication::activeWindow();
    QFileDialog dialog(parent, question.title, question.proposed, question.filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // A name typed without its ending would open in no spreadsheet.
    dialog.setDefaultSuffix(question.suffix);
    dialog.selectFile(question.proposed);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace qpx::ui
