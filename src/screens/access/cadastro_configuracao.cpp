/*
 * Shows the configuration record of the current company on four tab pages and writes back what the
 * user changed. CarregaConfiguracao fills the fields from one entity, adding the record with
 * defaults when it is missing, and remembers the texts shown; PreencheConfiguracao compares the
 * fields with those texts when ok runs. Fields that name a column go through common loops, while
 * the options packed into Opcoes are taken apart and rebuilt by position. The cheque positions
 * take a third path: two fields serve eight elements, so an edit goes into the entity as the field
 * is left and waits there for Ok.
 */
#include "screens/access/cadastro_configuracao.h"

#include "data/acesso.h"
#include "data/database.h"
#include "data/entities.h"
#include "data/schema.h"
#include "screens/framework/formulario.h"
#include "services/format.h"
#include "services/globals.h"
#include "services/messages.h"
#include "ui/picturebutton.h"
#include "ui/units.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLabel>
#include <QMap>
#include <QTabWidget>
#include <QTime>

namespace qpx::screens {

namespace {

// The eight elements printed on a cheque: the label that stands for each on
// the drawing, its caption, the piece of its two position columns and their
// defaults (top, left).
struct ElementoCheque
{
    // Object name of the label. rotuloClicado compares the clicked name with it and
    // SelecionaCampoCheque finds the label by it, so it must be unique on the form.
    const char* rotulo;
    const char* texto;
    // Middle part of the two column names that colunaCheque builds. It follows the spelling of the
    // table, not of the caption: Mes here, Mês on the drawing.
    const char* coluna;
    // The defaults are kept as text with a decimal point because they are read twice: as a double
    // to place the label and as Money to fill a new record.
    const char* topo;
    const char* esquerda;
};
// The order gives the element number: m_elemento 1 is lbl_valor, 8 is lbl_ano.
// SelecionaCampoCheque and rotuloClicado count to a fixed 8, so they must change together with the
// number of rows.
constexpr ElementoCheque kCheque[] = {
    {"lbl_valor", "#######,##", "Valor", "0.6", "13.5"},
    {"lbl_extenso_1", "Valor por extenso (1ª linha)", "Extenso 1", "1.6", "1.7"},
    {"lbl_extenso_2", "Valor por extenso (2ª linha)", "Extenso 2", "2.3", "0.5"},
    {"lbl_favorecido", "Favorecido", "Favorecido", "2.9", "0.5"},
    {"lbl_cidade", "Cidade", "Cidade", "3.5", "8.5"},
    {"lbl_dia", "Dia", "Dia", "3.5", "10.5"},
    {"lbl_mes", "Mês", "Mes", "3.5", "11.7"},
    {"lbl_ano", "Ano", "Ano", "3.5", "15.9"},
};

// For the first element this gives "Cheque Valor Superior" with topo true and "Cheque Valor
// Esquerda" with topo false.
QString colunaCheque(const ElementoCheque& e, bool topo)
{
    return QStringLiteral("Cheque ") + QLatin1String(e.coluna) +
           (topo ? QStringLiteral(" Superior") : QStringLiteral(" Esquerda"));
}

// These names must equal those in declaracaoConfiguracao, since campo() and foca() look the
// controls up by them. They stand before kSemEnter, which copies kTcs: globals of one source file
// are initialised in the order of their definition.
const QString kPeriodos = QStringLiteral("txt_quantidade_periodo");
const QString kBicos = QStringLiteral("txtQuantidadeBico");
const QString kIlhas = QStringLiteral("txt_quantidade_ilha");
const QString kCusto = QStringLiteral("msk_custo_duplicata");
const QString kSuperior = QStringLiteral("txt_margem_superior");
const QString kEsquerda = QStringLiteral("txt_margem_esquerda");
const QString kAntiga = QStringLiteral("chk_programacao_antiga");
const QString kReducaoZ = QStringLiteral("chk_reducao_z");
const QString kTcs = QStringLiteral("txtCodigoPgTcsEcf");
const QString kFaltaCaixa = QStringLiteral("txtCodigoFornecedorFaltaCaixa");
const QString kVale = QStringLiteral("txtCodigoFornecedorVale");
const QString kSolicitacao = QStringLiteral("txt_solicitacao_tef");
const QString kMensagem = QStringLiteral("txt_mensagem_cobranca");

// Valid for n from 1 to 8, the hours that declaracaoConfiguracao declares; hora(3) is
// msk_hora_fechamento_3.
QString hora(int n)
{
    return QStringLiteral("msk_hora_fechamento_%1").arg(n);
}

// The check boxes kept in the flags text, by position (from 1).
struct Opcao
{
    const char* controle;
    // Counted from 1, so the code that indexes the text subtracts 1.
    int posicao;
};
// The positions left out belong to codes in the same text: 6 and 7 to kTcs, 10 to 13 to
// kFaltaCaixa, 14 to 17 to kVale. A new box must not take one of them.
constexpr Opcao kOpcoes[] = {
    {"chk_unifica_caixa", 1},       {"chk_leitora_cheque", 2}, {"chk_tef", 3},
    {"chk_ecf_resumido", 4},        {"chkAutomacaoBomba", 5},  {"chkLegislacaoISS", 8},
    {"chkCriaNotaAbastecimento", 9}};

// Controls where Enter does nothing of the screen's.
const QStringList kSemEnter = {QStringLiteral("chkAutomacaoBomba"),
                               QStringLiteral("chk_ecf_resumido"),
                               QStringLiteral("chkLegislacaoISS"), kTcs};

// Declares a check box without a separate label, hence the empty rectangle. A box with an empty
// propriedade is skipped by the loops over columns and must be listed in kOpcoes to be loaded and
// stored.
CampoDecl marca(const char* controle, const char* texto, Retangulo pos, const char* quadro,
                const char* propriedade = "", const char* proximo = "")
{
    return {QLatin1String(controle),
            QString::fromUtf8(texto),
            {},
            pos,
            0,
            Tipo::Marca,
            QLatin1String(propriedade),
            {.quadro = QLatin1String(quadro), .proximo = QLatin1String(proximo)}};
}

FormularioDecl declaracaoConfiguracao()
{
    FormularioDecl d;
    d.programa = QStringLiteral("cadastro_configuracao");
    d.largura = 9135;
    d.altura = 6600;
    d.bordaFixa = true;
    d.paginas.pos = {120, 120, 8895, 5160};
    d.paginas.titulos = {QStringLiteral("Bombas/Diversos"), QStringLiteral("Cheque"),
                         QStringLiteral("&Fechamento de Caixa"), QStringLiteral("TEF / Outros")};
    const Retangulo quadro{60, 60, 8655, 4620};
    // The last number is the tab page, counted from 0. frm_cheque has -1 instead, and the
    // constructor moves it into frm_dados_1.
    d.quadros = {{QStringLiteral("frm_dados_0"), quadro, 0},
                 {QStringLiteral("frm_dados_1"), quadro, 1},
                 {QStringLiteral("frm_fechamento_caixa"), quadro, 2},
                 {QStringLiteral("frm_cartao"), quadro, 3},
                 {QStringLiteral("frm_cheque"), {120, 240, 8415, 2775}, -1}};

    // The drawing of a cheque form: its printed captions, then the elements,
    // placed by their default positions.
    auto legenda = [&](const char* nome, const char* texto, Retangulo pos) {
        d.rotulos << RotuloDecl{QLatin1String(nome), QString::fromUtf8(texto), pos,
                                QStringLiteral("frm_cheque")};
    };
    legenda("lbl_comp", "Comp", {120, 120, 600, 255});
    legenda("lbl_banco", "Banco", {840, 120, 720, 255});
    legenda("lbl_agencia", "Agência", {1680, 120, 960, 255});
    legenda("lbl_conta", "N. da Conta", {2760, 120, 1200, 255});
    legenda("lbl_numero", "N. do Cheque", {4080, 120, 1320, 255});
    legenda("lbl_rs", "R$", {5400, 480, 360, 255});
    legenda("lbl_pague", "Pague por", {120, 1080, 1080, 255});
    legenda("lbl_ordem", "ou à sua ordem", {6600, 1800, 1680, 255});
    for (const ElementoCheque& e : kCheque) {
        // Positions are scaled to form units, 420 across and 600 down, after a border of 120.
        // lbl_valor with 13.5 and 0.6 lands at 120 + 5670 = 5790 and 120 + 360 = 480. The drawing
        // keeps these places when the user edits the positions.
        const int esquerda = 120 + int(QByteArray(e.esquerda).toDouble() * 420);
        const int topo = 120 + int(QByteArray(e.topo).toDouble() * 600);
        // 105 units for each character plus 120, cut so that the label ends at 8300 at the latest,
        // inside the frame of 8415. The 10 characters of lbl_valor need 1170, less than the 2510
        // left there.
        const int largura =
            std::min(int(QString::fromUtf8(e.texto).size()) * 105 + 120, 8300 - esquerda);
        legenda(e.rotulo, e.texto, {esquerda, topo, largura, 255});
        d.rotulosClicaveis << QLatin1String(e.rotulo);
    }

    constexpr Linhas pag0{.topo = 300,
                          .passo = 420,
                          .esquerdaRotulo = 180,
                          .larguraRotulo = 2175,
                          .esquerdaCampo = 2400};
    // Puts the frame and the next control into the extras, so that each row of the table below
    // stays one call.
    auto campo = [](const Linhas& l, const char* controle, const char* rotulo, int linha,
                    int largura, int tamanho, Tipo tipo, const char* propriedade,
                    const char* quadro, const char* proximo = "") {
        CampoExtras x;
        x.quadro = QLatin1String(quadro);
        x.proximo = QLatin1String(proximo);
        return l.campo(controle, rotulo, linha, largura, tamanho, tipo, propriedade, x);
    };
    // The proximo names lead across the pages: from the periods through bicos and ilhas to chk_tef
    // on the last page, on to the two TEF numbers, then to the cheque margins and
    // chk_programacao_antiga. Renaming a control means correcting the names that point to it.
    d.campos = {
        campo(pag0, "txt_quantidade_periodo", "&Quantidade de períodos", 0, 375, 1, Tipo::Digitos,
              "Quantidade de Periodos", "frm_dados_0", "txtQuantidadeBico"),
        campo(pag0, "txtQuantidadeBico", "Quantidade de &bicos", 1, 375, 2, Tipo::Digitos,
              "Quantidade de Bicos", "frm_dados_0", "txt_quantidade_ilha"),
        campo(pag0, "txt_quantidade_ilha", "Quantidade de &Ilhas", 2, 375, 1, Tipo::Digitos,
              "Quantidade de Ilhas", "frm_dados_0", "chk_tef"),
        campo(pag0, "msk_custo_duplicata", "Custo por &duplicata", 3, 1215, 10, Tipo::Valor,
              "Custo por Duplicata", "frm_dados_0", "chk_unifica_caixa"),
        marca("chk_unifica_caixa", "&Unifica os Caixas", {180, 1980, 3000, 285}, "frm_dados_0", "",
              "chk_leitora_cheque"),
        campo(pag0, "txt_mensagem_cobranca", "&Mensagem Cobrança", 5, 6015, 100, Tipo::Memo,
              "Mensagem Cobranca", "frm_dados_0", "txt_quantidade_ilha"),
        marca("chkAutomacaoBomba", "Automação de Bombas", {4800, 300, 3600, 285}, "frm_dados_0"),
        marca("chk_ecf_resumido", "Totalizador de ECF resumido", {4800, 720, 3600, 285},
              "frm_dados_0"),
        marca("chk_leitora_cheque", "Leitora de Cheques", {4800, 1140, 3600, 285}, "frm_dados_0",
              "", "txt_mensagem_cobranca"),
    };
    // These three lines address fields by their place in the list above: 1 is txtQuantidadeBico, 3
    // msk_custo_duplicata, 5 txt_mensagem_cobranca. A field inserted before them shifts the
    // numbers.
    d.campos[1].x.formato = QStringLiteral("#0");
    d.campos[3].x.formato = QStringLiteral("###,##0.00");
    d.campos[5].pos.altura = 900;

    // The rows start at 3240 because the cheque frame above them ends at 240 + 2775 = 3015.
    constexpr Linhas pag1{.topo = 3240,
                          .passo = 420,
                          .esquerdaRotulo = 180,
                          .larguraRotulo = 1755,
                          .esquerdaCampo = 1980};
    // The two margins name no column: which column they stand for depends on m_elemento, so
    // SelecionaCampoCheque and GravaMargensCheque move their values.
    d.campos << campo(pag1, "txt_margem_superior", "Margem Superior", 0, 975, 10, Tipo::Valor, "",
                      "frm_dados_1", "txt_margem_esquerda")
             << campo(pag1, "txt_margem_esquerda", "Margem à Esquerda", 1, 975, 10, Tipo::Valor, "",
                      "frm_dados_1", "chk_programacao_antiga");
    // Covers the last two entries, the margins just added, so it must run before anything else is
    // appended.
    for (qsizetype i = d.campos.size() - 2; i < d.campos.size(); ++i) {
        d.campos[i].x.formato = QStringLiteral("###,##0.00");
        d.campos[i].x.seleciona = true;
    }

    d.campos << marca("chk_programacao_antiga", "Programação Antiga", {180, 300, 3000, 285},
                      "frm_fechamento_caixa", "Programacao Antiga");
    constexpr Linhas pag2{.topo = 840,
                          .passo = 420,
                          .esquerdaRotulo = 180,
                          .larguraRotulo = 2055,
                          .esquerdaCampo = 2280};
    // Eight hours in two columns of four. Hour 6 gets row (6 - 1) % 4 = 1 and, being above 4, is
    // shifted right by 4200 together with its label. Each hour leads to the next one and the
    // eighth to chk_reducao_z.
    for (int h = 1; h <= 8; ++h) {
        // The three byte arrays are named variables because campo receives bare pointers into
        // them; they have to live until the call is over.
        const QByteArray controle = hora(h).toLatin1();
        const QByteArray rotulo = QStringLiteral("Hora de Fechamento (&%1)").arg(h).toUtf8();
        const QByteArray coluna = QStringLiteral("Hora Fechamento %1").arg(h).toLatin1();
        CampoDecl c = pag2.campo(controle.constData(), rotulo.constData(), (h - 1) % 4, 735, 5,
                                 Tipo::Hora, coluna.constData(),
                                 {.quadro = QStringLiteral("frm_fechamento_caixa"),
                                  .proximo = h < 8 ? hora(h + 1) : kReducaoZ,
                                  .mascara = {.meiaNoiteVazia = true}});
        if (h > 4) {
            c.posRotulo.esquerda += 4200;
            c.pos.esquerda += 4200;
        }
        d.campos << c;
    }
    d.campos << marca("chk_reducao_z", "Imprimir Redução Z após último fechamento",
                      {180, 2640, 5000, 285}, "frm_fechamento_caixa", "Reducao Z", "cmd_ok");

    // The check boxes of this page are placed by hand in the rows that the numbered fields leave
    // free: 720 + 3 * 420 = 1980 for chkLegislacaoISS, and 3240 and 3660 after row 5.
    constexpr Linhas pag3{.topo = 720,
                          .passo = 420,
                          .esquerdaRotulo = 180,
                          .larguraRotulo = 5295,
                          .esquerdaCampo = 5520};
    CampoDecl vias = campo(pag3, "txt_vias_tef", "Quantidade de Vias TEF", 0, 375, 1, Tipo::Digitos,
                           "Vias TEF", "frm_cartao", "txt_margem_superior");
    CampoDecl sequencial =
        campo(pag3, "txt_solicitacao_tef", "Número Sequencial do Controle de Solicitação TEF", 1,
              1335, 10, Tipo::Digitos, "Sequencial TEF", "frm_cartao", "txt_vias_tef");
    sequencial.x.formato = QStringLiteral("#########0");
    CampoDecl falta = campo(pag3, "txtCodigoFornecedorFaltaCaixa",
                            "Código do Fornecedor \"Falta de Caixa de Funcionário\"", 4, 615, 4,
                            Tipo::Digitos, "", "frm_cartao", "txtCodigoFornecedorVale");
    CampoDecl vale =
        campo(pag3, "txtCodigoFornecedorVale", "Código do Fornecedor \"Vale de Funcionário\"", 5,
              615, 4, Tipo::Digitos, "", "frm_cartao", "chkCriaNotaAbastecimento");
    falta.x.formato = vale.x.formato = QStringLiteral("0000");
    d.campos << marca("chk_tef", "Transferência Eletrônica de Fundos", {180, 300, 5000, 285},
                      "frm_cartao", "", "txt_solicitacao_tef")
             << vias << sequencial
             << campo(pag3, "txtCodigoPgTcsEcf", "Código de pagamento \"Ticket Car Smart\" no ECF",
                      2, 375, 2, Tipo::Texto, "", "frm_cartao")
             << marca("chkLegislacaoISS", "Legislação Municipal permite o uso do ISS no ECF",
                      {180, 1980, 6000, 285}, "frm_cartao")
             << falta << vale
             << marca("chkCriaNotaAbastecimento",
                      "Cria Notas de Abastecimento pelo ECF Automaticamente",
                      {180, 3240, 6000, 285}, "frm_cartao", "", "chkMovBombaCaixa")
             << marca("chkMovBombaCaixa", "Integra Movimento de Bomba no Caixa",
                      {180, 3660, 6000, 285}, "frm_cartao", "Movimento Bomba no Caixa", "cmd_ok");
    return d;
}

class CadastroConfiguracao : public Formulario
{
  public:
    CadastroConfiguracao() : Formulario(declaracaoConfiguracao())
    {
        // The cheque drawing lies on the cheque page, above the two positions.
        auto* cheque = findChild<QWidget*>(QStringLiteral("frm_cheque"));
        // Both frames must exist by now, which the base constructor sees to from the declaration.
        cheque->setParent(findChild<QWidget*>(QStringLiteral("frm_dados_1")));
        cheque->setAutoFillBackground(true);
        // The selector names this one frame, so the paper colour does not spread to the labels
        // inside it.
        cheque->setStyleSheet(QStringLiteral("QGroupBox#frm_cheque { background: #fffdf0; }"));
        // Qt hides a widget when its parent changes; without this call the drawing would stay
        // invisible.
        cheque->show();
        // Just below the tab pages, which end at 120 + 5160 = 5280.
        const int topo = 5400;
        auto botao = [&](const char* nome, const char* figura, const char* legenda,
                         const char* dica, int esquerda, void (CadastroConfiguracao::*acao)()) {
            auto* b = new ui::PictureButton(QLatin1String(figura), QString::fromUtf8(legenda),
                                            QString::fromUtf8(dica), this);
            b->setObjectName(QLatin1String(nome));
            ui::place(b, esquerda, topo, 795, 855);
            // acao is captured by value because the click comes long after the parameters of botao
            // are gone.
            connect(b, &QAbstractButton::clicked, this,
                    [this, acao] { executa([this, acao] { (this->*acao)(); }); });
        };
        botao("cmd_ok", "ok", "&Ok", "Confirma a configuração.", 6300, &CadastroConfiguracao::ok);
        botao("cmd_cancelar", "cancel", "&Cancelar", "Cancela as alterações.", 7200,
              &CadastroConfiguracao::cancela);
        botao("cmd_sair", "exit", "&Sair", "Sai e fecha esta janela.", 8220,
              &CadastroConfiguracao::sai);
    }

    // The element of the cheque whose positions are shown (1 to 8).
    int elementoCheque() const { return m_elemento; }

  protected:
    void Ativacao() override
    {
        CarregaConfiguracao();
        // The first page shows: the focus starts on its first field, not on a
        // position field of a page out of sight.
        foca(kPeriodos);
    }

    // Drops the entity with any cheque positions not yet stored; entidade() makes a new one at the
    // next use.
    void EncerraCadastro() override { m_entidade.reset(); }

    // The keys run the same methods as the three buttons. The result tells whether the key was
    // used here.
    bool teclaDaTela(QKeyEvent* e) override
    {
        switch (e->key()) {
        case Qt::Key_F11:
            ok();
            return true;
        case Qt::Key_F12:
            cancela();
            return true;
        case Qt::Key_F6:
        case Qt::Key_Escape:
            sai();
            return true;
        default:
            return false;
        }
    }

    bool eventFilter(QObject* obj, QEvent* e) override
    {
        // Some controls leave Enter to themselves.
        if (e->type() == QEvent::KeyPress && codigoTecla(static_cast<QKeyEvent*>(e)) == 13)
            for (const QString& nome : kSemEnter)
                if (obj == controle(nome)) return false;
        return Formulario::eventFilter(obj, e);
    }

    // chk_programacao_antiga has no proximo in its declaration because its target depends on its
    // state: unticked it leads to the first hour, ticked to cmd_ok, since HabilitaFechamentos then
    // disables the hours and chk_reducao_z.
    QString destinoDoEnter(const Campo& c) const override
    {
        // While the closing hours are off (the box ticked), the next control
        // that takes input is Ok.
        if (c.nome() == kAntiga) return c.vazio() ? hora(1) : QStringLiteral("cmd_ok");
        return {};
    }

    bool saiuDoCampo(Campo& c) override
    {
        const QString& n = c.nome();
        // The margins go into the entity at once, because choosing another element overwrites both
        // fields with that element's values.
        if (n == kSuperior || n == kEsquerda) GravaMargensCheque();
        if (n == kAntiga) HabilitaFechamentos();
        return true;
    }

    void rotuloClicado(const QString& nome) override
    {
        // The table index plus 1 becomes the element number. The focus moves to the top margin,
        // ready for typing.
        for (int i = 0; i < 8; ++i)
            if (nome == QLatin1String(kCheque[i].rotulo)) {
                m_elemento = i + 1;
                SelecionaCampoCheque(true);
            }
    }

  private:
    // Made at first use and then kept, so that loading, the margin fields and Ok work on the same
    // record in memory.
    Entity& entidade()
    {
        if (!m_entidade) m_entidade = makeEntity(acessoDados(), u"Configuracao");
        return *m_entidade;
    }

    // The kind decides how a value is shown and read back. A column the table does not know counts
    // as text.
    ColumnKind tipo(const QString& coluna)
    {
        const ColumnDecl* c = entidade().table().column(coluna);
        return c ? c->kind : ColumnKind::Text;
    }

    bool marcada(const QString& nome) const { return !campo(nome)->vazio(); }
    // A ticked box holds the text "1" and an unticked one is empty, which is what marcada tests.
    void marca(const QString& nome, bool sim)
    {
        campo(nome)->defineTexto(sim ? QStringLiteral("1") : QString());
    }

    void CarregaConfiguracao()
    {
        Entity& e = entidade();
        for (const QString& n : {kPeriodos, kBicos, kCusto})
            campo(n)->limpa();
        const int empresa = globals().DadosChamada.Empresa;
        if (!e.Localiza({empresa})) {
            // Starts from an empty record so that nothing read earlier gets into the new row. The
            // key and the defaults are set before Inclui.
            e.clear();
            e.setValue(u"Empresa", empresa);
            e.setValue(u"Quantidade de Periodos", 3);
            e.setValue(u"Quantidade de Bicos", 6);
            e.setValue(u"Custo por Duplicata", QVariant::fromValue(Money()));
            e.setValue(u"Quantidade de Ilhas", 1);
            for (const ElementoCheque& c : kCheque) {
                e.setValue(colunaCheque(c, true),
                           QVariant::fromValue(
                               Money::fromDecimalString(QString::fromLatin1(c.topo)).value()));
                e.setValue(colunaCheque(c, false),
                           QVariant::fromValue(
                               Money::fromDecimalString(QString::fromLatin1(c.esquerda)).value()));
            }
            // Position by position: five boxes off, code 04, chkLegislacaoISS off,
            // chkCriaNotaAbastecimento on, the supplier codes 0010 and 0010, then three blanks.
            // That makes 20 characters, the length PreencheConfiguracao builds.
            e.setValue(u"Opcoes", QStringLiteral("NNNNN04NS00100010   "));
            e.setValue(u"Movimento Bomba no Caixa", true);
            e.Inclui();
            // Reads the new row back, so that the fields show what was stored and not what was
            // assigned.
            if (!e.Localiza({empresa})) return;
        }
        // The fields that show one column each.
        for (const CampoDecl& d : declaracao().campos) {
            // The margins and the controls fed from Opcoes have no column of their own; they are
            // filled further down.
            if (d.propriedade.isEmpty()) continue;
            const ColumnKind k = tipo(d.propriedade);
            // Time columns are read through their own accessor, the others as plain values; the
            // kind goes along so that the field can format what it gets.
            campo(d.controle)
                ->mostra(k == ColumnKind::Time ? QVariant(e.time(d.propriedade))
                                               : e.value(d.propriedade),
                         k);
        }
        campo(kCusto)->defineTexto(formata(e.money(u"Custo por Duplicata")));
        const QString opcoes = e.text(u"Opcoes");
        for (const Opcao& o : kOpcoes)
            marca(QLatin1String(o.controle), opcoes.mid(o.posicao - 1, 1) == QLatin1String("S"));
        // The index is one less than the position. In the default text mid(5, 2) is "04", and
        // mid(9, 4) and mid(13, 4) are both "0010".
        campo(kTcs)->defineTexto(opcoes.mid(5, 2));
        campo(kFaltaCaixa)->defineTexto(opcoes.mid(9, 4));
        campo(kVale)->defineTexto(opcoes.mid(13, 4));
        m_elemento = 1;
        // No focus here: the margins are on the second page, and loading ends on the first.
        SelecionaCampoCheque(false);
        HabilitaFechamentos();
        paginas()->setCurrentIndex(0);
        // What the screen showed, so that Ok stores only what the user changed:
        // the rest of the record may be changing in other programs meanwhile.
        m_mostrado.clear();
        // Must come after the last defineTexto above. A text changed by the program after this
        // point would look like an edit by the user and be stored by Ok.
        for (const CampoDecl& d : declaracao().campos)
            m_mostrado[d.controle] = campo(d.controle)->texto();
        // Kept as read, to be compared with the text that PreencheConfiguracao rebuilds from the
        // controls.
        m_opcoesLidas = opcoes;
    }

    static QString formata(const Money& m) { return Format(m, "###,##0.00"); }

    // Needs m_elemento between 1 and 8, as it indexes kCheque with one less. The chosen label
    // turns red and the others blue.
    void SelecionaCampoCheque(bool focar)
    {
        for (int i = 0; i < 8; ++i)
            if (auto* l = findChild<QLabel*>(QLatin1String(kCheque[i].rotulo)))
                l->setStyleSheet(i + 1 == m_elemento ? QStringLiteral("color: red")
                                                     : QStringLiteral("color: blue"));
        const ElementoCheque& c = kCheque[m_elemento - 1];
        // Taken from the entity and not from the database, so positions edited earlier but not yet
        // stored show up again when their element is chosen.
        campo(kSuperior)->defineTexto(formata(entidade().money(colunaCheque(c, true))));
        campo(kEsquerda)->defineTexto(formata(entidade().money(colunaCheque(c, false))));
        if (focar) foca(kSuperior);
    }

    void GravaMargensCheque()
    {
        Entity& e = entidade();
        const ElementoCheque& c = kCheque[m_elemento - 1];
        for (bool topo : {true, false}) {
            const Money valor = campo(topo ? kSuperior : kEsquerda)->numero();
            // An equal value is not assigned, so merely passing through the fields does not mark
            // the column for writing.
            if (valor != e.money(colunaCheque(c, topo)))
                e.setValue(colunaCheque(c, topo), QVariant::fromValue(valor));
        }
    }

    // Called after loading and when the box is left, since these are the moments when its state
    // can differ from what the hours show.
    void HabilitaFechamentos()
    {
        const bool ligadas = !marcada(kAntiga);
        QStringList nomes{kReducaoZ};
        for (int h = 1; h <= 8; ++h)
            nomes << hora(h);
        for (const QString& n : nomes) {
            QWidget* w = campo(n)->widget();
            w->setEnabled(ligadas);
            // Labels are found through their buddy, so that the caption is greyed together with
            // its field.
            for (QLabel* l : findChildren<QLabel*>())
                if (l->buddy() == w) l->setEnabled(ligadas);
        }
    }

    bool ValidaCampos()
    {
        // Checked in this order, stopping at the first that is zero or less. A record just created
        // has a cost of zero, so Ok asks for the cost before it stores anything.
        const std::pair<QString, const char*> testes[] = {
            {kPeriodos, "Informe a quantidade de período."},
            {kBicos, "Informe a quantidade de bicos."},
            {kCusto, "Informe o custo bancário por duplicata."}};
        for (const auto& [nome, mensagem] : testes)
            if (campo(nome)->numero() <= Money()) {
                msgInformation(QString::fromUtf8(mensagem), kAtencao);
                foca(nome);
                return false;
            }
        return true;
    }

    // Only what changed since the record was shown is assigned: the entity
    // then writes those columns alone, and refuses when another station
    // changed one of them meanwhile.
    void PreencheConfiguracao()
    {
        Entity& e = entidade();
        for (const CampoDecl& d : declaracao().campos) {
            if (d.propriedade.isEmpty()) continue;
            Campo* c = campo(d.controle);
            // Texts are compared, not values, and both sides come from texto(), so an untouched
            // field compares equal whatever its format.
            if (c->texto() == m_mostrado.value(d.controle)) continue;
            // A value the entity refuses ends the whole Ok: ok() catches this and puts the focus
            // on the control named here. Columns assigned before it stay assigned until the record
            // is read again.
            if (!e.setValue(d.propriedade, c->valor(tipo(d.propriedade))))
                throw ErroConfirmacao{e.lastError(), d.controle};
        }
        e.setValue(u"Reservado", 0);
        // Starts as 20 blanks. Boxes and codes fill positions 1 to 17, so 18 to 20 are written
        // blank.
        QString opcoes(20, u' ');
        for (const Opcao& o : kOpcoes)
            opcoes[o.posicao - 1] = marcada(QLatin1String(o.controle)) ? u'S' : u'N';
        // Gives exactly casas characters: 4 with two places becomes "04", 10 with four becomes
        // "0010", and a longer number loses its last digits. Any other length would shift the
        // positions behind it.
        auto numero = [&](const QString& nome, int casas) {
            return QStringLiteral("%1")
                .arg(ValorNumerico(campo(nome)->texto()), casas, 10, QLatin1Char('0'))
                .left(casas);
        };
        opcoes.replace(5, 2, numero(kTcs, 2));
        opcoes.replace(9, 4, numero(kFaltaCaixa, 4));
        opcoes.replace(13, 4, numero(kVale, 4));
        // The options share one column, so a single changed box writes the whole text.
        if (opcoes != m_opcoesLidas) e.setValue(u"Opcoes", opcoes);
    }

    void ok()
    {
        if (!ValidaCampos()) return;
        // A field left by the shortcut key is stored as it is shown once left.
        GravaMargensCheque();
        QString foco;
        try {
            PreencheConfiguracao();
            if (entidade().Altera({int(globals().DadosChamada.Empresa)})) {
                // Loading again renews m_mostrado and m_opcoesLidas; otherwise the next Ok would
                // compare with texts from before this one. It also returns to the first page and
                // the first cheque element.
                CarregaConfiguracao();
            } else {
                msgInformation(QStringLiteral("Não foi possível alterar este registro!"),
                               kErroVerificacao, entidade().lastError());
                // Only the entity is read again. The fields keep what the user typed and
                // m_mostrado stays as it was, so the differences are found again at the next Ok.
                releRegistro();
            }
            foca(QStringLiteral("cmd_sair"));
            return;
        } catch (const ErroConfirmacao& erro) {
            foco = erro.controle;
        } catch (const DbError&) {
        }
        msgPlain(QStringLiteral("Erro na gravacao"), kTituloPrograma);
        releRegistro();
        // foco is filled only when a field was refused; after a database error it is empty and
        // cmd_sair gets the focus.
        foca(foco.isEmpty() ? QStringLiteral("cmd_sair") : foco);
    }

    // What was assigned is read again for the next Ok. The refusal has been
    // shown: when the read fails as well (the connection lost) it says no
    // more, and the next Ok assigns again what the fields changed.
    void releRegistro()
    {
        try {
            entidade().Localiza({int(globals().DadosChamada.Empresa)});
        } catch (const DbError&) {
        }
    }

    // Reading the record again also discards cheque positions that were waiting in the entity.
    void cancela()
    {
        CarregaConfiguracao();
        foca(QStringLiteral("cmd_sair"));
    }

    void sai() { close(); }

    // Holds the edited cheque positions between leaving a margin field and Ok.
    std::unique_ptr<Entity> m_entidade;
    int m_elemento = 1;
    // Text of each declared control at the last load, by control name.
    QMap<QString, QString> m_mostrado;
    QString m_opcoesLidas;
};

} // namespace

QWidget* criaCadastroConfiguracao(const QString&)
{
    return new CadastroConfiguracao;
}

} // namespace qpx::screens
