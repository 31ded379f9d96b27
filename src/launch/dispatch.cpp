/*
 * Finds the register screen for a program name and builds its window. The screen table is filtered
 * once, on first use; procuraTela searches that list, then the entries added during the run, and
 * criaTela turns the entry found into a widget that the caller owns.
 */
#include "launch/dispatch.h"

#include "screens/registry.h"

#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include <deque>

namespace qpx::launch {

namespace {
// Held where they stay: procuraTela hands out their addresses.
std::deque<TelaCadastro>& acrescentadas()
{
    static std::deque<TelaCadastro> telas;
    return telas;
}
} // namespace

const QList<TelaCadastro>& telasCadastro()
{
    static const QList<TelaCadastro> registros = [] {
        QList<TelaCadastro> out;
        for (const screens::Tela& t : screens::telas())
            if (!t.tabela.isEmpty()) out << t;
        return out;
    }();
    return registros;
}

const TelaCadastro* procuraTela(const QString& programa)
{
    // The table comes first, so an added entry with the same name as one of its registers is never
    // found.
    for (const TelaCadastro& t : telasCadastro())
        if (programa == QLatin1String(t.programa)) return &t;
    for (const TelaCadastro& t : acrescentadas())
        if (programa == QLatin1String(t.programa)) return &t;
    return nullptr;
}

void acrescentaTela(const TelaCadastro& tela)
{
    // A deque's push_back leaves existing elements where they are, so pointers already handed out
    // stay valid.
    acrescentadas().push_back(tela);
}

namespace {
// Stands in for a register that is not written yet: its title, and Escape or the
// close box end it like a register would.
class TelaProvisoria final : public QWidget
{
  public:
    explicit TelaProvisoria(const TelaCadastro& tela)
    {
        setObjectName(QLatin1String(tela.programa));
        setWindowTitle(tela.titulo);
        // The launcher waits for the window's destroyed signal to end the run, so closing must
        // also delete it.
        setAttribute(Qt::WA_DeleteOnClose);
        auto* layout = new QVBoxLayout(this);
        auto* aviso = new QLabel(QStringLiteral("Este cadastro ainda não está disponível."), this);
        aviso->setObjectName(QStringLiteral("lbl_aviso"));
        layout->addWidget(aviso);
        resize(480, 120);
    }

  protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_Escape)
            close();
        else
            QWidget::keyPressEvent(e);
    }
};
} // namespace

QWidget* criaTela(const TelaCadastro& tela)
{
    // A missing builder and one that returns null both fall through to the placeholder.
    if (tela.cria)
        if (QWidget* w = tela.cria(QLatin1String(tela.programa))) return w;
    return new TelaProvisoria(tela);
}

} // namespace qpx::launch
