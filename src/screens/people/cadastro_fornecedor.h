#pragma once
// The supplier register, one list of suppliers per company: name and address,
// two telephones and a fax (bare digits while edited, punctuated when left,
// stored bare), the salesperson, CNPJ (letters allowed in its first twelve
// places; not checked here) and state registration, the account the supplier
// belongs to and its ledger account. No browse grid and no duplicate checks
// while typing: a code already used is refused when stored.
//
// The boxed label beside the account list shows the chosen account's code
// ("07"), "**" when the stored account no longer exists, and nothing after the
// fields are cleared.
#include "screens/framework/cadastro.h"

namespace qpx::screens {

class CadastroFornecedor : public Cadastro
{
    Q_OBJECT
  public:
    explicit CadastroFornecedor(QWidget* parent = nullptr);

  protected:
    void MostraRegistro() override;

  private:
    void mostraCodigoDaConta(const QString& semConta);
};

} // namespace qpx::screens
