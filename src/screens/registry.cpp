/*
 * Keeps a fixed table of screens and turns a program name into a factory that builds the matching
 * widget. A row pairs a name with a function pointer, and fabricaDe finds the row through telaDe
 * and wraps that pointer in a callable. The name is handed to the factory again when it runs, so
 * one function can serve several rows. Callers hold pointers into the table, which works because
 * it is built once and stays constant.
 */
#include "screens/registry.h"

#include "screens/access/cadastro_configuracao.h"
#include "screens/access/cadastro_menu.h"
#include "screens/access/cadastro_programa.h"
#include "screens/access/cadastro_usuario.h"
#include "screens/company/empresas.h"
#include "screens/forecourt/cadastro_bomba.h"
#include "screens/forecourt/cadastro_combustivel.h"
#include "screens/forecourt/cadastro_conversao_medicao.h"
#include "screens/forecourt/cadastro_tanque_combustivel.h"
#include "screens/framework/simples.h"
#include "screens/lookup/consulta.h"
#include "screens/payment/convenios.h"
#include "screens/payment/pagamentos.h"
#include "screens/payroll/tabelas.h"
#include "screens/people/cadastro_cliente.h"
#include "screens/people/cadastro_dependente.h"
#include "screens/people/cadastro_fornecedor.h"
#include "screens/people/cadastro_funcionario.h"
#include "screens/shop/cadastro_produto.h"

namespace qpx::screens {

namespace {

// Builds a register that needs no class of its own: the name picks a declaration and the general
// Cadastro runs it. A row using this factory needs a declaration under the same name, otherwise
// the result is nullptr.
QWidget* simples(const QString& programa)
{
    const CadastroDecl* d = declaracaoSimples(programa);
    return d ? new Cadastro(*d) : nullptr;
}

// Shared by the lookup rows; the name it receives decides which lookup is made.
QWidget* consulta(const QString& programa)
{
    return lookup::criaConsulta(programa, nullptr);
}

// Gives a class with a default constructor the signature that Tela::cria expects. The name goes
// unused because the type already fixes the screen.
template <class T> QWidget* propria(const QString&)
{
    return new T;
}

// Makes the row of a register. The programa pointer is stored as it is, without copying the text,
// so it must outlive the table, as a string literal does.
Tela cadastro(const char* programa, const char* titulo, const char* tabela,
              QWidget* (*cria)(const QString&) = nullptr, const char* pesquisa = nullptr)
{
    // The title is read as UTF-8 because it carries accented letters, while table and lookup names
    // are plain ASCII. Without a lookup name the field stays an empty string.
    return {programa, QString::fromUtf8(titulo), QString::fromLatin1(tabela), cria,
            pesquisa ? QString::fromLatin1(pesquisa) : QString()};
}

// Makes the row of a lookup, with title and table left empty and the common factory filled in.
Tela pesquisa(const char* programa)
{
    return {programa, {}, {}, &consulta};
}

} // namespace

const QList<Tela>& telas()
{
    // Built on the first call and kept until the program ends, so addresses of its rows stay
    // valid. A lookup named as the last argument of a register also needs its own pesquisa row
    // below, or telaDe will not find it.
    static const QList<Tela> tabela = {
        cadastro("cadastro_aliquota", "Cadastro de Alíquota", "Aliquota", &criaCadastroAliquota),
        cadastro("cadastro_banco", "Cadastro de Bancos", "Bancos", &simples),
        cadastro("cadastro_bomba", "Cadastro de Bicos de Bombas de Combustíveis", "Bomba",
                 &propria<CadastroBomba>),
        cadastro("cadastro_cartao", "Cadastro de Cartão de Crédito", "Cartao_Credito",
                 &criaCadastroCartao),
        cadastro("cadastro_cliente", "Cadastro de Clientes", "Cliente", &criaCadastroCliente,
                 "consulta_cliente"),
        cadastro("cadastro_cliente_conveniado", "Cadastro de Cliente Conveniado",
                 "Cliente_Conveniado", &criaCadastroClienteConveniado,
                 "consulta_cliente_conveniado"),
        cadastro("cadastro_combustivel", "Cadastro de Combustíveis", "Combustivel",
                 &criaCadastroCombustivel),
        cadastro("cadastro_composicao_caixa", "Cadastro de Composição de Caixa", "Composicao_Caixa",
                 &criaCadastroComposicaoCaixa),
        cadastro("cadastro_configuracao", "Configuração Geral do Sistema", "Configuracao",
                 &criaCadastroConfiguracao),
        cadastro("cadastro_conta_bancaria", "Cadastro de Conta Bancária", "Conta_Bancaria",
                 &criaCadastroContaBancaria),
        cadastro("cadastro_convenio", "Cadastro de Convênios", "Convenio", &criaCadastroConvenio),
        cadastro("cadastro_conversao_medicao", "Tabela de Conversão de Medição de Tanques",
                 "Conversao_Medicao_Combustivel", &propria<CadastroConversaoMedicao>,
                 "consulta_conversao_medicao"),
        cadastro("cadastro_dependente", "Cadastro de Dependente", "Dependente",
                 &criaCadastroDependente, "consulta_dependente"),
        cadastro("cadastro_empresa", "Cadastro de Empresas", "Empresas", &criaCadastroEmpresa),
        cadastro("cadastro_fornecedor", "Cadastro de Fornecedores", "Fornecedor",
                 &propria<CadastroFornecedor>, "consulta_fornecedor"),
        cadastro("cadastro_funcionario", "Cadastro de Funcionários", "Funcionario",
                 &criaCadastroFuncionario, "consulta_funcionario"),
        cadastro("cadastro_grau_dependencia", "Cadastro de Grau de Dependência", "Grau_Dependencia",
                 &simples),
        cadastro("cadastro_grupo", "Cadastro de Grupos", "Grupo", &simples),
        cadastro("cadastro_historico", "Cadastro de Histórico", "Historico", &simples),
        cadastro("cadastro_local_cobranca", "Cadastro de Local de Cobrança", "Local_Cobrancas",
                 &simples),
        cadastro("cadastro_menu", "Cadastro de Menu Personalizado", "Menu", &criaCadastroMenu),
        cadastro("cadastro_plano_conta", "Cadastro de Plano de Contas", "Plano_Conta",
                 &criaCadastroPlanoConta),
        cadastro("cadastro_produto", "Cadastro de Produtos", "Produto", &criaCadastroProduto,
                 "consulta_produto"),
        cadastro("cadastro_programa", "Cadastro de Programas", "Programa", &criaCadastroPrograma,
                 "consulta_programa"),
        cadastro("cadastro_situacao_cheque_devolvido", "Cadastro de Situação de Cheque Devolvido",
                 "Situacao_Cheque_Devolvido", &simples),
        cadastro("cadastro_sub_grupo", "Cadastro de Sub-Grupos", "Sub_Grupo", &simples),
        cadastro("cadastro_tabela_folha", "Cadastro da Tabela da Folha", "Tabela_Folha",
                 &criaCadastroTabelaFolha, "consulta_tabela_folha"),
        cadastro("cadastro_tabela_premiacao", "Cadastro da Tabela de Premiação", "Tabela_Premiacao",
                 &criaCadastroTabelaPremiacao),
        cadastro("cadastro_tabela_provento_desconto", "Tabela de Proventos/Descontos",
                 "Tabela_Provento_Desconto", &criaCadastroTabelaProventoDesconto,
                 "consulta_tabela_provento_desconto"),
        cadastro("cadastro_tabela_vencimento", "Cadastro da Tabela de Vencimento", "Vencimento",
                 &criaCadastroTabelaVencimento),
        cadastro("cadastro_tanque_combustivel", "Cadastro de Tanques de Combustíveis",
                 "Tanque_Combustivel", &criaCadastroTanqueCombustivel),
        cadastro("cadastro_tipo_documento", "Cadastro de Tipo de Documentos", "Tipo_Documentos",
                 &simples),
        cadastro("cadastro_usuario", "Cadastro de Usuários", "Usuario", &criaCadastroUsuario),
        pesquisa("consulta_cliente"),
        pesquisa("consulta_cliente_conveniado"),
        pesquisa("consulta_conversao_medicao"),
        pesquisa("consulta_dependente"),
        pesquisa("consulta_fornecedor"),
        pesquisa("consulta_funcionario"),
        pesquisa("consulta_produto"),
        pesquisa("consulta_programa"),
        pesquisa("consulta_tabela_folha"),
        pesquisa("consulta_tabela_provento_desconto"),
    };
    return tabela;
}

const Tela* telaDe(const QString& programa)
{
    // The loop variable must stay a reference: the address returned has to be that of the row in
    // the table, not of a copy. Were a name entered twice, the first row would win.
    for (const Tela& t : telas())
        if (programa == QLatin1String(t.programa)) return &t;
    return nullptr;
}

Fabrica fabricaDe(const QString& programa)
{
    const Tela* t = telaDe(programa);
    // An empty function lets the caller test for a screen before trying to build it. A filled one
    // can still return nullptr, as simples does without a declaration.
    if (!t || !t->cria) return {};
    // Capturing the bare pointer is enough because the table outlives the function. For
    // "cadastro_banco" the call becomes simples("cadastro_banco"), which looks up that
    // declaration.
    return [t] { return t->cria(QLatin1String(t->programa)); };
}

} // namespace qpx::screens
