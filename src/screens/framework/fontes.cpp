/*
 * Builds the settings of lists that show a name and carry a code, with the query made by a
 * closure.
 */
#include "screens/framework/fontes.h"

#include "data/acesso.h"
#include "data/database.h"
#include "services/globals.h"

namespace qpx::screens {

AjustesLista codigoENome(const QString& tabela, bool daEmpresa)
{
    AjustesLista x;
    // The closure holds its own copies of the arguments and reads the dialect and the company when
    // it is called, so the list follows the company current at that call.
    x.fonte = [tabela, daEmpresa] {
        const Dialect& d = acessoDados().dialect();
        FonteLista f{QStringLiteral("SELECT Codigo, Nome FROM ") + d.id(tabela)};
        if (daEmpresa) {
            f.sql += QStringLiteral(" WHERE Empresa = ?");
            f.valores << int(globals().DadosChamada.Empresa);
        }
        f.sql += QStringLiteral(" ORDER BY ") + d.collated(QStringLiteral("Nome"));
        return f;
    };
    x.colunasTexto = {QStringLiteral("Nome")};
    x.colunaValor = QStringLiteral("Codigo");
    return x;
}

AjustesLista combustiveisDaEmpresa()
{
    return codigoENome(QStringLiteral("Combustivel"), true);
}

} // namespace qpx::screens
