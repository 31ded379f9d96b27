/*
 * Describes the employee screen entirely as data, so a plain Cadastro runs it without a subclass.
 * Three builders supply the fields, one for each tab page: dadosPessoais, referencias and folha.
 * declaracaoFuncionario joins their lists in page order and adds the frames, the key, the checks
 * and the messages. The order of the fields is also the order of Enter, with explicit jumps
 * leading from one page to the next. The frame names used in the builders must match those
 * declared for the pages.
 */
#include "screens/people/cadastro_funcionario.h"

#include "screens/framework/cadastro.h"
#include "screens/people/pessoas.h"

namespace qpx::screens {

namespace {

using pessoas::kDireita;
using pessoas::kEsquerda;

// Fourteen characters with the punctuation, the length given to each telephone field that uses it.
const QString kTelefone = QStringLiteral("(###) ###-####");

// The fields of the first page in the order Enter moves through them, two to
// a row: the left one, then the right one.
QList<CampoDecl> dadosPessoais()
{
    struct Linha
    {
        const char *controle, *rotulo;
        int largura, tamanho;
        Tipo tipo;
        const char* propriedade;
        // Defaults to no extras, so a row of the table names them only when it needs some.
        CampoExtras x = {};
    };
    const CampoExtras data{.mascara = {.invalidaEZero = true}};
    // The letters are compared as capitals: the checks below list "M", "F", "A" and "I", and the
    // dependants screen refuses an employee whose situation is exactly "I". A typed "i" becomes
    // "I" on leaving the field.
    const CampoExtras letra{.texto = {.maiusculasAoSair = true}};
    // A field's place comes from its position in this table. Inserting an entry moves every later
    // one to the other column, and the Enter order follows.
    const Linha linhas[] = {
        {"txt_codigo", "Código", 435, 3, Tipo::Digitos, "Codigo"},
        {"txt_nome", "Nome", 4455, 40, Tipo::Texto, "Nome"},
        {"txt_endereco", "Endereço", 4455, 40, Tipo::Texto, "Endereco"},
        {"txt_bairro", "Bairro", 3375, 30, Tipo::Texto, "Bairro"},
        {"txt_cidade", "Cidade", 2295, 20, Tipo::Texto, "Cidade"},
        {"txt_uf", "Sigla do Estado", 375, 2, Tipo::Texto, "UF"},
        {"txt_cep", "C.E.P.", 975, 8, Tipo::Digitos, "CEP"},
        {"txt_telefone",
         "Telefone",
         1575,
         14,
         Tipo::Mascara,
         "Telefone",
         {.mascara = {.mascara = kTelefone}}},
        {"txt_identidade", "Identidade", 2295, 20, Tipo::Texto, "Identidade"},
        {"txt_orgao_emissor", "Órgão Emissor", 1215, 10, Tipo::Texto, "Orgao Emissor"},
        {"txt_cpf", "C.P.F.", 2295, 20, Tipo::Texto, "CPF"},
        {"txt_cargo", "Cargo", 2295, 20, Tipo::Texto, "Cargo"},
        {"txt_situacao", "Situação", 375, 1, Tipo::Texto, "Situacao", letra},
        {"txt_pis", "Numero do PIS", 2295, 20, Tipo::Texto, "PIS"},
        {"txt_carteira_trabalho", "N. Carteira Trabalho", 2295, 20, Tipo::Texto,
         "Carteira de Trabalho"},
        {"txt_serie_carteira_trabalho",
         "Série da Cart. Trab.",
         1215,
         10,
         Tipo::Texto,
         "Serie da Carteira de Trabalho",
         {.formato = QStringLiteral("00000")}},
        {"txt_cnh", "Numero da C.N.H.", 2295, 20, Tipo::Texto, "CNH"},
        {"txt_titulo_eleitor", "N. Titulo Eleitor", 2295, 20, Tipo::Texto, "Titulo de Eleitor"},
        {"txt_reservista", "Numero Reservista", 2295, 20, Tipo::Texto, "Numero da Reservista"},
        {"txt_sexo", "Sexo", 375, 1, Tipo::Texto, "Sexo", letra},
        {"txt_grau_instrucao", "Grau de Instrucão", 2295, 20, Tipo::Texto, "Grau de Instrucao"},
        {"msk_data_nascimento", "Data Nascimento", 1215, 10, Tipo::Data, "Data de Nascimento",
         data},
        {"msk_data_admissao", "Data de Admissão", 1215, 10, Tipo::Data, "Data de Admissao", data},
        {"msk_data_demissao", "Data de Demissão", 1215, 10, Tipo::Data, "Data de Demissao", data},
        {"txt_estado_civil", "Estado Civil", 2295, 20, Tipo::Texto, "Estado Civil"},
        // Enter goes on to the first personal reference, on the next page.
        {"txt_dependente",
         "N. de Dependente",
         435,
         3,
         Tipo::Digitos,
         "Dependente",
         {.formato = QStringLiteral("#0"),
          .proximo = QStringLiteral("txt_pessoal_nome_0"),
          .vazioEZero = true}},
    };
    QList<CampoDecl> campos;
    int i = 0;
    for (const Linha& l : linhas) {
        // Even positions go left and odd ones right, two to a row: txt_uf, at position 5, lands in
        // the right column on row 5 / 2 = 2. The 26 entries fill rows 0 to 12.
        const Linhas& coluna = i % 2 == 0 ? kEsquerda : kDireita;
        // A copy, because the table is const and the text fields get one more setting below.
        CampoExtras x = l.x;
        if (l.tipo == Tipo::Texto) x.seleciona = true;
        campos << coluna.campo(l.controle, l.rotulo, i / 2, l.largura, l.tamanho, l.tipo,
                               l.propriedade, x);
        ++i;
    }
    return campos;
}

// The three personal references: reference r is row r of each control array
// (txt_pessoal_nome_0 is the first reference's name), under a heading of its own.
QList<CampoDecl> referencias(QList<RotuloDecl>& titulos)
{
    // Besides returning the fields, the function appends one heading per reference to the caller's
    // list.
    QList<CampoDecl> campos;
    for (int r = 0; r < 3; ++r) {
        // Controls count from 0 but columns and headings from 1: txt_pessoal_nome_0 is bound to
        // "Pessoal Nome 1" under the heading "Referência 1".
        const QString n = QString::number(r + 1);
        // Each reference takes four rows, one for the heading and three for its six fields. The
        // second one (r = 1) has its heading on row 4 and its fields on rows 5 to 7; the third
        // ends on row 11.
        const int base = 4 * r;
        // Headings are placed by hand with the same top and step as the fields: for r = 1 that is
        // 180 + 4 * 360 = 1620, so they stay aligned if kEsquerda changes.
        titulos << RotuloDecl{QStringLiteral("lbl_referencia_%1").arg(r),
                              QStringLiteral("Referência ") + n,
                              {120, kEsquerda.topo + base * kEsquerda.passo, 3000, 285},
                              QStringLiteral("frm_dados_2"),
                              true};
        struct Parte
        {
            const char *controle, *rotulo;
            int largura, tamanho;
            Tipo tipo;
            const char* coluna;
        };
        // The order counts: the jump to the payroll page is tied to index 5, the relationship, so
        // a part added or moved needs that test adjusted. The column names end in a space because
        // the reference number is appended directly.
        const Parte partes[] = {
            {"txt_pessoal_nome", "Nome", 4455, 40, Tipo::Texto, "Pessoal Nome "},
            {"txt_pessoal_endereco", "Endereço", 4455, 40, Tipo::Texto, "Pessoal Endereco "},
            {"txt_pessoal_bairro", "Bairro", 3375, 30, Tipo::Texto, "Pessoal Bairro "},
            {"txt_pessoal_cidade", "Cidade", 2295, 20, Tipo::Texto, "Pessoal Cidade "},
            {"txt_pessoal_telefone", "Telefone", 1575, 14, Tipo::Mascara, "Pessoal Telefone "},
            {"txt_pessoal_grau_relacionamento", "Grau de Relacionamento", 4455, 40, Tipo::Texto,
             "Pessoal Grau Relacionamento "},
        };
        int i = 0;
        for (const Parte& p : partes) {
            // Both names are held in variables so that the raw pointers handed to campo stay valid
            // throughout the call.
            const QByteArray controle = QByteArray(p.controle) + '_' + QByteArray::number(r);
            const QByteArray coluna = QByteArray(p.coluna) + n.toLatin1();
            CampoExtras x{.quadro = QStringLiteral("frm_dados_2")};
            if (p.tipo == Tipo::Texto) x.seleciona = true;
            if (p.tipo == Tipo::Mascara) x.mascara.mascara = kTelefone;
            // From any reference's relationship Enter turns to the payroll page.
            if (i == 5) x.proximo = QStringLiteral("txt_salario_base");
            // The same left and right alternation as on the first page, starting one row below the
            // heading: name and address share row base + 1.
            const Linhas& coluna_ = i % 2 == 0 ? kEsquerda : kDireita;
            campos << coluna_.campo(controle.constData(), p.rotulo, base + 1 + i / 2, p.largura,
                                    p.tamanho, p.tipo, coluna.constData(), x);
            ++i;
        }
    }
    return campos;
}

// Builds the payroll page as a single column. Every field starts from the same extras, which put
// it in the frame of the third page.
QList<CampoDecl> folha()
{
    const CampoExtras q{.quadro = QStringLiteral("frm_dados_3")};
    // Captures q by reference, which is fine because the lambda is used only inside this function.
    auto marca = [&](const char* controle, const char* rotulo, int linha, const char* p) {
        return kEsquerda.campo(controle, rotulo, linha, 2295, 0, Tipo::Marca, p, q);
    };
    QList<ItemLista> periodos;
    // Six periods, 0 to 5, each showing the number that it stores.
    for (int p = 0; p <= 5; ++p)
        periodos << ItemLista{QString::number(p), p};
    // Separate copies of the shared extras, so that the salary's format and the period's list do
    // not reach the other fields.
    CampoExtras salario = q;
    salario.formato = QStringLiteral("###,##0.00");
    CampoExtras periodo = q;
    // Nothing chosen stores period 0.
    periodo.vazioEZero = true;
    periodo.lista = {.itens = periodos, .abreAoEntrar = true};
    return {
        kEsquerda.campo("txt_salario_base", "Salário base", 0, 1335, 10, Tipo::Valor,
                        "Salario Base", salario),
        marca("chk_adicional_periculosidade", "Ad. periculosidade", 1, "Adicional Periculosidade"),
        marca("chk_adicional_noturno", "Ad. noturno", 2, "Adicional Noturno"),
        marca("chk_cesta_basica", "Cesta básica", 3, "Cesta Basica"),
        marca("chk_vale_transporte", "Vale transporte", 4, "Vale Transporte"),
        marca("chk_seguro_vida", "Seguro de vida", 5, "Seguro de Vida"),
        kEsquerda.campo("cbo_periodo", "&Período", 6, 735, 0, Tipo::Lista, "Periodo", periodo),
        kEsquerda.campo("txt_senha", "Senha", 7, 1335, 10, Tipo::Senha, "Senha", q),
    };
}

CadastroDecl declaracaoFuncionario()
{
    CadastroDecl d;
    d.programa = QStringLiteral("cadastro_funcionario");
    d.largura = 14130;
    d.paginas = {.pos = {120, 60, 13890, 5580},
                 .titulos = {QStringLiteral("Dados Pessoais"), QStringLiteral("Referência Pessoal"),
                             QStringLiteral("Dados para Folha de Pagamento")},
                 .paginaDados = 0};
    // One frame on each page, enabled and disabled together.
    d.quadroDados = QStringLiteral("frm_dados_1");
    d.dados = {60, 60, 13650, 5040};
    // Both frames copy the position of the first page's frame, so d.dados has to be set before
    // this. The last number is the page, counted from 0 in the order of the titles.
    d.quadros = {{QStringLiteral("frm_dados_2"), d.dados, 1},
                 {QStringLiteral("frm_dados_3"), d.dados, 2}};
    d.campos = dadosPessoais();
    // The appending order continues the Enter order across pages. The call also fills d.rotulos
    // with the reference headings.
    d.campos << referencias(d.rotulos) << folha();
    // The buttons start 180 below the tabs: 60 + 5580 + 180 = 5820, which makes the window 5820 +
    // 855 + 180 = 6855 high.
    const int topo = 5580 + 60 + 180;
    d.botoes = BotoesDecl::linha(topo, 4740, true);
    d.altura = topo + 855 + 180;
    d.chave.padrao = QStringLiteral("0");
    // The name is compared with every employee's, whatever the company.
    d.escopoNome = EscopoNome::Tabela;
    // Documents, address and dates are not in this list, so it does not demand them. The password
    // is, for every employee.
    d.validacoes = {
        {QStringLiteral("txt_codigo"), Regra::AcimaDeZero,
         QStringLiteral("Informe o código do funcionário.")},
        {QStringLiteral("txt_nome"), Regra::Preenchido,
         QStringLiteral("Informe o nome do funcionário.")},
        {QStringLiteral("txt_sexo"),
         Regra::UmDe,
         QStringLiteral("Informe o Sexo - 'M' ou 'F'."),
         {QStringLiteral("M"), QStringLiteral("F")}},
        {QStringLiteral("txt_cargo"), Regra::Preenchido,
         QStringLiteral("Informe o cargo do funcionário.")},
        {QStringLiteral("txt_situacao"),
         Regra::UmDe,
         QStringLiteral("Informe Ativo ou Inativo."),
         {QStringLiteral("A"), QStringLiteral("I")}},
        {QStringLiteral("txt_senha"), Regra::Preenchido,
         QStringLiteral("Informe a senha de acesso do funcionário.")},
    };
    d.mensagens.codigoExiste = QStringLiteral("Já existe funcionário cadastrado com este código.");
    d.mensagens.nomeExiste =
        QStringLiteral("Existe outro funcionário cadastrado com o mesmo nome.");
    d.mensagens.exclusao = {QStringLiteral("Deseja Realmente Excluir Este Registro?"),
                            QStringLiteral("Exclusão de Registro!")};
    d.mostraSempre = true;
    return d;
}

} // namespace

// No step of this screen needs code of its own, hence the plain Cadastro. It is created without a
// parent, so the caller takes charge of it.
QWidget* criaCadastroFuncionario(const QString&)
{
    return new Cadastro(declaracaoFuncionario());
}

} // namespace qpx::screens
