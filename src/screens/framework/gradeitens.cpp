// The declared item grids (the items of a base that belongs to the record)
// and the question New asks before it clears the fields.
#include "screens/framework/cadastro.h"

#include "screens/framework/gradecadastro.h"
#include "services/messages.h"
#include "ui/grid.h"
#include "ui/units.h"

#include <QKeyEvent>

namespace qpx::screens {

void Cadastro::montaGradesItens()
{
    for (const GradeItensDecl& g : m_decl.gradesItens) {
        auto* modelo = new ui::GridModel(this);
        QList<ui::GridColumn> colunas;
        for (const ColunaDecl& c : g.colunas)
            colunas << ui::GridColumn(c.titulo, c.largura, alinhamentoDaColuna(c.alinhamento));
        modelo->setColumns(colunas);
        modelo->clear();
        auto* grade = new ui::GridView(paiDe(g.quadro));
        grade->setObjectName(g.nome);
        grade->setModel(modelo);
        grade->setHeaderHeight(500);
        grade->setWordWrap(true);
        ui::place(grade, g.pos.esquerda, g.pos.topo, g.pos.largura, g.pos.altura);
        // The closure keeps its own copy of the declaration, so the reference passed on to
        // esvaziaLinha stays valid while executa runs.
        connect(grade, &ui::GridView::keyPressed, this, [this, grade, g](QKeyEvent* e) {
            // Without a question text the grid does not offer emptying a row, and the key is left
            // unaccepted.
            if (e->key() != Qt::Key_Delete || g.esvaziaLinha.texto.isEmpty()) return;
            e->accept();
            executa([this, &g, linha = grade->currentRow()] { esvaziaLinha(g, linha); });
        });
    }
}

void Cadastro::esvaziaLinha(const GradeItensDecl& g, int linha)
{
    ui::GridModel* modelo = gradeItens(g.nome);
    // A row whose first cell is blank counts as empty, so no question is asked for it.
    if (linha < 0 || modelo->isEmptyRow(linha) || modelo->text(linha, 0).isEmpty()) return;
    if (!msgAsk(g.esvaziaLinha.texto, g.esvaziaLinha.titulo)) return;
    // The cells are blanked in place; the row stays and those below do not move up.
    for (int c = 0; c < modelo->columnCount(); ++c)
        modelo->setValue(linha, c, QString());
}

void Cadastro::limpaGradesItens()
{
    // Needs montaGradesItens to have run, since gradeItens returns null for a grid not yet made.
    for (const GradeItensDecl& g : m_decl.gradesItens)
        gradeItens(g.nome)->clear();
}

ui::GridModel* Cadastro::gradeItens(const QString& nome) const
{
    auto* grade = findChild<ui::GridView*>(nome);
    return grade ? grade->gridModel() : nullptr;
}

bool Cadastro::aproveitaDados()
{
    const Aviso& a = m_decl.aproveitaDados;
    // With no text declared the answer is no, without asking.
    return !a.texto.isEmpty() && msgAsk(a.texto, a.titulo);
}

} // namespace qpx::screens
