#include "data/entities.h"

#include "data/entities/bomba.h"
#include "data/entities/cliente.h"
#include "data/entities/cliente_conveniado.h"
#include "data/entities/dependente.h"
#include "data/entities/produto.h"
#include "data/entities/programa.h"

namespace qpx {
namespace {

std::unique_ptr<Entity> generic(Database& db, const EntityDecl& decl)
{
    return std::make_unique<Entity>(db, *findTable(decl.table), decl.leadingArgs);
}

template <class T> std::unique_ptr<Entity> special(Database& db, const EntityDecl&)
{
    return std::make_unique<T>(db);
}

EntityDecl decl(const char* screen, const char* table, int leadingArgs = 0,
                std::unique_ptr<Entity> (*make)(Database&, const EntityDecl&) = &generic)
{
    return {QString::fromLatin1(screen), QString::fromLatin1(table), leadingArgs, make};
}

} // namespace

const QList<EntityDecl>& entityDecls()
{
    static const QList<EntityDecl> decls = {
        decl("cadastro_banco", "Bancos"),
        decl("cadastro_grupo", "Grupo"),
        decl("cadastro_sub_grupo", "Sub_Grupo"),
        decl("cadastro_grau_dependencia", "Grau_Dependencia"),
        decl("cadastro_tipo_documento", "Tipo_Documentos"),
        decl("cadastro_local_cobranca", "Local_Cobrancas"),
        decl("cadastro_situacao_cheque_devolvido", "Situacao_Cheque_Devolvido"),
        decl("cadastro_historico", "Historico"),
        decl("cadastro_combustivel", "Combustivel"),
        decl("cadastro_bomba", "Bomba", 0, &special<BombaEntity>),
        decl("cadastro_tanque_combustivel", "Tanque_Combustivel"),
        // Its operations take the company ahead of the measure, which alone is the key.
        decl("cadastro_conversao_medicao", "Conversao_Medicao_Combustivel", 1),
        decl("cadastro_produto", "Produto", 0, &special<ProdutoEntity>),
        // Its operations take an always-empty text ahead of the code.
        decl("cadastro_aliquota", "Aliquota", 1),
        decl("cadastro_cartao", "Cartao_Credito"),
        decl("cadastro_composicao_caixa", "Composicao_Caixa"),
        decl("cadastro_convenio", "Convenio"),
        decl("cadastro_cliente_conveniado", "Cliente_Conveniado", 0,
             &special<ClienteConveniadoEntity>),
        decl("cadastro_funcionario", "Funcionario"),
        decl("cadastro_dependente", "Dependente", 0, &special<DependenteEntity>),
        decl("cadastro_tabela_folha", "Tabela_Folha"),
        decl("cadastro_tabela_provento_desconto", "Tabela_Provento_Desconto"),
        decl("cadastro_tabela_premiacao", "Tabela_Premiacao"),
        decl("cadastro_tabela_vencimento", "Vencimento"),
        decl("cadastro_cliente", "Cliente", 0, &special<ClienteEntity>),
        decl("cadastro_fornecedor", "Fornecedor"),
        decl("cadastro_empresa", "Empresas"),
        decl("cadastro_plano_conta", "Plano_Conta"),
        decl("cadastro_conta_bancaria", "Conta_Bancaria"),
        decl("cadastro_usuario", "Usuario"),
        decl("cadastro_programa", "Programa", 0, &special<ProgramaEntity>),
        decl("cadastro_menu", "Menu"),
        decl("cadastro_configuracao", "Configuracao"),
        // Read by registers beside their own table.
        decl("", "Estoque"),
        decl("", "Produto_TicketCar"),
        decl("", "Contas"),
        decl("", "Conversao_Bico"),
    };
    return decls;
}

const EntityDecl* entityDeclFor(QStringView screenOrTable)
{
    for (const EntityDecl& d : entityDecls())
        if (d.screen.compare(screenOrTable, Qt::CaseInsensitive) == 0 ||
            d.table.compare(screenOrTable, Qt::CaseInsensitive) == 0)
            return &d;
    return nullptr;
}

std::unique_ptr<Entity> makeEntity(Database& db, QStringView screenOrTable)
{
    if (const EntityDecl* d = entityDeclFor(screenOrTable)) return d->make(db, *d);
    if (const TableDecl* t = findTable(screenOrTable)) return std::make_unique<Entity>(db, *t);
    return nullptr;
}

} // namespace qpx
