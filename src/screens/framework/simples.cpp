/*
 * Builds the declarations of the simple registers once and hands them out by screen name. A small
 * table of names, sizes and wording is expanded by codigoENome into full declarations that share
 * one layout, and historico adds the one register with a third field. declaracoes keeps the
 * finished list for the whole run, and declaracaoSimples searches it and returns a pointer into
 * it.
 */
#include "screens/framework/simples.h"

namespace qpx::screens {

namespace {

// One row of the table in declaracoes, holding what differs between the registers that share a
// layout. The two wordings are separate because they can differ within one register: "SubGrupo"
// goes into the messages asking for a code or name, "sub-grupo" into those about duplicates.
struct CodigoENome
{
    const char* programa; // title and table: the screen table's
    int tamanhoCodigo;
    int tamanhoNome;
    QString nomeNoCodigo; // "Informe o código do <x>."
    QString substantivo;  // "Já existe <x> cadastrado com este código."
};

// The bank register's layout, which the other code-and-name registers share.
CadastroDecl codigoENome(const CodigoENome& r)
{
    CadastroDecl d;
    d.programa = QLatin1String(r.programa);
    const Linhas linhas{
        .topo = 300, .esquerdaRotulo = 180, .larguraRotulo = 1455, .esquerdaCampo = 1740};
    // A field of 2 characters is 375 wide, one of 3 is 435.
    const int larguraCodigo = r.tamanhoCodigo == 2 ? 375 : 435;
    d.campos = {
        linhas.campo("txt_codigo", "Có&digo", 0, larguraCodigo, r.tamanhoCodigo, Tipo::Digitos,
                     "Codigo"),
        linhas.campo("txt_nome", "&Nome", 1, 3975, r.tamanhoNome, Tipo::Texto, "Nome"),
    };
    d.grade.pos = {120, 1200, 5895, 2415};
    // Headings and campos go together by position: the first column shows Codigo, the second Nome.
    // Adding a column means extending both lists in the same order.
    d.grade.colunas = {{QStringLiteral("Código"), 700}, {QStringLiteral("Nome"), 4000}};
    d.grade.campos = {QStringLiteral("Codigo"), QStringLiteral("Nome")};
    d.grade.ordem = {QStringLiteral("Nome")};
    // The code must be a number above zero here, so "0" or "00" is refused; historico only asks
    // that its code be filled in.
    d.validacoes = {
        {QStringLiteral("txt_codigo"), Regra::AcimaDeZero,
         QStringLiteral("Informe o código do %1.").arg(r.nomeNoCodigo)},
        {QStringLiteral("txt_nome"), Regra::Preenchido,
         QStringLiteral("Informe o nome do %1.").arg(r.nomeNoCodigo)},
    };
    d.mensagens.codigoExiste =
        QStringLiteral("Já existe %1 cadastrado com este código.").arg(r.substantivo);
    d.mensagens.nomeExiste =
        QStringLiteral("Existe outro %1 cadastrado com o mesmo nome.").arg(r.substantivo);
    return d;
}

// Written out in full instead of going through codigoENome, because it has the Natureza field
// between code and name, its own window size and its own button positions.
CadastroDecl historico()
{
    CadastroDecl d;
    d.programa = QStringLiteral("cadastro_historico");
    d.largura = 6615;
    d.altura = 5250;
    d.dados = {120, 60, 6375, 1275};
    const Linhas linhas{
        .topo = 180, .esquerdaRotulo = 120, .larguraRotulo = 1155, .esquerdaCampo = 1320};
    d.campos = {
        linhas.campo("txt_codigo", "Có&digo", 0, 555, 4, Tipo::Digitos, "Codigo"),
        linhas.campo("txt_natureza", "N&atureza", 1, 255, 1, Tipo::Texto, "Natureza"),
        linhas.campo("txt_nome", "&Nome", 2, 4935, 30, Tipo::Texto, "Nome"),
    };
    d.grade.pos = {120, 1320, 6375, 2835};
    d.grade.colunas = {{QStringLiteral("Código"), 700},
                       {QStringLiteral("Natureza"), 600},
                       {QStringLiteral("Nome"), 4000}};
    // Same order as the three headings above, with Natureza in the middle.
    d.grade.campos = {QStringLiteral("Codigo"), QStringLiteral("Natureza"), QStringLiteral("Nome")};
    d.grade.ordem = {QStringLiteral("Nome")};
    d.botoes.topo = 4260;
    d.botoes.moveEsquerda = 4320;
    d.botoes.moveTopo = 4140;
    d.botoes.ok = 4800;
    d.botoes.cancelar = 5700;
    d.validacoes = {
        {QStringLiteral("txt_codigo"), Regra::Preenchido, QStringLiteral("Informe o Código.")},
        {QStringLiteral("txt_natureza"),
         Regra::UmDe,
         QStringLiteral("Informe C para Crédito ou D para Débito."),
         {QStringLiteral("C"), QStringLiteral("D")}},
        {QStringLiteral("txt_nome"), Regra::Preenchido, QStringLiteral("Informe o Nome.")},
    };
    d.mensagens.codigoExiste = QStringLiteral("Já existe histórico cadastrado com este código.");
    d.mensagens.nomeExiste = QStringLiteral("Já existe histórico cadastrado com este nome.");
    d.mensagens.exclusao.titulo = QStringLiteral("Exclusão de Registro!");
    d.chave.padrao = QStringLiteral("###0");
    d.focoInclusao = QStringLiteral("txt_natureza");
    d.chave.verificaSoAcimaDeZero = true;
    return d;
}

const QList<CadastroDecl>& declaracoes()
{
    // Built on the first call and never changed afterwards, which keeps the pointers given out by
    // declaracaoSimples valid.
    static const QList<CadastroDecl> todas = [] {
        const QList<CodigoENome> simples = {
            {"cadastro_banco", 3, 40, QStringLiteral("Banco"), QStringLiteral("Banco")},
            {"cadastro_grau_dependencia", 2, 30, QStringLiteral("Grau de Dependencia"),
             QStringLiteral("Grau de Dependencia")},
            {"cadastro_grupo", 2, 30, QStringLiteral("grupo"), QStringLiteral("grupo")},
            {"cadastro_local_cobranca", 2, 30, QStringLiteral("local de cobranças"),
             QStringLiteral("local de cobrança")},
            {"cadastro_situacao_cheque_devolvido", 2, 30, QStringLiteral("SituacaoChequeDevolvido"),
             QStringLiteral("SituacaoChequeDevolvido")},
            {"cadastro_sub_grupo", 2, 30, QStringLiteral("SubGrupo"), QStringLiteral("sub-grupo")},
            {"cadastro_tipo_documento", 2, 30, QStringLiteral("Tipo de Documento"),
             QStringLiteral("Tipo de Documento")},
        };
        QList<CadastroDecl> out;
        for (const CodigoENome& r : simples)
            out << codigoENome(r);
        // Position 3 puts it right after cadastro_grupo and before cadastro_local_cobranca. A row
        // added or removed among the first three of the table shifts that place.
        out.insert(3, historico()); // hand-off table order
        return out;
    }();
    return todas;
}

} // namespace

const CadastroDecl* declaracaoSimples(const QString& programa)
{
    // The name is compared exactly, case included. The pointer leads into the static list, so
    // callers must not delete it.
    for (const CadastroDecl& d : declaracoes())
        if (d.programa == programa) return &d;
    return nullptr;
}

} // namespace qpx::screens
