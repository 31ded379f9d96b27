/*
 * Supplies the standard button row and key table, and checks a declaration for names that lead
 * nowhere. The check first gathers the names the screen will have into sets of fields, frames and
 * controls, then looks up each reference in the set that suits its use. Problems are collected as
 * texts rather than stopping at the first, so one run reports them together.
 */
#include "screens/framework/declaracao.h"

#include <QSet>

namespace qpx::screens {

// Positions are in twips. linha(3720, 3840, false) gives moveTopo 3600, ok 4320 and cancelar 5220,
// the same as the struct's defaults. With a lookup, Pesquisa takes the 2820 that Sair had and Sair
// moves to 3720; `moveEsquerda` is not shifted for that, so the caller chooses it with the longer
// row in mind.
BotoesDecl BotoesDecl::linha(int topo, int moveEsquerda, bool comPesquisa)
{
    BotoesDecl b;
    b.topo = topo;
    b.moveTopo = topo - 120;
    b.moveEsquerda = moveEsquerda;
    b.ok = moveEsquerda + 480;
    b.cancelar = b.ok + 900;
    if (comPesquisa) {
        b.pesquisa = 2820;
        b.sair = 3720;
    }
    return b;
}

// Cadastro::teclaDaTela runs the first entry that fits key and mode, so order matters once a key
// is listed twice. The `true` on F4 makes it ignore Shift, Ctrl and Alt combinations, which keeps
// Alt+F4 from deleting a record.
QList<TeclaDecl> teclasPadrao()
{
    return {
        {Qt::Key_F2, kEmNavegacao, Acao::Novo},
        {Qt::Key_F3, kEmNavegacao, Acao::Alterar},
        {Qt::Key_F4, kEmNavegacao, Acao::Excluir, true},
        {Qt::Key_F5, kEmNavegacao, Acao::Pesquisa},
        {Qt::Key_F7, kEmNavegacao, Acao::Primeiro},
        {Qt::Key_F8, kEmNavegacao, Acao::Anterior},
        {Qt::Key_F9, kEmNavegacao, Acao::Proximo},
        {Qt::Key_F10, kEmNavegacao, Acao::Ultimo},
        {Qt::Key_F11, kEmEdicao, Acao::Confirma},
        {Qt::Key_F12, kEmEdicao, Acao::Cancela},
        // Escape leaves the screen in every mode, discarding what was typed.
        {Qt::Key_Escape, kEmTodos, Acao::Sai},
    };
}

QStringList problemasDaDeclaracao(const CadastroDecl& d)
{
    QSet<QString> campos, quadros{d.quadroDados}, controles;
    for (const CampoDecl& c : d.campos) {
        campos << c.controle;
        // Controls inside a list field have names of their own and can be focus or Enter targets,
        // but a rule or the key cannot name them, as those look only in `campos`.
        for (const ItemLista& i : c.x.lista.itens)
            if (!i.controle.isEmpty()) controles << i.controle;
    }
    for (const QuadroDecl& q : d.quadros)
        quadros << q.nome;
    for (const BotaoDecl& b : d.botoesExtras)
        controles << b.nome;
    for (const RotuloDecl& r : d.rotulos)
        controles << r.nome;
    for (const GradeItensDecl& g : d.gradesItens)
        controles << g.nome;
    // Enter and the focus may go to any field, frame or button of the screen.
    controles += campos;
    controles += quadros;
    for (const char* b :
         {"cmd_novo", "cmd_alterar", "cmd_excluir", "cmd_pesquisa", "cmd_sair", "cmd_ok",
          "cmd_cancelar", "cmd_primeiro", "cmd_anterior", "cmd_proximo", "cmd_ultimo"})
        controles << QLatin1String(b);

    QStringList problemas;
    // An empty name passes, because it stands for "none" or a default. A key field that is not
    // declared gives, for example: cadastro_banco: the key names "txt_codigo", which the screen
    // does not have.
    const auto exige = [&](const QSet<QString>& onde, const QString& nome, const QString& uso) {
        if (!nome.isEmpty() && !onde.contains(nome))
            problemas << QStringLiteral("%1: %2 names \"%3\", which the screen does not have")
                             .arg(d.programa, uso, nome);
    };
    for (const ValidacaoDecl& v : d.validacoes) {
        // A predicate receives the whole register, so its `controle` need not be a field; the
        // other rules read the field they name.
        if (v.regra != Regra::Predicado) exige(campos, v.controle, QStringLiteral("a rule"));
        exige(controles, v.foco, QStringLiteral("a rule's focus"));
        if (v.regra == Regra::Predicado && !v.predicado)
            problemas << QStringLiteral("%1: the rule on \"%2\" has no predicate")
                             .arg(d.programa, v.controle);
    }
    for (const QString& k : d.chave.campos)
        exige(campos, k, QStringLiteral("the key"));
    // `campoNome` defaults to "txt_nome", so a register without that field must set it empty or be
    // reported here.
    exige(campos, d.campoNome, QStringLiteral("the name check"));
    exige(controles, d.focoInclusao, QStringLiteral("the focus of New"));
    exige(controles, d.focoAlteracao, QStringLiteral("the focus of Alter"));
    for (const CampoDecl& c : d.campos) {
        exige(controles, c.x.proximo, QStringLiteral("Enter in ") + c.controle);
        exige(quadros, c.x.quadro, QStringLiteral("the frame of ") + c.controle);
    }
    for (const BotaoDecl& b : d.botoesExtras)
        exige(quadros, b.quadro, QStringLiteral("the frame of ") + b.nome);
    for (const RotuloDecl& r : d.rotulos)
        exige(quadros, r.quadro, QStringLiteral("the frame of ") + r.nome);
    for (const GradeItensDecl& g : d.gradesItens)
        exige(quadros, g.quadro, QStringLiteral("the frame of ") + g.nome);
    // Pages count from 0: two titles allow 0 and 1, and -1 means the screen. Without titles even
    // page 0 is reported, the case where montaPaginas returns nullptr.
    for (const QuadroDecl& q : d.quadros)
        if (q.pagina >= d.paginas.titulos.size())
            problemas << QStringLiteral("%1: the frame %2 sits on page %3, which does not exist")
                             .arg(d.programa, q.nome)
                             .arg(q.pagina);
    for (const ValorFixo& f : d.fixosNaInclusao)
        if (f.propriedade.isEmpty())
            problemas << QStringLiteral("%1: a fixed value names no column").arg(d.programa);
    return problemas;
}

} // namespace qpx::screens
