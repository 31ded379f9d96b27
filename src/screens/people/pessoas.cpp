/*
 * Builds the confirmed code-and-name list and the CPF and CNPJ checks. Both checks read the field
 * through completo, which gives an empty text for a half-typed or unmasked control, and the leave
 * steps just forward to them.
 */
#include "screens/people/pessoas.h"

#include "screens/framework/fontes.h"
#include "services/documents.h"
#include "ui/textfield.h"

namespace qpx::screens::pessoas {

namespace {

// The characters typed into a complete masked field; nothing when a place is
// still free.
QString completo(const Campo& c)
{
    const auto* m = qobject_cast<const ui::MaskedEdit*>(c.widget());
    return m && m->isComplete() ? m->clipText() : QString();
}

} // namespace

AjustesLista listaConfirmada(const char* tabela)
{
    AjustesLista x = codigoENome(QLatin1String(tabela));
    x.abreAoEntrar = true;
    // The table that fills the list also confirms the stored code.
    x.confirmaEm = QLatin1String(tabela);
    return x;
}

bool cpfConfere(const Campo& c)
{
    const QString cpf = completo(c);
    return cpf.isEmpty() || ValidaCPF(cpf);
}

bool cnpjConfere(const Campo& c)
{
    const QString cnpj = completo(c);
    return cnpj.isEmpty() || ValidaCNPJ(cnpj);
}

bool cpfAoSair(Cadastro&, Campo& c)
{
    return cpfConfere(c);
}

bool cnpjAoSair(Cadastro&, Campo& c)
{
    return cnpjConfere(c);
}

} // namespace qpx::screens::pessoas
