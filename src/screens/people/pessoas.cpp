#include "screens/people/pessoas.h"

#include "services/documents.h"
#include "ui/textfield.h"

namespace qpx::screens::pessoas {

namespace {

constexpr int linhaEmTwips(int n)
{
    return kPrimeiraLinha + n * kPassoLinha;
}

// The characters typed into a complete masked field; nothing when a place is
// still free.
QString completo(const Campo& c)
{
    const auto* m = qobject_cast<const ui::MaskedEdit*>(c.widget());
    return m && m->isComplete() ? m->clipText() : QString();
}

} // namespace

CampoDecl campo(const char* controle, const char* rotulo, int coluna, int linha, int largura,
                int tamanho, Tipo tipo, const char* propriedade, CampoExtras x)
{
    const int esquerda = coluna == 0 ? kColunaEsquerda : kColunaDireita;
    const int topo = linhaEmTwips(linha);
    const bool lista = tipo == Tipo::Lista || tipo == Tipo::ListaDados;
    // A check box carries its caption itself, where the labels stand.
    const Retangulo pos =
        tipo == Tipo::Marca ? Retangulo{esquerda, topo, kLarguraRotulo + 60 + largura, kAlturaCampo}
                            : Retangulo{esquerda + kLarguraRotulo + 75, topo, largura,
                                        lista ? kAlturaLista : kAlturaCampo};
    return {QLatin1String(controle),
            QString::fromUtf8(rotulo),
            {esquerda, topo + 30, kLarguraRotulo, 255},
            pos,
            tamanho,
            tipo,
            {},
            QLatin1String(propriedade),
            std::move(x)};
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

} // namespace qpx::screens::pessoas
