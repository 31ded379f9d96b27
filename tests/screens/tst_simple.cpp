// The eight registers of code and name, each opened through the dispatch as
// the launcher opens it: title, size, field lengths, code proposal, validation
// and duplicate messages; and what the history register does differently
// (company scope, nature, messages), on SQLite and on MariaDB.
#include "tst_register_fixture.h"
#include "ui/textfield.h"
#include "ui/units.h"

#include <QLabel>

using namespace regtest;
using qpx::MsgAnswer;

namespace {

// The expectations for one register, compared word for word with the screen. campos and mensagens
// run in parallel: eachRegister refuses Ok once per field and takes mensagens[i] as the text for
// campos[i], so both lists need the same length and order.
struct Registro
{
    const char* programa;
    QString titulo;
    int largura, altura; // twips
    int tamanhoCodigo, tamanhoNome;
    // The code proposed on an empty table: padded "01" for the plain registers, bare "1" for the
    // history.
    QString proposta;
    QStringList campos;    // in Enter order
    QStringList mensagens; // ValidaCampos, one per field, in order
    // These two hold only the part that differs between registers. The test appends the common
    // ending, a blank line and then "Mude o código informado." or "Deseja cadastrar assim mesmo?".
    QString codigoExiste;  // first sentence
    QString nomeExiste;    // first sentence
};

// Builds the list afresh on each call. The data function passes an index and the test looks it up
// in a second call, so the order must be the same every time.
QList<Registro> registros()
{
    const QStringList codigoENome = {"txt_codigo", "txt_nome"};
    // Fills in what seven of the registers share: window size, proposal, fields and sentence
    // patterns. The messages take two separate nouns because a screen may spell its own name
    // differently, as with "SubGrupo" when asking for a value and "sub-grupo" when reporting a
    // duplicate. The spellings are compared exactly, so they are not to be evened out here.
    auto simples = [&](const char* programa, const QString& titulo, int tamCodigo, int tamNome,
                       const QString& informe, const QString& substantivo) {
        return Registro{
            programa,
            titulo,
            6135,
            4695,
            tamCodigo,
            tamNome,
            "01",
            codigoENome,
            {QStringLiteral("Informe o código do %1.").arg(informe),
             QStringLiteral("Informe o nome do %1.").arg(informe)},
            QStringLiteral("Já existe %1 cadastrado com este código.").arg(substantivo),
            QStringLiteral("Existe outro %1 cadastrado com o mesmo nome.").arg(substantivo)};
    };
    // The history is written out in full: it has a third field between code and name, its own
    // window size, a code of four digits and messages of another pattern.
    return {
        simples("cadastro_banco", "Cadastro de Bancos", 3, 40, "Banco", "Banco"),
        simples("cadastro_grupo", "Cadastro de Grupos", 2, 30, "grupo", "grupo"),
        simples("cadastro_sub_grupo", "Cadastro de Sub-Grupos", 2, 30, "SubGrupo", "sub-grupo"),
        simples("cadastro_grau_dependencia", "Cadastro de Grau de Dependência", 2, 30,
                "Grau de Dependencia", "Grau de Dependencia"),
        simples("cadastro_tipo_documento", "Cadastro de Tipo de Documentos", 2, 30,
                "Tipo de Documento", "Tipo de Documento"),
        simples("cadastro_local_cobranca", "Cadastro de Local de Cobrança", 2, 30,
                "local de cobranças", "local de cobrança"),
        simples("cadastro_situacao_cheque_devolvido", "Cadastro de Situação de Cheque Devolvido", 2,
                30, "SituacaoChequeDevolvido", "SituacaoChequeDevolvido"),
        Registro{
            "cadastro_historico",
            "Cadastro de Histórico",
            6615,
            5250,
            4,
            30,
            "1",
            {"txt_codigo", "txt_natureza", "txt_nome"},
            {"Informe o Código.", "Informe C para Crédito ou D para Débito.", "Informe o Nome."},
            "Já existe histórico cadastrado com este código.",
            "Já existe histórico cadastrado com este nome."},
    };
}

// What a user types into each field to pass validation.
QString valorValido(const QString& campo)
{
    // The code typed here is the one eachRegister later counts in the table, finds in the grid and
    // types again as a duplicate, so a change here has to be made there too.
    if (campo == QLatin1String("txt_codigo")) return QStringLiteral("5");
    if (campo == QLatin1String("txt_natureza")) return QStringLiteral("C");
    return QStringLiteral("Nome válido");
}

// A row for storing directly, without the screen. Only the history gets a company and a nature;
// for any other program the empresa argument is ignored. The nature is D so that a record typed
// with C can be told from the ones prepared here.
QVariantMap registro(const QString& programa, int codigo, const QString& nome, int empresa = 1)
{
    QVariantMap v{{QStringLiteral("Codigo"), codigo}, {QStringLiteral("Nome"), nome}};
    if (programa == QLatin1String("cadastro_historico")) {
        v[QStringLiteral("Empresa")] = empresa;
        v[QStringLiteral("Natureza")] = QStringLiteral("D");
    }
    return v;
}

// Asks the screen's declaration for the table, so the count runs on the table that the screen
// itself names.
QString tabela(const QString& programa)
{
    return qpx::screens::telaDe(programa)->tabela;
}

} // namespace

// Every test opens its screen on a scratch database of the row's engine and works it through the
// keyboard. The message boxes are recorded in amb.caixas, which is cleared before a step whose own
// messages matter.
class TstSimple : public QObject
{
    Q_OBJECT

  private slots:
    // One row for each engine and register, carrying the register's position in registros() rather
    // than the record itself.
    void eachRegister_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("indice");
        for (const QString& e : qpx::test::engines()) {
            const QList<Registro> rs = registros();
            for (int i = 0; i < rs.size(); ++i)
                QTest::addRow("%s: %s", qPrintable(e), rs[i].programa) << e << i;
        }
    }
    // One continuous session in which later steps rest on earlier ones: the record stored at the
    // end of the validation is the one the duplicate checks run into.
    void eachRegister()
    {
        QFETCH(QString, engine);
        QFETCH(int, indice);
        const Registro r = registros().at(indice);
        const QString programa = QLatin1String(r.programa);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        Tela t(programa);
        ABRE(t);

        QCOMPARE(t.w->objectName(), programa);
        QCOMPARE(t.w->windowTitle(), r.titulo);
        // The sizes are kept in twips and converted separately for width and height, because the
        // vertical conversion is a different one.
        QCOMPARE(t.w->size(), QSize(qpx::ui::twipsToPixels(r.largura),
                                    qpx::ui::twipsToPixels(r.altura, Qt::Vertical)));
        QCOMPARE(qobject_cast<qpx::ui::TextField*>(t.txt("txt_codigo"))->maxLength(),
                 r.tamanhoCodigo);
        QCOMPARE(qobject_cast<qpx::ui::TextField*>(t.txt("txt_nome"))->maxLength(), r.tamanhoNome);
        // The ampersand makes D the label's shortcut, and a label's shortcut moves the focus to
        // its buddy. The Alt+D steps below depend on both checks.
        QCOMPARE(t.w->findChild<QLabel*>("Label1")->text(), QStringLiteral("Có&digo"));
        QCOMPARE(t.w->findChild<QLabel*>("Label1")->buddy(), t.txt("txt_codigo"));
        // The table starts empty, so the controls enabled must be exactly those of an empty
        // register.
        QCOMPARE(t.habilitados(), kTabelaVazia);

        // New record: the proposal; a longer code than the field holds cannot be typed.
        t.tecla(Qt::Key_F2);
        QCOMPARE(t.texto("txt_codigo"), r.proposta);
        // The focus passes over the proposed code to the second field: the nature in the history,
        // the name in the others.
        QCOMPARE(t.foco(), r.campos.value(1));
        t.tecla(Qt::Key_D, Qt::AltModifier); // Alt+D: the code field, whole text selected
        QCOMPARE(t.foco(), QStringLiteral("txt_codigo"));
        // One digit more than fits: for the bank, with three places, "9999" is typed and "999"
        // must remain.
        t.digita(QString(r.tamanhoCodigo + 1, u'9'));
        QCOMPARE(t.texto("txt_codigo"), QString(r.tamanhoCodigo, u'9'));
        // Empties the code field: Backspace takes one digit, Home and Shift+End select what is
        // left and Delete removes it. Without this the first Ok below would not complain about the
        // code.
        t.tecla(Qt::Key_Backspace);
        t.tecla(Qt::Key_Home);
        t.tecla(Qt::Key_End, Qt::ShiftModifier);
        t.tecla(Qt::Key_Delete);

        // Validation: the first empty field's message, the focus on that field.
        for (int i = 0; i < r.campos.size(); ++i) {
            // In each round the fields before i are filled and field i is still empty, so Ok must
            // name exactly that one. The refusal leaves the focus there, which is why the valid
            // value can be typed without moving first. For the history the rounds type "5", "C"
            // and "Nome válido".
            amb.caixas.clear();
            t.tecla(Qt::Key_F11);
            QCOMPARE(amb.caixas.lastText(), r.mensagens[i]);
            QCOMPARE(amb.caixas.lastTitle(), QStringLiteral("Atenção!"));
            QCOMPARE(amb.caixas.shown.last().icon, qpx::MsgIcon::Information);
            QCOMPARE(t.foco(), r.campos[i]);
            QCOMPARE(t.modo(), 1);
            t.digita(valorValido(r.campos[i]));
        }
        // With the last field filled nothing is left to refuse. The boxes are cleared first, so
        // that an empty list speaks for this Ok alone.
        amb.caixas.clear();
        t.tecla(Qt::Key_F11);
        QVERIFY2(amb.caixas.shown.isEmpty(), qPrintable(amb.caixas.lastText()));
        QCOMPARE(t.modo(), 0);
        QCOMPARE(
            amb.conta(
                QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Codigo = 5").arg(tabela(programa))),
            1);
        QCOMPARE(t.modelo()->text(0, 0), QStringLiteral("5"));
        QCOMPARE(t.modelo()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Código"));

        // Duplicates: the code refused on leaving the field, the name asked about.
        t.tecla(Qt::Key_F2);
        // The focus starts on the second field, so the code has to be reached by its shortcut; its
        // text is then selected and the 5 replaces the proposal.
        t.tecla(Qt::Key_D, Qt::AltModifier);
        t.digita(QStringLiteral("5"));
        t.tecla(Qt::Key_Return);
        // The refusal comes from Enter on the field, before any Ok, and the focus must not move
        // on.
        QCOMPARE(amb.caixas.lastText(), r.codigoExiste + "\n\nMude o código informado.");
        QCOMPARE(amb.caixas.lastTitle(), QStringLiteral("Duplicidade de Registro!"));
        QCOMPARE(t.foco(), QStringLiteral("txt_codigo"));
        t.digita(QStringLiteral("6"));
        t.tecla(Qt::Key_N, Qt::AltModifier);
        // The same name that record 5 was stored with. Unlike the code, a repeated name is only
        // questioned, hence the Yes and No buttons checked below.
        t.digita(valorValido(QStringLiteral("txt_nome")));
        t.tecla(Qt::Key_Return);
        QCOMPARE(amb.caixas.lastText(), r.nomeExiste + "\n\nDeseja cadastrar assim mesmo?");
        QCOMPARE(amb.caixas.shown.last().buttons, qpx::MsgButtons::YesNo);
        QCOMPARE(t.foco(), QStringLiteral("txt_nome"));
    }

    // The history register keeps one company's texts; other companies' are
    // never shown, proposed from or counted as duplicates.
    void historyCompanyScope_data() { qpx::test::addEngineRows(); }
    // Company 1 starts with code 2 only and company 2 with 8 and 9. Each step would give another
    // result if the other company's records were seen: the proposal, the duplicate checks, the
    // navigation and the deletion.
    void historyCompanyScope()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        const QString h = QStringLiteral("cadastro_historico");
        QVERIFY2(amb.grava(QStringLiteral("Historico"), registro(h, 2, "Própria")),
                 qPrintable(amb.erro));
        QVERIFY(amb.grava(QStringLiteral("Historico"), registro(h, 8, "Outra", 2)));
        QVERIFY(amb.grava(QStringLiteral("Historico"), registro(h, 9, "Mais outra", 2)));
        Tela t(h);
        ABRE(t);

        QCOMPARE(t.cadastro()->consultaGrade(),
                 QStringLiteral("SELECT Codigo, Natureza, Nome FROM Historico WHERE Empresa = ? "
                                "ORDER BY Nome"));
        // One record of company 1 gives a row count of 2, so the count is not the number of
        // records. The two records of company 2 must not add to it.
        QCOMPARE(t.modelo()->rowCount(), 2);
        QCOMPARE(t.modelo()->text(0, 2), QStringLiteral("Própria"));
        QCOMPARE(t.modelo()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Natureza"));
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("2"));
        QCOMPARE(t.texto("txt_natureza"), QStringLiteral("D"));

        t.tecla(Qt::Key_F2);
        // 2 + 1 within company 1; counting from the highest code of the whole table, 9, would
        // propose 10.
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("3"));
        QCOMPARE(t.foco(), QStringLiteral("txt_natureza"));
        t.tecla(Qt::Key_D, Qt::AltModifier);
        // Code 8 and, further down, the name "Outra" both exist in company 2. Neither may raise a
        // message, and the focus moves on after each.
        t.digita(QStringLiteral("8"));
        t.tecla(Qt::Key_Return);
        QCOMPARE(t.foco(), QStringLiteral("txt_natureza"));
        t.digita(QStringLiteral("C"));
        t.tecla(Qt::Key_Return);
        t.digita(QStringLiteral("Outra"));
        t.tecla(Qt::Key_Return);
        QCOMPARE(t.foco(), QStringLiteral("cmd_ok"));
        t.tecla(Qt::Key_F11);
        QVERIFY2(amb.caixas.shown.isEmpty(), qPrintable(amb.caixas.lastText()));
        QCOMPARE(amb.conta(QStringLiteral("SELECT COUNT(*) FROM Historico WHERE Empresa = 1")), 2);
        // The nature C tells the typed record from the ones prepared with D.
        QCOMPARE(amb.conta(QStringLiteral("SELECT COUNT(*) FROM Historico WHERE Empresa = 1 AND "
                                          "Codigo = 8 AND Natureza = 'C'")),
                 1);

        // Navigation stays within the company.
        t.tecla(Qt::Key_F7);
        // The keys move by code, not in the grid's order by name, where "Outra" (8) would come
        // before "Própria" (2). From 2 the next is 8, and one step more is the end, although
        // company 2 has a 9.
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("2"));
        t.tecla(Qt::Key_F9);
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("8"));
        t.tecla(Qt::Key_F9);
        QCOMPARE(amb.caixas.lastText(), QStringLiteral("Fim de Arquivo."));

        // Deleting asks under its own title and touches only this company.
        amb.caixas.answer(MsgAnswer::Yes);
        t.tecla(Qt::Key_F4);
        QCOMPARE(amb.caixas.lastText(), QStringLiteral("Deseja excluir este registro?"));
        QCOMPARE(amb.caixas.lastTitle(), QStringLiteral("Exclusão de Registro!"));
        // Record 8 of company 1 was the one shown. The single 8 left is company 2's, which shows
        // that the deletion used the company as well as the code.
        QCOMPARE(amb.conta(QStringLiteral("SELECT COUNT(*) FROM Historico WHERE Codigo = 8")), 1);
        QCOMPARE(amb.conta(QStringLiteral("SELECT COUNT(*) FROM Historico WHERE Empresa = 2")), 2);
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("2"));
    }

    // The nature is C or D, as typed; a code of 0 passes; Alter goes to the name.
    void historyNature_data()
    {
        // The small c is refused like the x, so the check tells capitals from small letters and
        // the field does not turn one into the other. The code "0" is accepted, so only an empty
        // code counts as missing.
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("natureza");
        QTest::addColumn<bool>("aceita");
        for (const QString& e : qpx::test::engines()) {
            QTest::addRow("%s: C", qPrintable(e)) << e << "1"
                                                  << "C" << true;
            QTest::addRow("%s: D", qPrintable(e)) << e << "1"
                                                  << "D" << true;
            QTest::addRow("%s: c", qPrintable(e)) << e << "1"
                                                  << "c" << false;
            QTest::addRow("%s: x", qPrintable(e)) << e << "1"
                                                  << "x" << false;
            QTest::addRow("%s: code 0", qPrintable(e)) << e << "0"
                                                       << "C" << true;
        }
    }
    // Fills in the whole record in every case, so that a refusal can only be about the nature.
    void historyNature()
    {
        QFETCH(QString, engine);
        QFETCH(QString, codigo);
        QFETCH(QString, natureza);
        QFETCH(bool, aceita);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        Tela t(QStringLiteral("cadastro_historico"));
        ABRE(t);
        t.tecla(Qt::Key_F2);
        t.tecla(Qt::Key_D, Qt::AltModifier);
        t.digita(codigo);
        t.tecla(Qt::Key_Return);
        t.digita(natureza);
        t.tecla(Qt::Key_Return);
        t.digita(QStringLiteral("Vendas"));
        t.tecla(Qt::Key_F11);
        // Counted before the two outcomes part: one record if accepted, none if refused.
        const int gravados = amb.conta(QStringLiteral("SELECT COUNT(*) FROM Historico"));
        if (aceita) {
            QVERIFY2(amb.caixas.shown.isEmpty(), qPrintable(amb.caixas.lastText()));
            QCOMPARE(gravados, 1);
            // The stored record is reopened for alteration: its code is locked, and the focus goes
            // past the nature to the name.
            t.tecla(Qt::Key_F3);
            QCOMPARE(t.foco(), QStringLiteral("txt_nome"));
            QVERIFY(!t.txt("txt_codigo")->isEnabled());
        } else {
            QCOMPARE(amb.caixas.lastText(),
                     QStringLiteral("Informe C para Crédito ou D para Débito."));
            QCOMPARE(t.foco(), QStringLiteral("txt_natureza"));
            QCOMPARE(gravados, 0);
        }
    }
};

// Supplies the program's main function with an application object. The .moc include after it is
// needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TstSimple)
#include "tst_simple.moc"
