// qpx_cadastro: opens the one register screen that the suite's menu named in
// the hand-off file, and ends when it closes.
#include "data/database.h"
#include "launch/launcher.h"
#include "platform/termination.h"
#include "services/messages.h"
#include "ui/desktop.h"
#include "ui/filedialog.h"
#include "ui/messagebox.h"

#include <QApplication>
#include <QScopeGuard>
#include <QTimer>
#include <QWidget>

namespace {
// Closes the open boxes and screens, innermost first, as their close boxes would.
void fechaJanelas()
{
    if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->close();
        QTimer::singleShot(0, fechaJanelas);
        return;
    }
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() != QLatin1String("frm_cadastro")) w->close();
}
} // namespace

int main(int argc, char** argv)
{
    qpx::ui::startFontSetup();
    QApplication app(argc, argv);
    qpx::ui::beginDesktopSetup();
    // The screen font chosen in another thread is put in place before the
    // first screen; a run that ends sooner still waits for that thread here,
    // while the application it measures with is there.
    const auto desktopReady = qScopeGuard([] { qpx::ui::endDesktopSetup(); });
    // The busy pointer while the program waits for the database.
    qpx::setBusyHook([](bool busy) {
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    });
    qpx::ui::QtMessageService caixas;
    qpx::setMessageService(&caixas);
    qpx::ui::QtFileChooser arquivos;
    qpx::setFileChooser(&arquivos);
    qpx::platform::onTerminationRequest(fechaJanelas);

    int codigo = 0;
    {
        qpx::launch::Launcher launcher;
        if (!launcher.carrega()) return 1;
        QObject::connect(&launcher, &qpx::launch::Launcher::terminou, &app,
                         [](int c) { QCoreApplication::exit(c); });
        launcher.inicia();
        codigo = QApplication::exec();
    }
    qpx::setFileChooser(nullptr);
    qpx::setMessageService(nullptr);
    return codigo;
}
