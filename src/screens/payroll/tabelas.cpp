/*
 * Builds the declarations of three payroll registers as plain data and hands each one to a generic
 * Cadastro widget, which does the work of the form. The builders follow one path: fields go onto
 * numbered rows, the heights of the data frame, any grid and the buttons are derived from the last
 * row, and then the checks and messages are added. Predicates and month proposals are stored in
 * the declaration and run later against the live form. They therefore find controls by name,
 * capture locals by value, and depend on those names matching the declared fields exactly.
 */
#include "screens/payroll/tabelas.h"

#include "data/dialect.h"
#include "data/entity.h"
#include "screens/framework/cadastro.h"
#include "services/format.h"
#include "services/globals.h"
#include "services/messages.h"
#include "services/numbers.h"

namespace qpx::screens {

namespace {

// Shared by the payroll and bonus tables, whose key is a month; the due-date table is identified
// by a code and does not set this text.
const QString kDuplicidadeData = QStringLiteral("Mude a data informada.");
const QString kExclusao = QStringLiteral("Exclusão de Registro!");

// The default height of 285 is the one the input controls use; captions pass 255 explicitly.
Retangulo em(int esquerda, int topo, int largura, int altura = 285)
{
    return {esquerda, topo, largura, altura};
}

// The caption's rectangle comes before the control's. Captions are decoded as UTF-8 because they
// hold accented letters, while control and property names are read as Latin-1 and must stay plain
// ASCII. An empty caption with an empty rectangle declares a control without a label of its own,
// as the band ends and percentages do.
CampoDecl campo(const char* controle, const char* rotulo, Retangulo posRotulo, Retangulo pos,
                int tamanho, Tipo tipo, const char* propriedade, CampoExtras x = {})
{
    return {QLatin1String(controle),
            QString::fromUtf8(rotulo),
            posRotulo,
            pos,
            tamanho,
            tipo,
            QLatin1String(propriedade),
            std::move(x)};
}

// The month of the hand-off default date, as the month fields show it.
QString mesDaDataPadrao()
{
    // An invalid default date is replaced by the dialect's zero date, so Format is given a date in
    // either case. Both month proposals fall back on this text when their table has no last
    // record.
    const QDate d = globals().DadosChamada.DataDef;
    return Format(d.isValid() ? d : Dialect::zeroDate(), "mm/yyyy");
}

// ---------------------------------------------------------------- payroll table

const QString kMesAnoFolha = QStringLiteral("msk_data");

// The month after the last table: the 1st of its month plus 35 days. Month
// 13 (the year-end table) is no date: January of the following year follows it.
QString propostaFolha(Cadastro& t)
{
    // Worked out first because it serves two exits: no last record, and a stored key that does not
    // form a date.
    QString texto = mesDaDataPadrao();
    Entity& e = t.entidade();
    // Ultimo has to run before the key is read, since e.text takes its value from the record
    // Ultimo found.
    if (!e.Ultimo(t.escopo())) return texto;
    // The key is text with the year first: "200407" splits into year 2004 and month 7. Text that
    // is not numeric turns into 0, which makes the date below invalid and leads to the default
    // month.
    const QString chave = e.text(u"Mes Ano").trimmed();
    const int ano = chave.left(4).toInt();
    const int mes = chave.mid(4, 2).toInt();
    // Must be tested before the date is built: QDate(2004, 13, 1) is invalid, so without this line
    // "200413" would propose the default month instead of "01/2005".
    if (mes == 13) return Format(QDate(ano + 1, 1, 1), "mm/yyyy");
    const QDate primeiro(ano, mes, 1);
    // Counted from the 1st, 35 days pass the end of even a 31-day month and never reach the month
    // after next: the result falls between the 5th and the 8th. 1 July 2004 gives 5 August, shown
    // as "08/2004"; 1 December gives 5 January of the next year.
    return primeiro.isValid() ? Format(primeiro.addDays(35), "mm/yyyy") : texto;
}

// The text of a field as the checks read it: a plain number.
Money simples(const Cadastro& t, const QString& controle)
{
    // The field pointer is used unchecked, so controle must name a field declared in the same
    // register.
    return NumeroSimples(t.campo(controle)->texto());
}

// Reading used by the comparisons between bands; the checks of required amounts go through simples
// instead. The name must belong to a declared field here too.
Money valor(const Cadastro& t, const QString& controle)
{
    return ConverteValor(t.campo(controle)->texto());
}

// Wraps a test on the whole form as a validation: passa returns true when the input is acceptable,
// and mensagem is the text for a refusal. The predicate outlives this call, so whatever it
// captures must be held by value.
ValidacaoDecl regra(const QString& controle, const char* mensagem,
                    std::function<bool(const Cadastro&)> passa, const QString& foco = {})
{
    return {controle, Regra::Predicado, QString::fromUtf8(mensagem), {}, 0, std::move(passa), foco};
}

// Band n must start above band n-1's end, end above its own start and take a
// larger percentage: each message quotes the field it compares with, as shown.
QList<ValidacaoDecl> regrasDaFaixa(int n)
{
    // n must be 2 or more, because every rule looks back or builds on band n-1; band 1 has its own
    // rules in tabelaFolha. For n = 3 the start is txt_valor_3_a and it is compared with
    // txt_valor_2_b.
    const QString N = QString::number(n), A = QString::number(n - 1);
    const QString inicial = QStringLiteral("txt_valor_%1_a").arg(n);
    const QString final_ = QStringLiteral("txt_valor_%1_b").arg(n);
    const QString porcentagem = QStringLiteral("txt_porcentagem_%1").arg(n);
    const QString finalAntes = QStringLiteral("txt_valor_%1_b").arg(n - 1);
    const QString porcentagemAntes = QStringLiteral("txt_porcentagem_%1").arg(n - 1);
    // The last band's message ends in a blank before its period.
    const QString fimPorcentagem = n == 4 ? QStringLiteral(" .") : QStringLiteral(".");
    // Makes a predicate that passes only when a is strictly greater than b. The message needs the
    // text that fonte shows at the moment of the check, so the predicate displays it itself before
    // returning false. All names and texts are copied into the inner lambda, because it runs long
    // after this function has returned.
    const auto maior = [](QString a, QString b, QString texto, QString fonte, QString fim) {
        return [a, b, texto, fonte, fim](const Cadastro& t) {
            // Equal values fail: if band 1 ends at 500,00, band 2 may start at 500,01 but not at
            // 500,00.
            if (valor(t, a) > valor(t, b)) return true;
            msgInformation(texto + t.campo(fonte)->texto() + fim, kAtencao);
            return false;
        };
    };
    // The declaration's own message stays empty, since the predicate from maior has already told
    // the user what is wrong.
    const auto decl = [](const QString& controle, std::function<bool(const Cadastro&)> p) {
        return ValidacaoDecl{controle, Regra::Predicado, {}, {}, 0, std::move(p)};
    };
    // The start is listed before the end, so the end is compared with a start that has its own
    // rule ahead of it.
    return {
        decl(inicial,
             maior(inicial, finalAntes,
                   QStringLiteral("O valor inicial da faixa %1 deve ser maior que ").arg(N),
                   finalAntes, QStringLiteral("."))),
        decl(final_, maior(final_, inicial,
                           QStringLiteral("O valor final da faixa %1 deve ser maior que ").arg(N),
                           inicial, QStringLiteral("."))),
        decl(porcentagem,
             maior(porcentagem, porcentagemAntes,
                   QStringLiteral("A porcentagem da faixa %1 deve ser maior que ").arg(N),
                   porcentagemAntes, fimPorcentagem)),
    };
}

// Declares the payroll table, whose key is a month from 1 to 13. Fields are listed in the order
// they are entered: month and wage amounts on the left, then the bands on the right, then the
// notes across the bottom.
CadastroDecl tabelaFolha()
{
    CadastroDecl d;
    d.programa = QStringLiteral("cadastro_tabela_folha");
    const CampoExtras dinheiro{.formato = QStringLiteral("###,##0.00")};
    const CampoExtras porcento{.formato = QStringLiteral("##0.00")};
    constexpr int topo = 300, passo = 360;
    const auto y = [](int linha) { return topo + linha * passo; };
    // Left: the month and the wage amounts; right: the bands under their headings.
    constexpr int rotulo = 180, largRotulo = 1815, esquerda = 2040, largValor = 1335;
    // The three value columns are spaced by their widths: 4680 + 1335 ends at 6015 and 6120 + 1335
    // at 7455, which leaves 105 before the next column. Widening largValor means moving colFim and
    // colPct as well.
    constexpr int faixa = 3720, colIni = 4680, colFim = 6120, colPct = 7560;
    d.campos = {
        campo("msk_data", "Mês/Ano da &tabela", em(rotulo, y(0), largRotulo, 255),
              em(esquerda, y(0), 855), 7, Tipo::MesAno, "Mes Ano"),
        campo("txt_salario_minimo", "Salário &mínimo", em(rotulo, y(1), largRotulo, 255),
              em(esquerda, y(1), largValor), 10, Tipo::Valor, "Salario Minimo", dinheiro),
        campo("txt_cesta_basica", "Cesta &básica", em(rotulo, y(2), largRotulo, 255),
              em(esquerda, y(2), largValor), 10, Tipo::Valor, "Cesta Basica", dinheiro),
        campo("txt_salario_familia_1", "Salário &família I", em(rotulo, y(3), largRotulo, 255),
              em(esquerda, y(3), largValor), 10, Tipo::Valor, "Salario Familia 1", dinheiro),
        campo("txt_acima_de", "Acima de", em(rotulo, y(4), largRotulo, 255),
              em(esquerda, y(4), largValor), 10, Tipo::Valor, "Salario Familia Acima de", dinheiro),
        campo("txt_salario_familia_2", "Salário &família II", em(rotulo, y(5), largRotulo, 255),
              em(esquerda, y(5), largValor), 10, Tipo::Valor, "Salario Familia 2", dinheiro),
    };
    // Four bands, Enter row by row; the row's caption carries its Alt letter.
    for (int n = 1; n <= 4; ++n) {
        // The names joined below are temporary byte arrays, and the pointer from constData lasts
        // only until the end of the statement; campo has to turn them into its own strings within
        // the call.
        const QByteArray N = QByteArray::number(n);
        // Band 1 sits on row 2, below the headings on rows 0 and 1, and band 4 on row 5.
        const int linha = y(n + 1);
        d.campos << campo(("txt_valor_" + N + "_a").constData(), ("Faixa &" + N).constData(),
                          em(faixa, linha, 855, 255), em(colIni, linha, largValor), 10, Tipo::Valor,
                          ("Valor Inicial " + N).constData(), dinheiro)
                 << campo(("txt_valor_" + N + "_b").constData(), "", {},
                          em(colFim, linha, largValor), 10, Tipo::Valor,
                          ("Valor Final " + N).constData(), dinheiro)
                 << campo(("txt_porcentagem_" + N).constData(), "", {}, em(colPct, linha, 735), 6,
                          Tipo::Valor, ("Percentual " + N).constData(), porcento);
    }
    for (int n = 1; n <= 3; ++n) {
        const QByteArray N = QByteArray::number(n);
        // Notes take rows 6 to 8. They run from 2040 to 6495, across the band columns, so they can
        // only start below row 5, where the last band lies.
        const int linha = y(n + 5);
        d.campos << campo(("txt_observacao_" + N).constData(), ("Observação " + N).constData(),
                          em(rotulo, linha, largRotulo, 255), em(esquerda, linha, 4455), 40,
                          Tipo::Texto, ("Observacao " + N).constData());
    }
    d.rotulos = {
        {QStringLiteral("lbl_inss"),
         QStringLiteral("I.N.S.S."),
         em(faixa, y(0), 1335, 255),
         {},
         true},
        {QStringLiteral("lbl_faixas"), QStringLiteral("Faixas"), em(faixa, y(1), 855, 255)},
        {QStringLiteral("lbl_valor_inicial"), QStringLiteral("Valor inicial"),
         em(colIni, y(1), largValor, 255)},
        {QStringLiteral("lbl_valor_final"), QStringLiteral("Valor final"),
         em(colFim, y(1), largValor, 255)},
        {QStringLiteral("lbl_porcentagem"), QStringLiteral("Porcentagem"),
         em(colPct, y(1), 1095, 255)},
    };
    // The right edge follows the "Porcentagem" heading, which at 1095 is wider than its 735 field.
    // The total is 9015, and the data frame of 8775 keeps 120 free on either side.
    const int largura = colPct + 1095 + 120 + 240;
    // Row 9 is the first free row: 300 + 9 * 360 + 60 gives 3600. The button row then starts at
    // 3780 and the form is 4755 high, so another row of fields only needs a new row number here.
    const int alturaDados = y(9) + 60;
    d.largura = largura;
    d.dados = {120, 60, largura - 240, alturaDados};
    const int topoBotoes = 60 + alturaDados + 120;
    d.botoes = BotoesDecl::linha(topoBotoes, largura - 120 - 2175, true);
    d.altura = topoBotoes + 975;

    d.chave.campos = {kMesAnoFolha};
    // The setting and the function below belong together: the month offered for a new table comes
    // from propostaFolha.
    d.chave.proposta = Proposta::Propria;
    d.chave.propoe = &propostaFolha;
    // A payroll table has no descriptive name, only its month, so no field takes the part that the
    // customer register gives to the company name.
    d.campoNome.clear();
    const QString mesAno = kMesAnoFolha;
    d.validacoes = {
        regra(mesAno, "Informe o mês entre 01 a 13.",
              [](const Cadastro& t) {
                  // The text is read as "mm/yyyy": the first two characters of "13/2004" give 13,
                  // which is accepted, while "00/2004" gives 0 and is refused. A date check would
                  // not do here, as it would turn down month 13.
                  const Money mes = NumeroSimples(t.campo(kMesAnoFolha)->texto().left(2));
                  return mes >= Money::fromInteger(1) && mes <= Money::fromInteger(13);
              }),
        regra(mesAno, "Informe o ano entre 1998 a 2500.",
              [](const Cadastro& t) {
                  // Position 3 skips the two month digits and the slash, so "07/2004" yields 2004.
                  // Both limits are included.
                  const Money ano = NumeroSimples(t.campo(kMesAnoFolha)->texto().mid(3, 4));
                  return ano >= Money::fromInteger(1998) && ano <= Money::fromInteger(2500);
              }),
    };
    struct Obrigatorio
    {
        const char* controle;
        const char* mensagem;
    };
    // Each of these amounts must be above zero. The control name is copied into the predicate
    // because the list being looped over is gone by the time the check runs.
    for (const Obrigatorio& o :
         {Obrigatorio{"txt_salario_minimo", "Informe o valor do salário mínimo."},
          {"txt_cesta_basica", "Informe o valor da cesta básica."},
          {"txt_salario_familia_1", "Informe o valor do salário família I."},
          {"txt_acima_de", "Informe o valor para cálculo do salário família."},
          {"txt_salario_familia_2", "Informe o valor do salário família II."}}) {
        const QString c = QLatin1String(o.controle);
        d.validacoes << regra(c, o.mensagem,
                              [c](const Cadastro& t) { return simples(t, c) > Money(); });
    }
    const QString ini1 = QStringLiteral("txt_valor_1_a"), fim1 = QStringLiteral("txt_valor_1_b"),
                  pct1 = QStringLiteral("txt_porcentagem_1");
    // Band 1 anchors the chain: its start is exactly 0 and its end and percentage are above 0. The
    // later bands are checked only against the one before, so limits and percentages rise from
    // here to band 4, and no band can be left at zero.
    d.validacoes << regra(ini1, "O valor inicial da faixa 1 deve ser 0.",
                          [ini1](const Cadastro& t) { return simples(t, ini1).isZero(); })
                 << regra(fim1, "Informe o valor final da faixa 1.",
                          [fim1](const Cadastro& t) { return simples(t, fim1) > Money(); })
                 << regra(pct1, "Informe a porcentagem da faixa 1.",
                          [pct1](const Cadastro& t) { return simples(t, pct1) > Money(); });
    for (int n = 2; n <= 4; ++n)
        d.validacoes << regrasDaFaixa(n);

    d.mensagens.codigoExiste = QStringLiteral("Já existe tabela da folha cadastrada nesta data.");
    d.mensagens.mudeCodigo = kDuplicidadeData;
    d.mensagens.exclusao = {QStringLiteral("Deseja Realmente Excluir Este Registro?"), kExclusao};
    d.aproveitaDados = {QStringLiteral("Deseja aproveitar os dados deste registro?"),
                        QStringLiteral("Aproveitamento de Dados!")};
    d.focoInclusao = QStringLiteral("txt_salario_minimo");
    d.focoAlteracao = QStringLiteral("txt_salario_minimo");
    d.mostraSempre = true;
    return d;
}

// ---------------------------------------------------------------- bonus table

const QString kMesAnoPremiacao = QStringLiteral("msk_mes_ano");

// The 35 days are added to the stored day itself, not to the 1st of its month. The result is the
// following month as long as that day is early: 1 July gives 5 August, whereas 28 July would give
// 1 September.
QString propostaPremiacao(Cadastro& t)
{
    Entity& e = t.entidade();
    if (!e.Ultimo(t.escopo())) return mesDaDataPadrao();
    return Format(e.date(u"Mes Ano").addDays(35), "mm/yyyy");
}

CadastroDecl tabelaPremiacao()
{
    CadastroDecl d;
    d.programa = QStringLiteral("cadastro_tabela_premiacao");
    constexpr int topo = 300, passo = 360;
    const auto y = [](int linha) { return topo + linha * passo; };
    constexpr int rotulo = 180, largRotulo = 2295, esquerda = 2520;
    constexpr int rotuloPremio = 3120, esquerdaPremio = 4440;
    const CampoExtras nivel{.formato = QStringLiteral("##0"),
                            .texto = {.formatoSoAcimaDeZero = true}};
    d.campos = {
        campo("msk_mes_ano", "Mês/Ano da tabela", em(rotulo, y(0), largRotulo, 255),
              em(esquerda, y(0), 855), 7, Tipo::MesAno, "Mes Ano"),
        campo("msk_valor", "Valor base p/ premiação", em(rotulo, y(1), largRotulo, 255),
              em(esquerda, y(1), 1335), 10, Tipo::Valor, "Valor Base",
              {.formato = QStringLiteral("###,##0.00"), .numero = {.formatoSoAcimaDeZero = true}}),
    };
    for (int n = 1; n <= 3; ++n) {
        const QByteArray N = QByteArray::number(n);
        // Each level is one row with two percentages side by side; levels 1 to 3 take rows 2 to 4,
        // after the month and the base amount.
        const int linha = y(n + 1);
        d.campos << campo(("txt_percentual_" + N).constData(), "Percentual sobre valor base",
                          em(rotulo, linha, largRotulo, 255), em(esquerda, linha, 495), 3,
                          Tipo::Digitos, ("Percentual Base " + N).constData(), nivel)
                 << campo(("txt_premiacao_" + N).constData(), "Premiação de ",
                          em(rotuloPremio, linha, 1215, 255), em(esquerdaPremio, linha, 495), 3,
                          Tipo::Digitos, ("Percentual Comissao " + N).constData(), nivel);
    }
    const int largura = 7335;
    const int alturaDados = y(5) + 60;
    d.largura = largura;
    d.dados = {120, 60, largura - 240, alturaDados};
    // Heights build on one another: the frame is 2160 high, the grid starts at 2280, the buttons
    // at 4800 and the form ends at 5775. Adding a row moves everything below it through y(5).
    const int topoGrade = 60 + alturaDados + 60;
    d.grade.pos = {120, topoGrade, largura - 240, 2415};
    d.grade.colunas = {{QStringLiteral("Mês Ano"), 700, QStringLiteral("mm/yyyy")},
                       {QStringLiteral("Valor Base"), 800, QStringLiteral("####,###,##0.00")}};
    d.grade.campos = {QStringLiteral("Mes Ano"), QStringLiteral("Valor Base")};
    // Columns and fields are extended together, in the same order, so that each heading stands
    // over its own value: both lists end with eight entries.
    for (int n = 1; n <= 3; ++n) {
        d.grade.colunas << ColunaDecl{QStringLiteral("Percentual Base %1").arg(n), 900}
                        << ColunaDecl{QStringLiteral("Percentual Comissao %1").arg(n), 900};
        d.grade.campos << QStringLiteral("Percentual Base %1").arg(n)
                       << QStringLiteral("Percentual Comissao %1").arg(n);
    }
    d.grade.ordem = {QStringLiteral("Mes Ano")};
    const int topoBotoes = topoGrade + 2415 + 105;
    d.botoes = BotoesDecl::linha(topoBotoes, largura - 120 - 2175, false);
    d.altura = topoBotoes + 975;

    d.chave.campos = {kMesAnoPremiacao};
    d.chave.proposta = Proposta::Propria;
    d.chave.propoe = &propostaPremiacao;
    d.campoNome.clear();
    // A month of the calendar: the payroll's month 13 is no bonus month.
    d.validacoes = {regra(kMesAnoPremiacao, "Informe o mês/ano da tabela.", [](const Cadastro& t) {
        const Campo* c = t.campo(kMesAnoPremiacao);
        return c->chaveDoTexto(c->texto(), ColumnKind::Date).toDate().isValid();
    })};
    d.validacoes << ValidacaoDecl{QStringLiteral("msk_valor"), Regra::AcimaDeZero,
                                  QStringLiteral("Informe o valor base p/ premiação.")};
    // All three levels are mandatory, since neither percentage of a level may be zero.
    for (int n = 1; n <= 3; ++n)
        d.validacoes << ValidacaoDecl{QStringLiteral("txt_percentual_%1").arg(n),
                                      Regra::AcimaDeZero,
                                      QStringLiteral("Informe o percentual sobre valor base.")}
                     << ValidacaoDecl{QStringLiteral("txt_premiacao_%1").arg(n), Regra::AcimaDeZero,
                                      QStringLiteral("Informe a premiação.")};
    d.mensagens.codigoExiste =
        QStringLiteral("Já existe tabela de premiação cadastrada nesta data.");
    d.mensagens.mudeCodigo = kDuplicidadeData;
    d.mensagens.exclusao.titulo = kExclusao;
    d.focoInclusao = kMesAnoPremiacao;
    d.focoAlteracao = QStringLiteral("msk_valor");
    return d;
}

// ---------------------------------------------------------------- due-date table

CadastroDecl tabelaVencimento()
{
    CadastroDecl d;
    d.programa = QStringLiteral("cadastro_tabela_vencimento");
    constexpr int topo = 300, passo = 360;
    const auto y = [](int linha) { return topo + linha * passo; };
    // Each period one row: "Do dia" [first] "ao dia" [last] "vencimento + x dias" [due].
    const CampoExtras dia{.formato = QStringLiteral("00"), .vazioEZero = true};
    d.campos = {campo("txt_codigo", "Código do Vencimento", em(180, y(0), 1935, 255),
                      em(2160, y(0), 435), 3, Tipo::Digitos, "Codigo")};
    // The property names follow the pattern "Dia 1 Inicial", "Dia 1 Final", "Dia 1 Vencimento".
    // The customer register builds the same column names for its due-date list, so a change of
    // pattern must be made in both places.
    for (int p = 1; p <= 3; ++p) {
        const QByteArray P = QByteArray::number(p);
        const int linha = y(p);
        d.campos << campo(("txt_dia_" + P + "_i").constData(), "Do dia", em(180, linha, 735, 255),
                          em(960, linha, 375), 2, Tipo::Digitos,
                          ("Dia " + P + " Inicial").constData(), dia)
                 << campo(("txt_dia_" + P + "_f").constData(), "ao dia", em(1500, linha, 615, 255),
                          em(2160, linha, 375), 2, Tipo::Digitos,
                          ("Dia " + P + " Final").constData(), dia)
                 << campo(("txt_dia_" + P + "_v").constData(), "vencimento + x dias",
                          em(2700, linha, 1695, 255), em(4440, linha, 375), 2, Tipo::Digitos,
                          ("Dia " + P + " Vencimento").constData(), dia);
    }
    const int largura = 8655;
    const int alturaDados = y(4) + 60;
    d.largura = largura;
    d.dados = {120, 60, largura - 240, alturaDados};
    const int topoGrade = 60 + alturaDados + 60;
    d.grade.pos = {120, topoGrade, largura - 240, 2415};
    d.grade.colunas = {{QStringLiteral("Código"), 700}};
    d.grade.campos = {QStringLiteral("Codigo")};
    // Three columns per period after the code make ten headings and ten fields, which must stay in
    // step.
    for (int p = 1; p <= 3; ++p) {
        d.grade.colunas << ColunaDecl{QStringLiteral("Dia %1 Inicial").arg(p), 600}
                        << ColunaDecl{QStringLiteral("Dia %1 Final").arg(p), 600}
                        << ColunaDecl{QStringLiteral("Dia %1 Vencimento").arg(p), 1000};
        d.grade.campos << QStringLiteral("Dia %1 Inicial").arg(p)
                       << QStringLiteral("Dia %1 Final").arg(p)
                       << QStringLiteral("Dia %1 Vencimento").arg(p);
    }
    d.grade.ordem = {QStringLiteral("Codigo")};
    const int topoBotoes = topoGrade + 2415 + 105;
    d.botoes = BotoesDecl::linha(topoBotoes, largura - 120 - 2175, false);
    d.altura = topoBotoes + 975;

    d.campoNome.clear();
    d.validacoes = {{QStringLiteral("txt_codigo"), Regra::AcimaDeZero,
                     QStringLiteral("Informe o código da tabela.")}};
    // The loop stops at period 2, so the third period may be left at zero, while the first two
    // need a first day, a last day and a due value.
    for (int p = 1; p <= 2; ++p)
        d.validacoes << ValidacaoDecl{QStringLiteral("txt_dia_%1_i").arg(p), Regra::AcimaDeZero,
                                      QStringLiteral("Informe o dia inicial (%1).").arg(p)}
                     << ValidacaoDecl{QStringLiteral("txt_dia_%1_f").arg(p), Regra::AcimaDeZero,
                                      QStringLiteral("Informe o dia final (%1).").arg(p)}
                     << ValidacaoDecl{QStringLiteral("txt_dia_%1_v").arg(p), Regra::AcimaDeZero,
                                      QStringLiteral("Informe o dia do vencimento (%1).").arg(p)};
    d.mensagens.codigoExiste = QStringLiteral("Já existe vencimento cadastrado com este código.");
    d.mensagens.exclusao.titulo = kExclusao;
    d.focoInclusao = QStringLiteral("txt_dia_1_i");
    d.focoAlteracao = QStringLiteral("txt_dia_1_i");
    return d;
}

} // namespace

// The argument is ignored: the program name comes from the declaration. The widget is created
// without a parent, so the caller has to place it or take care of its lifetime; the same holds for
// the two functions below.
QWidget* criaCadastroTabelaFolha(const QString&)
{
    return new Cadastro(tabelaFolha());
}

QWidget* criaCadastroTabelaPremiacao(const QString&)
{
    return new Cadastro(tabelaPremiacao());
}

QWidget* criaCadastroTabelaVencimento(const QString&)
{
    return new Cadastro(tabelaVencimento());
}

} // namespace qpx::screens
