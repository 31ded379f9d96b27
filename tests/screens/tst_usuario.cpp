// The user register on SQLite and on MariaDB: the proposal, the time checks,
// the access level by its number, the password stored encoded, and a stored
// password that does not decode.
#include "services/password.h"
#include "tst_pessoas_fixture.h"
#include "ui/campos.h"

#include <QComboBox>

using namespace regtest;
using pessoastest::visto;
using qpx::MsgAnswer;

namespace {

bool usuario(Ambiente& amb, int codigo, const QString& nome, const QVariantMap& mais = {})
{
    QVariantMap v = {{QStringLiteral("Codigo"), codigo},
                     {QStringLiteral("Nome"), nome},
                     {QStringLiteral("Situacao"), QStringLiteral("A")},
                     {QStringLiteral("HoraEntrada"), QTime(8, 0)},
                     {QStringLiteral("HoraSaida"), QTime(18, 0)},
                     {QStringLiteral("Senha"), qpx::CodificaSenha(QStringLiteral("x")).texto},
                     {QStringLiteral("NivelAcesso"), 4}};
    v.insert(mais);
    if (amb.grava(QStringLiteral("Usuario"), v)) return true;
    qWarning("%s", qPrintable(amb.erro));
    return false;
}

int situacao(const Tela& t)
{
    return t.w->findChild<qpx::ui::OptionPair*>(QStringLiteral("opt_situacao"))->chosen();
}

QString nivel(const Tela& t)
{
    return t.w->findChild<QComboBox*>(QStringLiteral("cbo_nivel_acesso"))->currentText();
}

} // namespace

class TstUsuario : public QObject
{
    Q_OBJECT

  private slots:
    // A new user: the next code, the time checks with their examples, the
    // level chosen by its text and stored by its number, the password stored
    // encoded in upper case; an impossible time ends in the error trap with
    // nothing stored.
    void novoUsuario_data() { qpx::test::addEngineRows(); }
    void novoUsuario()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        for (int c = 1; c <= 7; ++c)
            QVERIFY(usuario(amb, c, QStringLiteral("Usuário %1").arg(c)));
        Tela t(QStringLiteral("cadastro_usuario"));
        ABRE(t);
        QCOMPARE(t.w->windowTitle(), QStringLiteral("Cadastro de Usuários"));
        // A fixed border: no minimise or maximise.
        QVERIFY(!(t.w->windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(t.w->windowFlags() & Qt::WindowMaximizeButtonHint));

        t.tecla(Qt::Key_F2);
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("8"));
        QCOMPARE(situacao(t), 0);
        QCOMPARE(nivel(t), QString());
        QCOMPARE(visto(t, "msk_hora_entrada"), QStringLiteral("__:__"));
        t.digita(QStringLiteral("Zeca"));
        t.tecla(Qt::Key_Return);
        t.digita(QStringLiteral("08"));
        t.tecla(Qt::Key_Return);
        t.digita(QStringLiteral("2570"));
        pessoastest::confirmaCampoACampo(
            t, amb.caixas,
            {{"Informe a hora de entrada corretamento.\nExemplo 08:00", "msk_hora_entrada",
              [&] { t.digita(QStringLiteral("0800")); }},
             {"Selecione o nível de acesso.", "cbo_nivel_acesso",
              [&] {
                  // Its list is open: "Gerência" chosen moves on to the password.
                  QVERIFY(pessoastest::escolheNoPopup(3));
              }},
             {"Informe a senha do usuário.", "txt_senha",
              [&] { t.digita(QStringLiteral("abc9")); }}});
        QCOMPARE(nivel(t), QStringLiteral("Gerência       "));

        // 25:70 is complete but no time.
        amb.caixas.clear();
        t.tecla(Qt::Key_F11);
        QCOMPARE(amb.caixas.lastText(), QStringLiteral("Tipos incompatíveis."));
        QCOMPARE(t.modo(), 1);
        QCOMPARE(amb.conta(QStringLiteral("SELECT COUNT(*) FROM Usuario")), 7);
        t.cadastro()->foca(QStringLiteral("msk_hora_saida"));
        t.digita(QStringLiteral("1800"));
        amb.caixas.clear();
        t.tecla(Qt::Key_F11);
        QVERIFY2(amb.caixas.shown.isEmpty(), qPrintable(amb.caixas.lastText()));
        QCOMPARE(t.modo(), 0);

        auto e = qpx::makeEntity(db.db(), u"Usuario");
        QVERIFY(e->Localiza({8}));
        QCOMPARE(e->text(u"Senha"), qpx::CodificaSenha(QStringLiteral("ABC9")).texto);
        QCOMPARE(e->text(u"Senha").size(), 4);
        QCOMPARE(e->integer(u"NivelAcesso"), 3);
        QCOMPARE(e->text(u"Situacao"), QStringLiteral("A"));
        QCOMPARE(e->time(u"HoraEntrada"), QTime(8, 0));
        QCOMPARE(t.texto("txt_senha"), QStringLiteral("ABC9"));
    }

    // Stored values shown: a level by its number, a level no item carries as
    // the last item, a situation other than "A" as inactive.
    void mostra_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("nivel");
        QTest::addColumn<QString>("situacao");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("opcao");
        for (const QString& engine : {QStringLiteral("sqlite"), QStringLiteral("mariadb")}) {
            const QByteArray e = engine.toLatin1();
            QTest::newRow(e + " gerência") << engine << 3 << "A"
                                           << "Gerência       " << 0;
            QTest::newRow(e + " digitação") << engine << 5 << "I"
                                            << "Digitação      " << 1;
            QTest::newRow(e + " nível 9") << engine << 9 << "X"
                                          << "Operação       " << 1;
        }
    }
    void mostra()
    {
        QFETCH(QString, engine);
        QFETCH(int, nivel);
        QFETCH(QString, situacao);
        QFETCH(QString, texto);
        QFETCH(int, opcao);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        QVERIFY(usuario(amb, 1, QStringLiteral("Zeca"),
                        {{QStringLiteral("NivelAcesso"), nivel},
                         {QStringLiteral("Situacao"), situacao},
                         {QStringLiteral("HoraEntrada"), QTime(0, 0)}}));
        Tela t(QStringLiteral("cadastro_usuario"));
        ABRE(t);
        QCOMPARE(::nivel(t), texto);
        QCOMPARE(::situacao(t), opcao);
        QCOMPARE(visto(t, "msk_hora_entrada"), QStringLiteral("00:00"));
        QCOMPARE(t.texto("txt_senha"), QStringLiteral("X"));
    }

    // A stored password with a character below the offset: the user is told
    // whose it is, the field shows empty, and nothing changes it unless a new
    // one is typed.
    void senhaIlegivel_data() { qpx::test::addEngineRows(); }
    void senhaIlegivel()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        const QString ilegivel = QStringLiteral("\x03"
                                                "AB");
        QVERIFY(usuario(amb, 4, QStringLiteral("Zeca"), {{QStringLiteral("Senha"), ilegivel}}));
        Tela t(QStringLiteral("cadastro_usuario"));
        ABRE(t);
        QCOMPARE(amb.caixas.shown.size(), 1);
        QVERIFY2(amb.caixas.lastText().startsWith(QStringLiteral("4 - Zeca\n\n")),
                 qPrintable(amb.caixas.lastText()));
        QVERIFY2(amb.caixas.lastText().contains(QStringLiteral("não pode ser decodificado")),
                 qPrintable(amb.caixas.lastText()));
        QVERIFY(t.texto("txt_senha").isEmpty());
        QCOMPARE(t.habilitados(), kNavegando);

        t.tecla(Qt::Key_F3);
        t.digita(QStringLiteral(" Silva"));
        amb.caixas.clear();
        t.tecla(Qt::Key_F11);
        QCOMPARE(amb.caixas.lastText(), QStringLiteral("Informe a senha do usuário."));
        t.tecla(Qt::Key_F12);
        auto e = qpx::makeEntity(db.db(), u"Usuario");
        QVERIFY(e->Localiza({4}));
        QCOMPARE(e->text(u"Senha"), ilegivel);
        QCOMPARE(e->text(u"Nome"), QStringLiteral("Zeca"));
    }
};

QTEST_MAIN(TstUsuario)
#include "tst_usuario.moc"
