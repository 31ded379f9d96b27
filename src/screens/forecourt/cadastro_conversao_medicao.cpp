#include "screens/forecourt/cadastro_conversao_medicao.h"

#include "services/globals.h"

#include <limits>

namespace qpx::screens {

namespace {

// Rows of the data frame: labels at the left, fields beside them.
constexpr Linhas kLinhas{
    .topo = 300, .esquerdaRotulo = 180, .larguraRotulo = 2895, .esquerdaCampo = 3180};

// Measures and volumes are whole numbers; an unreadable one is the
// conversion error of the field.
Leitura leLitros(QStringView texto)
{
    const std::optional<qint64> n = CadastroConversaoMedicao::litrosDoTexto(texto);
    if (!n) return {Money(), QStringLiteral("Tipos incompatíveis.")};
    if (*n < std::numeric_limits<qint32>::min() || *n > std::numeric_limits<qint32>::max())
        return {Money(), QStringLiteral("Estouro.")};
    return {Money::fromInteger(*n), {}};
}

CampoDecl litros(const char* controle, const char* rotulo, int n, int largura, int tamanho,
                 const char* formato, const char* propriedade)
{
    // A visited volume is never left empty; the measure may be.
    // Whole litres: a typed "." is the display's thousands point.
    return kLinhas.campo(controle, rotulo, n, largura, tamanho, Tipo::Numero, propriedade,
                         {.formato = QLatin1String(formato),
                          .vazioEZero = n > 0,
                          .numero = {.leitor = &leLitros, .pontoEVirgula = false}});
}

ValidacaoDecl volumeInformado(int i, const char* tanque)
{
    return {QStringLiteral("txt_medicao_tanque_%1").arg(i), Regra::Preenchido,
            QStringLiteral("Informe a medição do tanque de %1 litros.").arg(QLatin1String(tanque))};
}

CadastroDecl declaracaoConversaoMedicao()
{
    CadastroDecl d;
    d.programa = QStringLiteral("cadastro_conversao_medicao");
    // No grid: the buttons sit under the data frame, the search button between
    // Excluir and Sair, and the navigation frame after them.
    d.largura = 7035;
    d.altura = 3315;
    d.dados = {120, 60, 6795, 2175};
    d.campos = {
        litros("txt_medida", "&Medida", 0, 435, 3, "##0", "Medida"),
        litros("txt_medicao_tanque_10", "&Medição do tanque de 10.000 lts.", 1, 795, 6, "##,##0",
               "Medicao tanque 10"),
        litros("txt_medicao_tanque_15", "&Medição do tanque de 15.000 lts.", 2, 795, 6, "##,##0",
               "Medicao tanque 15"),
        litros("txt_medicao_tanque_20", "&Medição do tanque de 20.000 lts.", 3, 795, 6, "##,##0",
               "Medicao tanque 20"),
        litros("txt_medicao_tanque_30", "&Medição do tanque de 30.000 lts.", 4, 795, 6, "##,##0",
               "Medicao tanque 30"),
    };
    d.botoes = BotoesDecl::linha(2340, 4740, true);
    d.chave.campos = {QStringLiteral("txt_medida")};
    // The next measure as a plain number: "1" on an empty table.
    d.chave.padrao = QStringLiteral("0");
    d.chave.verifica = false;
    d.chave.travaAoAlterar = false;
    d.chave.antes = [] { return QVariantList{int(globals().DadosChamada.Empresa)}; };
    d.validacoes = {
        {QStringLiteral("txt_medida"), Regra::AcimaDeZero,
         QStringLiteral("Informe o número da medida.")},
        volumeInformado(10, "10.000"),
        volumeInformado(15, "15.000"),
        volumeInformado(20, "20.000"),
        volumeInformado(30, "30.000"),
    };
    d.campoNome.clear();
    MensagensDecl& m = d.mensagens;
    m.exclusao = {QStringLiteral("Deseja Realmente Excluir Este Registro?"),
                  QStringLiteral("Exclusão de Registro!")};
    m.naoExcluiu = {QStringLiteral("Registro não excluido!"),
                    QStringLiteral("Erro de Integridade!")};
    m.naoHaRegistro.texto = QStringLiteral("Não há registros.");
    d.focoInclusao = QStringLiteral("txt_medicao_tanque_10");
    d.focoAlteracao = QStringLiteral("txt_medicao_tanque_10");
    // This screen is left by its Sair button only.
    for (TeclaDecl& t : d.teclas)
        if (t.tecla == Qt::Key_Escape) t.acao = Acao::Nada;
    return d;
}

} // namespace

CadastroConversaoMedicao::CadastroConversaoMedicao(QWidget* parent)
    : Cadastro(declaracaoConversaoMedicao(), parent)
{
}

std::optional<qint64> CadastroConversaoMedicao::litrosDoTexto(QStringView texto)
{
    texto = texto.trimmed();
    bool negativo = false;
    if (!texto.isEmpty() && (texto.front() == u'-' || texto.front() == u'+')) {
        negativo = texto.front() == u'-';
        texto = texto.mid(1);
    }
    qint64 inteiro = 0;
    bool digitos = false, decimais = false;
    int primeiroDecimal = -1;
    bool restoNaoZero = false;
    constexpr qint64 kLimite = qint64(std::numeric_limits<qint32>::max()) + 1;
    for (QChar c : texto) {
        if (c == u'.' && !decimais) continue; // a thousands point of the display
        if (c == u',' && !decimais) {
            decimais = true;
            continue;
        }
        if (c < u'0' || c > u'9') return std::nullopt;
        const int d = c.unicode() - u'0';
        digitos = true;
        if (!decimais) {
            inteiro = inteiro * 10 + d;
            if (inteiro > kLimite) return std::nullopt;
        } else if (primeiroDecimal < 0) {
            primeiroDecimal = d;
        } else if (d != 0) {
            restoNaoZero = true;
        }
    }
    if (!digitos) return std::nullopt;
    // Halves go to the even neighbour, as the suite's integer conversion does.
    if (primeiroDecimal > 5 || (primeiroDecimal == 5 && (restoNaoZero || inteiro % 2 != 0)))
        ++inteiro;
    return negativo ? -inteiro : inteiro;
}

} // namespace qpx::screens
