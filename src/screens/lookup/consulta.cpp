/*
 * Shows the rows of a table that meet one condition and hands the chosen one back as text in
 * globals().RetornoPesquisa. abrePesquisa puts the caller's text there, opens the screen and waits
 * until it is destroyed; Carrega reads that text, clears it and fills the lists, and Ativacao then
 * restores the last search and runs it, so Carrega has to come first. pesquisa builds a paged
 * query from the declaration and the condition, gives it to the grid's model and keeps a copy for
 * the spreadsheet. escolhe writes the chosen row's text before closing; leaving any other way
 * keeps it empty, which the caller reads as no choice.
 */
#include "screens/lookup/consulta.h"

#include "data/acesso.h"
#include "data/database.h"
#include "data/dialect.h"
#include "screens/framework/helpers.h"
#include "screens/lookup/keysetsource.h"
#include "screens/lookup/pesquisasalva.h"
#include "services/format.h"
#include "services/globals.h"
#include "services/messages.h"
#include "services/sqlliteral.h"
#include "ui/grid.h"
#include "ui/lists.h"
#include "ui/picturebutton.h"
#include "ui/spreadsheetexport.h"
#include "ui/textfield.h"
#include "ui/units.h"

#include <QApplication>
#include <QEventLoop>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QSqlField>
#include <QSqlRecord>
#include <QTimer>

namespace qpx::lookup {

namespace {

using screens::kAtencao;
using screens::kErroConsulta;
// Shown both for a value the column's kind cannot take and for the engine's own
// kErroCondicaoInvalida, so the user sees one message for either.
const QString kCondicaoInvalida = QStringLiteral("Condição inválida.");

// The condition field, as long as Configuracao_Pesquisa keeps it; the
// payroll-table lookup selects only the month of its "yyyymm" text when the
// field is entered.
class CampoCondicao : public ui::TextField
{
  public:
    CampoCondicao(SelecaoCondicao selecao, QWidget* parent)
        : ui::TextField(255, parent), m_selecao(selecao)
    {
        // For the month case the whole-text selection is turned off, or it would compete with the
        // one focusInEvent makes.
        setSelectAllOnEntry(selecao == SelecaoCondicao::Tudo);
    }

  protected:
    void focusInEvent(QFocusEvent* event) override
    {
        ui::TextField::focusInEvent(event);
        if (m_selecao != SelecaoCondicao::Mes) return;
        // Coming back from another window or a menu leaves the selection as it was. Any other
        // entry selects two characters from position 4: in "199912", the "12".
        switch (event->reason()) {
        case Qt::ActiveWindowFocusReason:
        case Qt::PopupFocusReason:
            return;
        case Qt::MouseFocusReason:
            // The press that gave the focus places the cursor after this event.
            QTimer::singleShot(0, this, [this] { setSelection(4, 2); });
            return;
        default:
            setSelection(4, 2);
        }
    }

  private:
    SelecaoCondicao m_selecao;
};

// The kind of a column the schema does not declare, from what the engine says.
ColumnKind kindDoCampo(const QSqlField& campo)
{
    switch (campo.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return ColumnKind::Integer32;
    // Floating types are read as Money, so a typed "12,5" is accepted for them.
    case QMetaType::Double:
    case QMetaType::Float:
        return ColumnKind::Money;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return ColumnKind::Date;
    case QMetaType::QTime:
        return ColumnKind::Time;
    case QMetaType::Bool:
        return ColumnKind::Flag;
    // Whatever the driver reports beyond these is treated as text, which accepts any typed
    // condition.
    default:
        return ColumnKind::Text;
    }
}

// The kind of a select-list item ("Produto.[Preco de Venda]", "Grupo.Nome As
// NomeGrupo", "[Mes Ano]"): its column's, in its table or the searched one.
ColumnKind kindDoItem(const QString& item, const QString& tabelaPrincipal)
{
    QString expressao = item.trimmed();
    // "Grupo.Nome As NomeGrupo" is cut to "Grupo.Nome", which the next step splits into table
    // Grupo and column Nome. The blanks around "as" keep a name that merely contains those letters
    // whole.
    const qsizetype as = expressao.indexOf(QLatin1String(" as "), 0, Qt::CaseInsensitive);
    if (as >= 0) expressao = expressao.left(as).trimmed();
    QString tabela = tabelaPrincipal;
    const qsizetype ponto = expressao.indexOf(u'.');
    // A point counts as the table separator only when no bracket opens before it, so a point
    // inside a bracketed column name does not split it.
    if (ponto > 0 && !expressao.left(ponto).contains(u'[')) {
        tabela = expressao.left(ponto);
        expressao = expressao.mid(ponto + 1);
    }
    const TableDecl* t = findTable(tabela);
    const ColumnDecl* c = t ? t->column(nomeDaColuna(expressao)) : nullptr;
    // An expression, or a column the schema does not declare, ends as Other instead of failing.
    return c ? c->kind : ColumnKind::Other;
}

ui::CellFormat formatoDe(FormatoCelula f)
{
    switch (f) {
    case FormatoCelula::SimNao:
        return [](const QVariant& v) {
            // A null stays blank instead of turning into "Não"; the two number formats below do
            // the same rather than show a zero.
            if (v.isNull()) return QString();
            return v.toBool() ? QStringLiteral("Sim") : QStringLiteral("Não");
        };
    case FormatoCelula::Percentual:
        return [](const QVariant& v) {
            if (v.isNull()) return QString();
            // The sign is added after formatting and the value is not scaled: a stored 5 shows as
            // five percent, not five hundred.
            return Format(v.value<Money>(), QStringLiteral("##0.00")) + u'%';
        };
    case FormatoCelula::Valor:
        return [](const QVariant& v) {
            if (v.isNull()) return QString();
            return Format(v.value<Money>(), QStringLiteral("###,###,##0.00"));
        };
    case FormatoCelula::Texto:
        break;
    }
    return {};
}

} // namespace

Consulta::Consulta(const ConsultaDecl& declaracao, QWidget* parent)
    : QWidget(parent, parent ? Qt::Dialog : Qt::Widget), m_decl(declaracao)
{
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    montaTela();
    // The screen sees every key before its controls do.
    qApp->installEventFilter(this);
}

Consulta::~Consulta()
{
    // The filter is asked about events of the whole application, so it goes before the members it
    // uses do.
    qApp->removeEventFilter(this);
}

void Consulta::montaTela()
{
    ui::setupScreen(this, m_decl.nome, m_decl.titulo, 8655, 5355);

    m_frame = new QGroupBox(QStringLiteral("S&elecionar por..."), this);
    m_frame->setObjectName(QStringLiteral("Frame1"));
    ui::place(m_frame, 60, 60, 6855, 1155);

    auto rotulo = [this](const char* nome, const QString& texto, int esquerda, int topo,
                         int largura) {
        auto* l = new QLabel(texto, m_frame);
        l->setObjectName(QLatin1String(nome));
        ui::place(l, esquerda, topo, largura, 255);
        return l;
    };
    QLabel* lblCampo = rotulo("Label1", QStringLiteral("&Campo"), 120, 360, 795);
    m_campo = new ui::DropDownList(m_frame);
    m_campo->setObjectName(QStringLiteral("cbo_campo"));
    ui::place(m_campo, 960, 300, 5775, 315);
    // The buddy is what lets the label's Alt+C move the focus to the list; the other two labels
    // work the same way.
    lblCampo->setBuddy(m_campo);

    QLabel* lblOperador = rotulo("Label2", QStringLiteral("O&perador"), 120, 780, 795);
    m_operador = new ui::DropDownList(m_frame);
    m_operador->setObjectName(QStringLiteral("cbo_operador"));
    ui::place(m_operador, 960, 720, 1095, 315);
    lblOperador->setBuddy(m_operador);

    QLabel* lblCondicao = rotulo("Label3", QStringLiteral("Co&ndição"), 2340, 780, 735);
    m_condicao = new CampoCondicao(m_decl.selecaoCondicao, m_frame);
    m_condicao->setObjectName(QStringLiteral("txt_condicao"));
    ui::place(m_condicao, 3120, 720, 3615, 315);
    lblCondicao->setBuddy(m_condicao);

    m_ok = new ui::PictureButton(QStringLiteral("ok"), QStringLiteral("&Ok"),
                                 QStringLiteral("Inicia a pesquisa selecionada."), this);
    m_ok->setObjectName(QStringLiteral("cmd_ok"));
    ui::place(m_ok, 7020, 120, 735, 855);
    m_sair = new ui::PictureButton(QStringLiteral("exit"), QStringLiteral("&Sair"),
                                   QStringLiteral("Sai e fecha esta janela."), this);
    m_sair->setObjectName(QStringLiteral("cmd_sair"));
    ui::place(m_sair, 7860, 120, 735, 855);
    ui::setCancelButton(this, m_sair);

    m_modelo = new ui::GridModel(this);
    m_modelo->setTrailingEmptyRow(false);
    QList<ui::GridColumn> colunas;
    for (const ColunaGradeDecl& c : m_decl.colunas)
        colunas << ui::GridColumn(c.titulo, c.largura, ui::GridAlign::General,
                                  formatoDe(c.formato));
    m_modelo->setColumns(colunas);
    m_modelo->clear();
    // A later page that cannot be read is reported; the rows shown stay.
    connect(m_modelo, &ui::GridModel::fetchFailed, this, [this](const ui::GridError& e) {
        erroDeConsulta(e.number == kErroCondicaoInvalida ? kCondicaoInvalida : e.text);
    });
    m_grade = new ui::GridView(this);
    m_grade->setObjectName(QStringLiteral("MSFlexGrid"));
    m_grade->setHeaderHeight(m_decl.alturaCabecalho);
    m_grade->setModel(m_modelo);
    ui::place(m_grade, 60, 1260, 8535, 4035);
    // Hidden columns are a width of one twip: nothing a user can widen by chance.
    m_grade->horizontalHeader()->setMinimumSectionSize(0);
    // Declared widths are set again at each reset of the model, so every new result starts with
    // them and a width the user dragged lasts only until then.
    connect(m_modelo, &QAbstractItemModel::modelReset, this, &Consulta::aplicaLarguras);
    aplicaLarguras();
    m_grade->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grade, &QWidget::customContextMenuRequested, this, &Consulta::menuDaGrade);

    connect(m_ok, &QAbstractButton::clicked, this, &Consulta::ok);
    connect(m_sair, &QAbstractButton::clicked, this, &Consulta::sai);
    // Just one of the two signals is connected. The clicked cell is not passed on: escolhe takes
    // the grid's current row, which is also what Enter and Space use.
    if (m_decl.escolhaComUmClique)
        connect(m_grade, &ui::GridView::cellClicked, this, [this] { escolhe(); });
    else
        connect(m_grade, &ui::GridView::cellDoubleClicked, this, [this] { escolhe(); });
}

void Consulta::aplicaLarguras()
{
    QHeaderView* cabecalho = m_grade->horizontalHeader();
    // c is a logical section, so each width stays with its column even if the columns are shown in
    // another order.
    for (int c = 0; c < m_modelo->columns().size(); ++c)
        cabecalho->resizeSection(c, ui::twipsToPixels(m_modelo->columns().at(c).width));
}

// ---------------------------------------------------------------- life cycle

void Consulta::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    m_controleAtivacao.aoMostrar();
}

bool Consulta::event(QEvent* e)
{
    // The activation control only watches: whatever it does with the event, QWidget still handles
    // it afterwards and gives the result.
    m_controleAtivacao.aoEvento(e);
    return QWidget::event(e);
}

void Consulta::closeEvent(QCloseEvent* e)
{
    // Drops the rows before the window goes. Anything wanted from them must be copied earlier, as
    // escolhe does.
    m_modelo->clear();
    QWidget::closeEvent(e);
}

void Consulta::Carrega()
{
    setCursor(Qt::ArrowCursor);
    screens::CentralizaTela(this);
    CarregaCampos();
    CarregaOperadores();
    GlobalState& g = globals();
    if (m_decl.somenteAtivosPeloRetorno)
        m_somenteAtivos = PegaCampo(1, g.RetornoPesquisa) == QLatin1String("True");
    // The same text carries the caller's option in and the choice out. It is cleared only after
    // the option was read, and it must be cleared, or closing without a choice would hand
    // "True|@|" back as if a row had been chosen.
    g.RetornoPesquisa.clear();
}

void Consulta::Ativacao()
{
    // The grid is emptied before the saved search runs, since the other order would wipe its
    // result. The focus comes last, so the screen opens on the condition whatever the search did
    // with it.
    FormataGrade();
    RestauraPesquisa();
    m_condicao->setFocus();
}

// ---------------------------------------------------------------- the steps

void Consulta::CarregaCampos()
{
    // The shown list and m_campos are filled side by side, one entry each per column, because
    // pesquisa uses the list's index to find the column. If the query fails both stay empty, and
    // ValidaCampos then stops every search at the missing field.
    m_campo->clear();
    m_campos.clear();
    Database& db = acessoDados();
    const Dialect& d = db.dialect();
    // Rows whose column is 0: normally none, and the columns come all the same.
    const QString sql = QStringLiteral("SELECT * FROM ") + d.id(m_decl.tabela) +
                        QStringLiteral(" WHERE ") + d.id(m_decl.colunaZero) +
                        QStringLiteral(" = 0");
    const std::optional<QSqlQuery> q = db.run(sql);
    if (!q) {
        erroDeConsulta(db.lastErrorNumber() == kErroCondicaoInvalida ? kCondicaoInvalida
                                                                     : db.lastError());
        return;
    }
    const QSqlRecord record = q->record();
    const TableDecl* tabela = findTable(m_decl.tabela);
    for (int i = 0; i < record.count(); ++i) {
        const QString coluna = record.fieldName(i);
        // The schema's kind comes first because the driver's type says less: kindDoCampo never
        // tells Char from Text, for instance.
        const ColumnDecl* declarada = tabela ? tabela->column(coluna) : nullptr;
        m_campos << CampoTabela{coluna, declarada ? declarada->kind : kindDoCampo(record.field(i))};
        m_campo->addItem(textoDoCampo(coluna));
    }
}

void Consulta::CarregaOperadores()
{
    // Cleared first, so that a second load does not double the operators.
    m_operador->clear();
    for (const Operador& o : operadores())
        m_operador->addItem(o.nome);
}

void Consulta::FormataGrade()
{
    m_grade->setWordWrap(true);
    m_grade->setHeaderHeight(m_decl.alturaCabecalho);
    // Only the header row: every earlier result goes.
    m_modelo->clear();
    // With no result on the grid there is nothing to export; both the menu and exportaPlanilha go
    // by this value.
    m_pesquisa.reset();
    aplicaLarguras();
}

void Consulta::RestauraPesquisa()
{
    QString campo = m_decl.campoPadrao;
    QString operador = m_decl.operadorPadrao;
    QString condicao = m_decl.condicaoPadrao;
    if (m_decl.condicaoPadraoMes) {
        // December 1999 gives "199912". Without a valid working date the zero date is formatted
        // instead, so the condition is not left blank and the search can still run.
        const QDate dataDef = globals().DadosChamada.DataDef;
        condicao =
            Format(dataDef.isValid() ? dataDef : Dialect::zeroDate(), QStringLiteral("yyyymm"));
    }
    // A saved search replaces all three defaults together, the working month included; field,
    // operator and condition are never mixed from two sources.
    if (const std::optional<PesquisaSalva> salva = CarregaPesquisa(acessoDados(), m_decl.nome)) {
        campo = salva->campo;
        operador = salva->operador;
        condicao = salva->condicao;
    }
    m_condicao->setText(condicao);
    // Only an item of the lists can be chosen: a saved text that is none of
    // them leaves the list without a choice, and the search then stops at the
    // message that asks for it.
    m_campo->setCurrentIndex(m_campo->findText(campo));
    m_operador->setCurrentIndex(m_operador->findText(operador));
    // The result is not needed: a refused check or a failed query has already shown its message.
    MontaPesquisa();
}

bool Consulta::ValidaCampos()
{
    if (m_campo->currentIndex() < 0) {
        msgInformation(QStringLiteral("Informe o campo a ser testado."), kAtencao);
        m_campo->setFocus();
        return false;
    }
    if (m_operador->currentIndex() < 0) {
        msgInformation(QStringLiteral("Informe o operando a ser testado."), kAtencao);
        m_operador->setFocus();
        return false;
    }
    // Only an empty text stops here. Blanks pass: a text column searches for them as typed, while
    // a number or a date refuses them later in montaCondicao.
    if (m_condicao->text().isEmpty()) {
        msgInformation(QStringLiteral("Informe a condição testada."), kAtencao);
        m_condicao->setFocus();
        return false;
    }
    return true;
}

bool Consulta::MontaPesquisa()
{
    // Nothing is queried unless the check passes. ok runs the same two steps apart, because it
    // moves the focus between the outcomes.
    return ValidaCampos() && pesquisa();
}

bool Consulta::pesquisa()
{
    Database& db = acessoDados();
    const Dialect& d = db.dialect();

    // The field is one of the table's own columns, whatever the list was given.
    const int i = m_campo->currentIndex();
    if (i < 0 || i >= m_campos.size() ||
        textoDoCampo(m_campos.at(i).coluna) != m_campo->currentText()) {
        erroDeConsulta(kCondicaoInvalida);
        return false;
    }
    const CampoTabela& campo = m_campos.at(i);
    const std::optional<CondicaoMontada> condicao =
        montaCondicao(d, m_decl.tabela + u'.' + d.id(campo.coluna), campo.kind,
                      m_operador->currentText(), m_condicao->text());
    if (!condicao) {
        erroDeConsulta(kCondicaoInvalida);
        return false;
    }

    KeysetQuery q;
    q.select = sqlDoDialeto(d, m_decl.selecao.join(QStringLiteral(", ")));
    q.from = m_decl.de;
    QStringList condicoes;
    if (!m_decl.onde.isEmpty()) {
        // The company is a number of the hand-off file, never text: written
        // bare, it lets the engine see that it matches every row of a
        // one-company database and read the name index in order.
        QString onde = sqlDoDialeto(d, m_decl.onde);
        // "Empresa = ?" with company 3 becomes "Empresa = 3". This has to happen on the fixed
        // condition alone, before the pieces are joined: on the joined text it would also
        // overwrite the "?" of the user's value.
        onde.replace(u'?', QString::number(globals().DadosChamada.Empresa));
        condicoes << onde;
    }
    condicoes << condicao->sql;
    // The values must stand in the order of their "?" in the WHERE text: the typed value first,
    // then the false for Inativo. The company, already written in, takes no place.
    q.params << condicao->valor;
    if (m_somenteAtivos) {
        condicoes << m_decl.tabela + QStringLiteral(".Inativo = ?");
        q.params << false;
    }
    q.where = condicoes.join(QStringLiteral(" AND "));
    // One kind per item, in the order of the select list, so that kinds and result columns match
    // by position.
    for (const QString& item : m_decl.selecao)
        q.kinds << kindDoItem(item, m_decl.tabela);
    // The rows come a page at a time, each page a statement of its own that
    // starts after the last row read: rows of equal names need the key after
    // them to keep one order across pages.
    QStringList ordem;
    // The order is cut at each comma and blank, and every term is then looked up as a column, so a
    // declaration can hold plain columns here but no function with several arguments.
    for (const QString& termo : m_decl.ordem.split(QStringLiteral(", "), Qt::SkipEmptyParts)) {
        const ColumnKind kind = kindDoItem(termo, m_decl.tabela);
        q.order << KeysetQuery::Term{sqlDoDialeto(d, termo), false,
                                     kind == ColumnKind::Text || kind == ColumnKind::Char};
        ordem << sqlDoDialeto(d, termo);
    }
    // With the order on the name and Codigo as the key, a page that ends at SILVA 10 lets the next
    // go on at SILVA 12; by the name alone the two could not be told apart. A table the schema
    // does not declare gets no key terms.
    if (const TableDecl* t = findTable(m_decl.tabela))
        for (const QString& chave : t->key) {
            const QString expr = m_decl.tabela + u'.' + d.id(chave);
            q.order << KeysetQuery::Term{expr, false, false};
            ordem << expr;
        }
    // This full text is only kept in m_sql. The source works from the separate parts in q.
    QString sql = QStringLiteral("SELECT ") + q.select + QStringLiteral(" FROM ") + q.from +
                  QStringLiteral(" WHERE ") + q.where;
    if (!ordem.isEmpty()) sql += QStringLiteral(" ORDER BY ") + ordem.join(QStringLiteral(", "));
    // Both copies are taken before q is moved into the source below, which leaves it without
    // usable contents.
    const QVariantList valores = q.params;
    KeysetQuery pesquisa = q;

    if (!m_modelo->setSource(std::make_unique<KeysetSource>(db, std::move(q)))) {
        const ui::GridError e = m_modelo->lastError();
        erroDeConsulta(e.number == kErroCondicaoInvalida ? kCondicaoInvalida : e.text);
        return false;
    }
    // These three change together, and only once the model has taken the source, so they always
    // describe a search that was accepted.
    m_sql = sql;
    m_valores = valores;
    m_pesquisa = std::move(pesquisa);
    PreencheGrade();
    return true;
}

void Consulta::PreencheGrade()
{
    // The rows are read as the grid shows them; here only the current cell.
    if (m_modelo->rowCount() == 0) return;
    // Makes the first row current, so Enter on the grid can choose it without an arrow key first.
    // The test above leaves an empty result without a current cell.
    m_grade->setCurrentCell(0, 0);
}

void Consulta::DevolveSelecao()
{
    QString& retorno = globals().RetornoPesquisa;
    // Emptied first: no current row, or a column that fails its test below, then reads as no
    // choice.
    retorno.clear();
    const int linha = m_grade->currentRow();
    if (linha < 0 || linha >= m_modelo->totalRows()) return;
    const QString separador = QStringLiteral("|@|");
    auto texto = [&](int coluna) { return m_modelo->text(linha, coluna); };
    // ValorNumerico reads the cell's text, so an empty or zero code in column 0 hands nothing back
    // in the three forms that use this test.
    const bool numeroAcimaDeZero = screens::ValorNumerico(texto(0)) > 0;
    switch (m_decl.devolucao) {
    case Devolucao::Coluna0:
        if (numeroAcimaDeZero) retorno = texto(0) + separador;
        break;
    case Devolucao::TextoColuna0:
        if (!texto(0).isEmpty()) retorno = texto(0) + separador;
        break;
    case Devolucao::TextoColuna3:
        if (!texto(3).isEmpty()) retorno = texto(3) + separador;
        break;
    case Devolucao::Colunas0e2:
        // With 15 in column 0 and SILVA in column 2 this gives "15|@|SILVA|@|", and the next case
        // "SILVA|@|15|@|". The separator also follows the last piece, and callers that split the
        // text count on the order.
        if (numeroAcimaDeZero) retorno = texto(0) + separador + texto(2) + separador;
        break;
    case Devolucao::Colunas2e0:
        if (numeroAcimaDeZero) retorno = texto(2) + separador + texto(0) + separador;
        break;
    }
}

void Consulta::erroDeConsulta(const QString& texto)
{
    msgInformation(texto, kErroConsulta);
}

// ---------------------------------------------------------------- the buttons

void Consulta::ok()
{
    // Saved as it stands, before it is checked.
    GravaPesquisa(acessoDados(), m_decl.nome,
                  {m_campo->currentText(), m_operador->currentText(), m_condicao->text()});
    // A refused check leaves the focus on the control to correct.
    if (!ValidaCampos()) return;
    // The result is not tested: after a failed search the message has been shown, and the focus
    // moves on just the same.
    pesquisa();
    if (!m_decl.campoVoltaACondicao.isEmpty() &&
        m_campo->currentText() == m_decl.campoVoltaACondicao)
        m_condicao->setFocus(); // ready for the next bar code
    else
        m_grade->setFocus();
}

void Consulta::sai()
{
    // RetornoPesquisa is still as Carrega left it, empty, so the caller learns that nothing was
    // chosen.
    close();
}

void Consulta::escolhe()
{
    // The order matters: close clears the model, and the row's texts could no longer be read. The
    // screen closes even when the row had nothing to hand back.
    DevolveSelecao();
    close();
}

// ---------------------------------------------------------------- spreadsheet

void Consulta::exportaPlanilha()
{
    // Ctrl+E arrives here without passing the menu, so the test for a finished search is needed
    // here as well.
    if (!m_pesquisa) return;
    // The columns as the grid shows them, in its order; those kept out of
    // sight (a width of one twip) stay out of the file too.
    ui::SpreadsheetExport e;
    e.fileName = ui::spreadsheetFileName(m_decl.titulo);
    const QHeaderView* cabecalho = m_grade->horizontalHeader();
    // i is the position on screen and c the column behind it. Walking by position keeps the order
    // the user sees, while c still tells the export which value to read.
    for (int i = 0; i < cabecalho->count(); ++i) {
        const int c = cabecalho->logicalIndex(i);
        // The test is on the width in pixels at this moment, so a column the user has dragged shut
        // is left out too.
        if (c < 0 || c >= m_modelo->columns().size() || cabecalho->isSectionHidden(c) ||
            cabecalho->sectionSize(c) <= 0)
            continue;
        e.columns << ui::SpreadsheetColumn{m_modelo->columns().at(c), c};
    }
    // The grid's count, once it has one, spares the export counting again.
    if (m_modelo->ensureCounted()) e.expectedRows = m_modelo->totalRows();
    // Read anew from the first row: the grid holds only the pages it showed.
    KeysetSource fonte(acessoDados(), *m_pesquisa);
    // fonte lives only in this call, so the export has to finish reading before it returns. It has
    // its own place in the rows, and *m_pesquisa is passed without being moved, so the same search
    // can be exported again.
    ui::exportToSpreadsheet(fonte, e, this);
}

void Consulta::menuDaGrade(const QPoint& ponto)
{
    // The key itself is the screen's (teclaDaTela).
    if (ui::exportChosenFromMenu(m_grade, ponto, m_pesquisa.has_value())) exportaPlanilha();
}

// ---------------------------------------------------------------- keys

bool Consulta::eventFilter(QObject* obj, QEvent* e)
{
    // Returning false lets the event go on to its target; true ends it here.
    if (e->type() != QEvent::KeyPress) return false;
    // Qt delivers a key to the native window object before the widget, and the widget test skips
    // that first pass; it is also what makes the cast valid. Keys for other windows, such as a
    // message box or an open popup, are left alone.
    if (!obj->isWidgetType() || static_cast<QWidget*>(obj)->window() != this) return false;
    return teclaDaTela(obj, static_cast<QKeyEvent*>(e));
}

bool Consulta::teclaDaTela(QObject* obj, QKeyEvent* e)
{
    const int tecla = e->key();
    if (tecla == Qt::Key_F6) {
        sai();
        return true;
    }
    if (tecla == Qt::Key_F11) {
        ok();
        return true;
    }
    // The keypad flag is masked out, and the rest must be Ctrl alone: Ctrl+Shift+E is not taken.
    if (tecla == Qt::Key_E && (e->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
        exportaPlanilha();
        return true;
    }
    // A key may be addressed to the grid or to its inner viewport, so both count as the grid.
    const bool naGrade = obj == m_grade || obj == m_grade->viewport();
    const bool enter = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
    // Enter walks through the search: field, operator, condition, and from the condition it runs
    // it.
    if (enter && obj == m_campo) {
        m_operador->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (enter && obj == m_operador) {
        m_condicao->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (enter && obj == m_condicao) {
        ok();
        return true;
    }
    // From here on the keys choose and move rows. Elsewhere, as on a button, Space and the digits
    // keep their usual effect.
    if (!naGrade) return false;
    if (enter || tecla == Qt::Key_Space) {
        escolhe();
        return true;
    }
    // The keypad's digits move as its arrows do, whatever the Num Lock.
    if (e->modifiers() & Qt::KeypadModifier) {
        Qt::Key movimento = Qt::Key_unknown;
        switch (tecla) {
        case Qt::Key_2:
            movimento = Qt::Key_Down;
            break;
        case Qt::Key_3:
            movimento = Qt::Key_PageDown;
            break;
        case Qt::Key_8:
            movimento = Qt::Key_Up;
            break;
        case Qt::Key_9:
            movimento = Qt::Key_PageUp;
            break;
        // With Num Lock off the keypad already sends the arrow keys themselves; they leave here
        // and the grid moves on its own.
        default:
            return false;
        }
        // This event passes through eventFilter again on its way to the grid. It carries no keypad
        // flag and none of the keys handled above, so it is let through instead of being turned
        // around once more.
        QKeyEvent seta(QEvent::KeyPress, movimento, Qt::NoModifier);
        QCoreApplication::sendEvent(m_grade, &seta);
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- opening

Consulta* criaConsulta(const QString& nome, QWidget* parent)
{
    const ConsultaDecl* d = declaracaoConsulta(nome);
    // The parent, when there is one, owns the screen; without one the caller must see to its
    // deletion, as abrePesquisa does with WA_DeleteOnClose.
    return d ? new Consulta(*d, parent) : nullptr;
}

bool abrePesquisa(const QString& nome, QWidget* parent, const QString& extra)
{
    // Set before the screen exists, because Carrega takes its option from here, as in "True|@|"
    // for active rows only.
    globals().RetornoPesquisa = extra;
    Consulta* tela = criaConsulta(nome, parent);
    if (!tela) {
        // Otherwise the caller's own text would stay behind and look like a choice.
        globals().RetornoPesquisa.clear();
        return false;
    }
    // Needed for the wait below to end: the loop quits on destroyed, and a screen that was merely
    // hidden would keep it running for good.
    tela->setAttribute(Qt::WA_DeleteOnClose);
    tela->setWindowModality(Qt::ApplicationModal);
    QEventLoop espera;
    QObject::connect(tela, &QObject::destroyed, &espera, &QEventLoop::quit);
    tela->show();
    espera.exec(QEventLoop::DialogExec);
    // tela no longer exists at this point; the choice survives only in the global text.
    return !globals().RetornoPesquisa.isEmpty();
}

} // namespace qpx::lookup
