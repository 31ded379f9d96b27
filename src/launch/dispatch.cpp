#include "launch/dispatch.h"

#include "screens/registry.h"

#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

namespace qpx::launch {

const QList<TelaCadastro>& telasCadastro()
{
    static const QList<TelaCadastro> tabela = {
        {"cadastro_aliquota", QStringLiteral("Cadastro de Alíquota")},
        {"cadastro_banco", QStringLiteral("Cadastro de Bancos")},
        {"cadastro_bomba", QStringLiteral("Cadastro de Bicos de Bombas de Combustíveis")},
        {"cadastro_cartao", QStringLiteral("Cadastro de Cartão de Crédito")},
        {"cadastro_cliente", QStringLiteral("Cadastro de Clientes")},
        {"cadastro_cliente_conveniado", QStringLiteral("Cadastro de Cliente Conveniado")},
        {"cadastro_combustivel", QStringLiteral("Cadastro de Combustíveis")},
        {"cadastro_composicao_caixa", QStringLiteral("Cadastro de Composição de Caixa")},
        {"cadastro_configuracao", QStringLiteral("Configuração Geral do Sistema")},
        {"cadastro_conta_bancaria", QStringLiteral("Cadastro de Conta Bancária")},
        {"cadastro_convenio", QStringLiteral("Cadastro de Convênios")},
        {"cadastro_conversao_medicao", QStringLiteral("Tabela de Conversão de Medição de Tanques")},
        {"cadastro_dependente", QStringLiteral("Cadastro de Dependente")},
        {"cadastro_empresa", QStringLiteral("Cadastro de Empresas")},
        {"cadastro_fornecedor", QStringLiteral("Cadastro de Fornecedores")},
        {"cadastro_funcionario", QStringLiteral("Cadastro de Funcionários")},
        {"cadastro_grau_dependencia", QStringLiteral("Cadastro de Grau de Dependência")},
        {"cadastro_grupo", QStringLiteral("Cadastro de Grupos")},
        {"cadastro_historico", QStringLiteral("Cadastro de Histórico")},
        {"cadastro_local_cobranca", QStringLiteral("Cadastro de Local de Cobrança")},
        {"cadastro_menu", QStringLiteral("Cadastro de Menu Personalizado")},
        {"cadastro_plano_conta", QStringLiteral("Cadastro de Plano de Contas")},
        {"cadastro_produto", QStringLiteral("Cadastro de Produtos")},
        {"cadastro_programa", QStringLiteral("Cadastro de Programas")},
        {"cadastro_situacao_cheque_devolvido",
         QStringLiteral("Cadastro de Situação de Cheque Devolvido")},
        {"cadastro_sub_grupo", QStringLiteral("Cadastro de Sub-Grupos")},
        {"cadastro_tabela_folha", QStringLiteral("Cadastro da Tabela da Folha")},
        {"cadastro_tabela_premiacao", QStringLiteral("Cadastro da Tabela de Premiação")},
        {"cadastro_tabela_provento_desconto", QStringLiteral("Tabela de Proventos/Descontos")},
        {"cadastro_tabela_vencimento", QStringLiteral("Cadastro da Tabela de Vencimento")},
        {"cadastro_tanque_combustivel", QStringLiteral("Cadastro de Tanques de Combustíveis")},
        {"cadastro_tipo_documento", QStringLiteral("Cadastro de Tipo de Documentos")},
        {"cadastro_usuario", QStringLiteral("Cadastro de Usuários")},
    };
    return tabela;
}

const TelaCadastro* procuraTela(const QString& programa)
{
    for (const TelaCadastro& t : telasCadastro())
        if (programa == QLatin1String(t.programa)) return &t;
    return nullptr;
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
    if (const auto fabrica = screens::fabricaDe(QLatin1String(tela.programa)))
        if (QWidget* w = fabrica()) return w;
    return new TelaProvisoria(tela);
}

} // namespace qpx::launch
