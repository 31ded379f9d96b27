#pragma once
// The product register: the products the station and its shop sell, shared by
// all companies. No grid: records are found through the product lookup
// (Pesquisa, F5) and the navigation buttons. Its own steps:
//
//   showing     the company's stock, and the company's own sale price when
//               its stock record holds one
//   new         "Exclusivo Loja" for a shop company, else "Exclusivo Posto"
//   group       only group 4 (fuels) names the fuel the product is
//   margin      a sale price suggested from the cost and the desired margin
//   inactive    refused while a company still holds stock of the product
//   Ok, mode 2  the sale price rewritten in this company or in all of them,
//               and, when the settings ask for it, passed on to the nozzles
#include "screens/framework/cadastro.h"

#include <memory>

namespace qpx {
class BombaEntity;
class ProdutoEntity;
} // namespace qpx

namespace qpx::screens {

class CadastroProduto : public Cadastro
{
    Q_OBJECT
  public:
    explicit CadastroProduto(QWidget* parent = nullptr);
    ~CadastroProduto() override;

    // Whether the product may be stored with its "Produto Inativo" box: not
    // while company 1 to 6 or 9 (in that order) holds stock of it.
    static bool ProdutoInativo(const Cadastro& tela);

  protected:
    void LimpaCampos() override;
    void MostraRegistro() override;
    void AtribuiCampos() override;
    bool AntesDeGravar() override;
    bool GravaAlteracao(const QVariantList& chave) override;
    void EncerraCadastro() override;

  public:
    // Leaving the group: only group 4 names a fuel. Leaving the margin: the
    // sale price it suggests, when it differs.
    void grupoEscolhido();
    void margemDeixada();

  private:
    ProdutoEntity& produto();
    void mostraEstoque(qint32 codigo);
    void mostraTicketCar(qint32 codigo);

    std::unique_ptr<Entity> m_estoque;   // created on first use
    std::unique_ptr<Entity> m_ticketCar; // created on first use
    std::unique_ptr<BombaEntity> m_bomba;
    qint16 m_empresaDoPreco = 0;
    // The record shown: the product's own sale price, and whether the field
    // shows instead the company's price from its stock record.
    Money m_precoDoProduto;
    bool m_precoDaEmpresa = false;
};

QWidget* criaCadastroProduto(const QString& programa);

} // namespace qpx::screens
