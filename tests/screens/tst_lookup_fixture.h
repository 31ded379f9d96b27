/*
 * Sets up and drives one lookup screen from a test. Ambiente puts a database, company and date
 * into process-wide state and fills the tables; Tela then creates a screen by name and works it
 * through key events, reading results back from the screen's own widgets and model. The order
 * matters: the database is declared first, then Ambiente on it, `semeia` runs, and a Tela is made
 * and opened before keys are sent. Ambiente only borrows the database, while Tela owns its screen.
 * Most helpers report failure by their return value, so the test has to check it.
 */
#pragma once
// What the lookup screen tests share: a scratch database installed as the
// run's data-access object with a few records for every lookup, scripted
// message boxes, and a lookup screen shown and driven by key presses.
#include "data/acesso.h"
#include "data/database.h"
#include "screens/lookup/consulta.h"
#include "scriptedmessages.h"
#include "services/globals.h"
#include "services/money.h"
#include "testdb.h"
#include "ui/grid.h"
#include "ui/lists.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QTest>
#include <QWindow>
#include <memory>

namespace lookuptest {

using qpx::test::ScratchDatabase;

// The run as a lookup sees it: the database, company 1, working date
// 15/03/2024, scripted boxes.
struct Ambiente
{
    // Neither `banco` nor the pointer handed to `defineAcessoDados` owns the database, so `db`
    // must outlive this object. LOOKUP_AMBIENTE ensures this by declaring `db` before `amb`, as
    // locals are destroyed in reverse order.
    explicit Ambiente(ScratchDatabase& db, qint16 empresa = 1) : banco(db)
    {
        // Globals outlive a single test, so they start over here; a `RetornoPesquisa` left by an
        // earlier test would otherwise satisfy a later check that a key was returned. The reset
        // must come before the company and date are set, or it would wipe them.
        qpx::globals() = qpx::GlobalState{};
        qpx::globals().DadosChamada.Empresa = empresa;
        qpx::globals().DadosChamada.DataDef = QDate(2024, 3, 15);
        qpx::defineAcessoDados(&db.db());
        // The audit context gets the same company as the globals, so the two agree within a test.
        db.db().setAuditContext(qpx::test::testAuditContext(empresa));
    }
    // Runs before the scratch database goes away, so the global access object is not left pointing
    // at a destroyed one.
    ~Ambiente() { qpx::defineAcessoDados(nullptr); }

    // One row of `tabela` with these columns (the others take their defaults).
    bool insere(const QString& tabela, const QVariantMap& valores)
    {
        // Table and column names go through the dialect's quoting, as many contain blanks ("Codigo
        // da Conta") and the engines differ; values are bound, never written into the SQL.
        const qpx::Dialect& d = banco.db().dialect();
        QStringList colunas, marcas;
        QVariantList lista;
        // The map iterates in key order, not in the order written by the caller. One pass fills
        // all three lists, so each name, mark and value stay in step: Empresa, Codigo and Nome
        // become Codigo, Empresa, Nome with `?, ?, ?`.
        for (auto it = valores.begin(); it != valores.end(); ++it) {
            colunas << d.id(it.key());
            marcas << QStringLiteral("?");
            lista << it.value();
        }
        const bool ok = banco.db()
                            .run(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                     .arg(d.id(tabela), colunas.join(u", "), marcas.join(u", ")),
                                 lista)
                            .has_value();
        // Keeps only the latest failure, with the table's name in front, for the test to print.
        if (!ok) erro = tabela + QStringLiteral(": ") + banco.db().lastError();
        return ok;
    }

    // First column of the first row as a number. -1 means the query failed or gave no row, so it
    // stays distinct from a true count of 0.
    int conta(const QString& sql, const QVariantList& valores = {})
    {
        auto q = banco.db().run(sql, valores);
        return q && q->next() ? q->value(0).toInt() : -1;
    }

    // The saved condition of a lookup as stored: Campo, Operador, Condicao.
    QStringList salva(const QString& programa)
    {
        auto q = banco.db().run(QStringLiteral("SELECT Campo, Operador, Condicao FROM "
                                               "Configuracao_Pesquisa WHERE Programa = ?"),
                                {programa});
        // A failed query and a lookup with no stored condition both come back as an empty list.
        if (!q || !q->next()) return {};
        return {q->value(0).toString(), q->value(1).toString(), q->value(2).toString()};
    }

    // Adds a row and does not update an existing one. Call it before opening the lookup that
    // should start from this condition; an empty `condicao` is how a test gets a search that does
    // not run.
    bool salvaPesquisa(const QString& programa, const QString& campo, const QString& operador,
                       const QString& condicao)
    {
        return insere(QStringLiteral("Configuracao_Pesquisa"),
                      {{QStringLiteral("Programa"), programa},
                       {QStringLiteral("Campo"), campo},
                       {QStringLiteral("Operador"), operador},
                       {QStringLiteral("Condicao"), condicao}});
    }

    // A few records for every lookup (see each default search in the tests).
    bool semeia()
    {
        // Amounts are bound as Money, parsed from text, so no binary floating point comes in. The
        // text must be a valid decimal with a point, such as "120.5", because the parsed result is
        // dereferenced directly.
        auto m = [](const char* texto) {
            return QVariant::fromValue(*qpx::Money::fromDecimalString(QString::fromLatin1(texto)));
        };
        const QString E = QStringLiteral("Empresa"), C = QStringLiteral("Codigo"),
                      N = QStringLiteral("Nome");
        // The `&&` chain stops at the first failed insert, so `erro` names that table. Referenced
        // rows come before those that use them: Funcionario and Grau_Dependencia before
        // Dependente, Grupo and Sub_Grupo before Produto. Tests count on these exact rows:
        // suppliers 5 and 7 belong to company 1 and 6 to company 2, so the supplier lookup opens
        // with 2 rows. A change here means checking the expected lists in the tests.
        return insere("Fornecedor", {{E, 1}, {C, 5}, {N, "ANA DISTRIBUIDORA"}}) &&
               insere("Fornecedor", {{E, 2}, {C, 6}, {N, "JOSE RIBEIRO"}}) &&
               insere("Fornecedor", {{E, 1}, {C, 7}, {N, "BRASIL PETROLEO"}}) &&
               insere("Cliente", {{C, 10}, {"Razao Social", "MARIA SOUZA"}, {E, 1}}) &&
               insere("Cliente", {{C, 11}, {"Razao Social", "JOSE RIBEIRO"}, {"Inativo", true}}) &&
               insere("Convenio", {{C, 1}, {N, "CONVENIO SUL"}}) &&
               insere("Cliente_Conveniado",
                      {{"Codigo do Convenio", 1}, {"Codigo do Conveniado", 15}, {N, "PAULA"}}) &&
               insere("Conversao_Medicao_Combustivel", {{"Medida", 0}, {E, 1}}) &&
               insere("Conversao_Medicao_Combustivel",
                      {{"Medida", 5}, {"Medicao tanque 10", m("120.5")}, {E, 1}}) &&
               insere("Funcionario", {{E, 1},
                                      {C, 3},
                                      {N, "CARLOS ALMEIDA"},
                                      {"Data de Nascimento", QDate(1995, 6, 1)}}) &&
               insere("Funcionario", {{E, 1},
                                      {C, 4},
                                      {N, "PEDRO ALVES"},
                                      {"Data de Nascimento", QDate(1985, 1, 9)}}) &&
               insere("Funcionario", {{E, 2}, {C, 3}, {N, "BRUNA COSTA"}}) &&
               insere("Grau_Dependencia", {{C, 1}, {N, "FILHO"}}) &&
               insere("Dependente", {{E, 1},
                                     {"Codigo do Funcionario", 3},
                                     {"Codigo do Dependente", 2},
                                     {N, "ANA CLARA"},
                                     {"Data de Nascimento", QDate(2010, 2, 28)},
                                     {"Grau de Dependencia", 1},
                                     {"Invalido", true}}) &&
               // Company 2's employee 3 has a dependant too: not one of company 1's.
               insere("Dependente", {{E, 2},
                                     {"Codigo do Funcionario", 3},
                                     {"Codigo do Dependente", 1},
                                     {N, "LAURA COSTA"},
                                     {"Grau de Dependencia", 1}}) &&
               insere("Grupo", {{C, 1}, {N, "BEBIDAS"}}) &&
               insere("Sub_Grupo", {{C, 1}, {N, "AGUAS"}}) &&
               insere("Produto", {{C, 100},
                                  {N, "AGUA MINERAL"},
                                  {"Preco de Venda", m("2.5")},
                                  {"Comissao", true},
                                  {"Codigo de Barra", "7891234567890"},
                                  {"Codigo do Grupo", 1},
                                  {"Codigo do SubGrupo", 1}}) &&
               insere("Produto", {{C, 101},
                                  {N, "CAFE TORRADO"},
                                  {"Preco de Venda", m("12.9")},
                                  {"Codigo do Grupo", 1},
                                  {"Codigo do SubGrupo", 1},
                                  {"Inativo", true}}) &&
               insere("Produto", {{C, 102},
                                  {N, "BALA DE MENTA"},
                                  {"Codigo do Grupo", 1},
                                  {"Codigo do SubGrupo", 1}}) &&
               insere("Estoque",
                      {{E, 1}, {"Codigo do Produto2", 100}, {"Quantidade", m("12.5")}}) &&
               insere("Estoque", {{E, 1}, {"Codigo do Produto2", 101}, {"Quantidade", m("3")}}) &&
               insere("Programa", {{C, 1},
                                   {"Nome para Menu", "Cadastro de Bancos"},
                                   {"Nome Interno", "cadastro_banco"},
                                   {"Nome no Disco", "qpx_cadastro.exe"},
                                   {"Tipo", "CA"}}) &&
               insere("Tabela_Folha", {{"Mes Ano", "202401"}}) &&
               insere("Tabela_Folha", {{"Mes Ano", "202405"}, {"Salario Minimo", m("1412")}}) &&
               insere("Tabela_Folha", {{"Mes Ano", "202403"}, {"Salario Minimo", m("1412")}}) &&
               insere("Tabela_Provento_Desconto", {{C, 1},
                                                   {N, "HORA EXTRA"},
                                                   {"Percentual", m("50")},
                                                   {"Valor", m("1234.5")},
                                                   {"Automatico", true}});
    }

    ScratchDatabase& banco;
    // Records the message boxes shown while this object lives; tests read `shown` to prove that a
    // box appeared or that none did.
    qpx::test::ScriptedMessages caixas;
    QString erro;
};

// A lookup screen, shown and active.
class Tela
{
  public:
    // `w` may be null if no screen comes back for the name; `abre` reports that as false, and the
    // other helpers, except `aberta`, must not be used then.
    explicit Tela(const QString& nome) : w(qpx::lookup::criaConsulta(nome)) {}

    bool abre()
    {
        if (!w) return false;
        w->show();
        QApplication::setActiveWindow(w.get());
        const bool ativa = QTest::qWaitForWindowActive(w.get());
        // Lets events still queued after activation run, so the test sees the screen settled. The
        // result was taken before this and tells only whether the window became active.
        QCoreApplication::processEvents();
        return ativa;
    }
    // The screen object stays alive after it closes, so visibility is what tells an open lookup
    // from a closed one.
    bool aberta() const { return w && w->isVisible(); }

    // The finders search by object name at any depth and give null for an unknown name, which
    // callers here do not test for.
    QComboBox* cbo(const QString& nome) const { return w->findChild<QComboBox*>(nome); }
    QLineEdit* txt() const { return w->findChild<QLineEdit*>(QStringLiteral("txt_condicao")); }
    QAbstractButton* cmd(const QString& nome) const { return w->findChild<QAbstractButton*>(nome); }
    qpx::ui::GridView* grade() const
    {
        return w->findChild<qpx::ui::GridView*>(QStringLiteral("MSFlexGrid"));
    }
    // Asked of the grid on each call rather than kept, so it is right even if the grid is given
    // another model.
    QAbstractItemModel* modelo() const { return grade()->model(); }

    int linhas() const { return modelo()->rowCount(); }
    QString celula(int linha, int coluna) const
    {
        // The display role: the text as the grid shows it, not the stored value.
        return modelo()->index(linha, coluna).data().toString();
    }
    QStringList coluna(int c) const
    {
        QStringList out;
        for (int r = 0; r < linhas(); ++r)
            out << celula(r, c);
        return out;
    }
    QStringList cabecalhos() const
    {
        QStringList out;
        for (int c = 0; c < modelo()->columnCount(); ++c)
            out << modelo()->headerData(c, Qt::Horizontal).toString();
        return out;
    }
    QString foco() const
    {
        QWidget* f = QApplication::focusWidget();
        // An empty name when nothing has the focus, so comparisons in `pesquisa` simply fail.
        return f ? f->objectName() : QString();
    }

    // Key presses arrive as the window system delivers them: to the window,
    // which gives them to the focused control.
    void tecla(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        // The native window exists only once the screen has been shown, so `abre` comes first. The
        // key is handled before this returns: if it opens a dialog with its own loop, the call
        // lasts until that closes, and a test that wants to act on the dialog must start a timer
        // beforehand.
        QTest::keyClick(w->windowHandle(), k, m);
    }
    void digita(const QString& s)
    {
        // The event carries the character itself as text, and a key code to match. ASCII goes
        // through Qt's table; for others the upper-case code point serves, as Qt's Latin-1 keys
        // use it: "é" (U+00E9) gives 0xC9, which is Key_Eacute.
        for (QChar c : s)
            QTest::sendKeyEvent(QTest::Click, w->windowHandle(),
                                c.unicode() < 0x80 ? Qt::Key(QTest::asciiToKey(c.toLatin1()))
                                                   : Qt::Key(c.toUpper().unicode()),
                                QString(c), Qt::NoModifier);
    }
    // Chooses an item of a list by its arrows, as a user does: Home, then Down.
    bool escolhe(const QString& lista, const QString& item)
    {
        QComboBox* c = cbo(lista);
        c->setFocus(Qt::TabFocusReason);
        tecla(Qt::Key_Home);
        // The bound ends the loop when the item is not in the list: with 4 items, at most 5
        // presses of Down. An item in third place takes two.
        for (int i = 0; i <= c->count() && c->currentText() != item; ++i)
            tecla(Qt::Key_Down);
        return c->currentText() == item;
    }
    // The whole condition by keys: field, Enter, operator, Enter, the text
    // (replacing the one selected on entry), Enter to search.
    bool pesquisa(const QString& campo, const QString& operador, const QString& condicao)
    {
        // Each Enter must move the focus to the next control, and this is checked before typing;
        // otherwise keys would land in the wrong control and the search would fail far from its
        // cause.
        if (!escolhe(QStringLiteral("cbo_campo"), campo)) return false;
        tecla(Qt::Key_Return);
        if (foco() != QLatin1String("cbo_operador")) return false;
        if (!escolhe(QStringLiteral("cbo_operador"), operador)) return false;
        tecla(Qt::Key_Return);
        if (foco() != QLatin1String("txt_condicao")) return false;
        tecla(Qt::Key_Backspace); // the text is selected: this empties it
        digita(condicao);
        tecla(Qt::Key_Return);
        // True means the keys were delivered, not that the search found rows or ran without a
        // message; the test checks those itself.
        return true;
    }

    std::unique_ptr<qpx::lookup::Consulta> w;
};

// `n` suppliers of company 1 named "POSTO 0".."POSTO 6", codes from 1001.
inline bool muitosFornecedores(qpx::test::ScratchDatabase& db, int n)
{
    // Each engine makes the rows in a single statement: SQLite by a recursive query, MariaDB from
    // its sequence tables. `n` must be at least 1, as the recursive query yields x = 1 whatever
    // the limit.
    const bool sqlite = db.params().engine == qpx::Engine::SQLite;
    // Row 1 is code 1001, "POSTO 1"; row 7 is code 1007, "POSTO 0". Only seven names serve all
    // rows, so a sort by name leaves many ties and shows whether the code settles them. Codes
    // above 1000 stay clear of the seeded suppliers.
    const QString fill =
        sqlite ? QStringLiteral("INSERT INTO Fornecedor (Empresa, Codigo, Nome) "
                                "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 "
                                "FROM n WHERE x < %1) SELECT 1, 1000 + x, "
                                "'POSTO ' || (x % 7) FROM n")
               : QStringLiteral("INSERT INTO Fornecedor (Empresa, Codigo, Nome) SELECT "
                                "1, 1000 + seq, CONCAT('POSTO ', seq % 7) FROM "
                                "seq_1_to_%1");
    return db.db().run(fill.arg(n)).has_value();
}

} // namespace lookuptest

// Declares `db` (a scratch database of `engine`) and `amb` (the run on it,
// seeded), or ends the test (skipping only when MariaDB may be absent).
#define LOOKUP_AMBIENTE(engine)                                                                    \
    QPX_SCRATCH_DATABASE(db, engine);                                                              \
    lookuptest::Ambiente amb(db);                                                                  \
    QVERIFY2(amb.semeia(), qPrintable(amb.erro))
