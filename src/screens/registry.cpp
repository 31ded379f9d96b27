#include "screens/registry.h"

#include "screens/forecourt/cadastro_bomba.h"
#include "screens/framework/simples.h"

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

} // namespace

Fabrica fabricaDe(const QString& programa)
{
    static const QHash<QString, Fabrica> fabricas = {
        // Each family of registers adds its screens here.
        {QStringLiteral("cadastro_banco"), simples("cadastro_banco")},
        {QStringLiteral("cadastro_bomba"), [] { return new CadastroBomba; }},
        {QStringLiteral("cadastro_grau_dependencia"), simples("cadastro_grau_dependencia")},
        {QStringLiteral("cadastro_grupo"), simples("cadastro_grupo")},
        {QStringLiteral("cadastro_historico"), simples("cadastro_historico")},
        {QStringLiteral("cadastro_local_cobranca"), simples("cadastro_local_cobranca")},
        {QStringLiteral("cadastro_situacao_cheque_devolvido"),
         simples("cadastro_situacao_cheque_devolvido")},
        {QStringLiteral("cadastro_sub_grupo"), simples("cadastro_sub_grupo")},
        {QStringLiteral("cadastro_tipo_documento"), simples("cadastro_tipo_documento")},
    };
    return fabricas.value(programa);
}

} // namespace qpx::screens
