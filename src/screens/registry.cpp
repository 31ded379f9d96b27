#include "screens/registry.h"

#include "screens/forecourt/cadastro_bomba.h"
#include "screens/forecourt/cadastro_conversao_medicao.h"
#include "screens/framework/simples.h"
#include "screens/lookup/consulta.h"

#include <QHash>

namespace qpx::screens {

namespace {

// A register that is its declaration alone.
Fabrica simples(const char* programa)
{
    return [programa]() -> QWidget* {
        const CadastroDecl* d = declaracaoSimples(QLatin1String(programa));
        return d ? new Cadastro(*d) : nullptr;
    };
}

// A lookup screen, so that a register can open it with Cadastro::abreModal.
Fabrica consulta(const char* nome)
{
    return [nome]() -> QWidget* { return lookup::criaConsulta(QLatin1String(nome), nullptr); };
}

} // namespace

Fabrica fabricaDe(const QString& programa)
{
    static const QHash<QString, Fabrica> fabricas = {
        // Each family of registers adds its screens here.
        {QStringLiteral("cadastro_banco"), simples("cadastro_banco")},
        {QStringLiteral("cadastro_bomba"), [] { return new CadastroBomba; }},
        {QStringLiteral("cadastro_conversao_medicao"), [] { return new CadastroConversaoMedicao; }},
        {QStringLiteral("cadastro_grau_dependencia"), simples("cadastro_grau_dependencia")},
        {QStringLiteral("cadastro_grupo"), simples("cadastro_grupo")},
        {QStringLiteral("cadastro_historico"), simples("cadastro_historico")},
        {QStringLiteral("cadastro_local_cobranca"), simples("cadastro_local_cobranca")},
        {QStringLiteral("cadastro_situacao_cheque_devolvido"),
         simples("cadastro_situacao_cheque_devolvido")},
        {QStringLiteral("cadastro_sub_grupo"), simples("cadastro_sub_grupo")},
        {QStringLiteral("cadastro_tipo_documento"), simples("cadastro_tipo_documento")},
        // The lookups.
        {QStringLiteral("consulta_cliente"), consulta("consulta_cliente")},
        {QStringLiteral("consulta_cliente_conveniado"), consulta("consulta_cliente_conveniado")},
        {QStringLiteral("consulta_conversao_medicao"), consulta("consulta_conversao_medicao")},
        {QStringLiteral("consulta_dependente"), consulta("consulta_dependente")},
        {QStringLiteral("consulta_fornecedor"), consulta("consulta_fornecedor")},
        {QStringLiteral("consulta_funcionario"), consulta("consulta_funcionario")},
        {QStringLiteral("consulta_produto"), consulta("consulta_produto")},
        {QStringLiteral("consulta_programa"), consulta("consulta_programa")},
        {QStringLiteral("consulta_tabela_folha"), consulta("consulta_tabela_folha")},
        {QStringLiteral("consulta_tabela_provento_desconto"),
         consulta("consulta_tabela_provento_desconto")},
    };
    return fabricas.value(programa);
}

} // namespace qpx::screens
