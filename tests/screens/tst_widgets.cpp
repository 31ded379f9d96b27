// The widget layer as a user meets it: typing into fields, choosing in lists,
// pressing buttons by mnemonic, Enter and Escape, on the offscreen platform.
#include "ui/lists.h"
#include "ui/picturebutton.h"
#include "ui/textfield.h"
#include "ui/units.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace qpx;
using namespace qpx::ui;

namespace {

// A shown, active top-level window holding the widgets under test, so that
// focus and shortcuts behave as on a desktop.
struct Window
{
    std::unique_ptr<QWidget> widget = std::make_unique<QWidget>();

    Window() { widget->resize(600, 400); }
    bool show()
    {
        widget->show();
        QApplication::setActiveWindow(widget.get());
        return QTest::qWaitForWindowActive(widget.get());
    }
};

bool hasVisiblePixels(const QIcon& icon)
{
    const QImage image = icon.pixmap(32, 32).toImage();
    if (image.isNull()) return false;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0) return true;
    return false;
}

} // namespace

class TstWidgets : public QObject
{
    Q_OBJECT

  private slots:
    void screenUnits()
    {
        // The offscreen display has the 96 DPI of a common desktop: 15 twips a pixel.
        QCOMPARE(logicalDpi(Qt::Horizontal), 96.0);
        QCOMPARE(twipsToPixels(1440), 96);
        QCOMPARE(pixelsToTwips(96), 1440);

        QWidget screen;
        setupScreen(&screen, QStringLiteral("cadastro_banco"), QStringLiteral("Cadastro de Bancos"),
                    6135, 4695);
        QCOMPARE(screen.objectName(), QStringLiteral("cadastro_banco"));
        QCOMPARE(screen.windowTitle(), QStringLiteral("Cadastro de Bancos"));
        QCOMPARE(screen.size(), QSize(409, 313));
        QVERIFY(!screen.windowIcon().isNull());

        QLineEdit field(&screen);
        place(&field, 1740, 660, 3975, 285);
        QCOMPARE(field.geometry(), QRect(116, 44, 265, 19));
    }

    void textFieldMaxLength_data()
    {
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::newRow("code of 3") << 3 << "12345"
                                   << "123";
        QTest::newRow("name of 40") << 40 << "Banco do Brasil"
                                    << "Banco do Brasil";
        QTest::newRow("one letter") << 1 << "MF"
                                    << "M";
    }
    void textFieldMaxLength()
    {
        QFETCH(int, maxLength);
        QFETCH(QString, typed);
        QFETCH(QString, text);
        Window w;
        auto* field = new TextField(maxLength, w.widget.get());
        QVERIFY(w.show());
        field->setFocus();
        QTest::keyClicks(field, typed);
        QCOMPARE(field->text(), text);
    }

    void selectAllOnEntry_data()
    {
        QTest::addColumn<bool>("selectAll");
        QTest::addColumn<int>("how");
        QTest::addColumn<QString>("text");
        // Typing 7 into a field holding 42 that was entered one way or another.
        enum { ByProgram, ByTab, ByMouse };
        QTest::newRow("program focus") << true << int(ByProgram) << "7";
        QTest::newRow("tab") << true << int(ByTab) << "7";
        QTest::newRow("mouse") << true << int(ByMouse) << "7";
        QTest::newRow("off, program focus") << false << int(ByProgram) << "427";
    }
    void selectAllOnEntry()
    {
        QFETCH(bool, selectAll);
        QFETCH(int, how);
        QFETCH(QString, text);
        Window w;
        auto* before = new QLineEdit(w.widget.get());
        auto* field = new TextField(3, w.widget.get());
        field->move(0, 40);
        field->setText(QStringLiteral("42"));
        field->setSelectAllOnEntry(selectAll);
        QVERIFY(w.show());
        before->setFocus();
        if (how == 0)
            field->setFocus();
        else if (how == 1)
            QTest::keyClick(before, Qt::Key_Tab);
        else
            QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(2, field->height() / 2));
        QTRY_VERIFY(field->hasFocus());
        QCoreApplication::processEvents();
        QTest::keyClicks(field, QStringLiteral("7"));
        QCOMPARE(field->text(), text);
    }

    void maskedTyping_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("masked");
        QTest::addColumn<QString>("clip");
        QTest::addColumn<bool>("complete");
        QTest::newRow("date") << "##/##/####"
                              << "12032000"
                              << "12/03/2000"
                              << "12032000" << true;
        QTest::newRow("date, letters dropped") << "##/##/####"
                                               << "1a2-"
                                               << "12/__/____"
                                               << "12" << false;
        QTest::newRow("date, backspace") << "##/##/####"
                                         << "123\b"
                                         << "12/__/____"
                                         << "12" << false;
        QTest::newRow("date, too many") << "##/##/####"
                                        << "1203200099"
                                        << "12/03/2000"
                                        << "12032000" << true;
        QTest::newRow("nothing") << "##/##/####"
                                 << ""
                                 << "__/__/____"
                                 << "" << false;
        QTest::newRow("cep") << "##.###-###"
                             << "70123456"
                             << "70.123-456"
                             << "70123456" << true;
        QTest::newRow("phone") << "(###) ###-####"
                               << "0615551234"
                               << "(061) 555-1234"
                               << "0615551234" << true;
        QTest::newRow("cnpj") << "##.###.###/####-##"
                              << "12345678000195"
                              << "12.345.678/0001-95"
                              << "12345678000195" << true;
        QTest::newRow("month") << "##/####"
                               << "032000"
                               << "03/2000"
                               << "032000" << true;
        QTest::newRow("hour") << "##:##"
                              << "083"
                              << "08:3_"
                              << "083" << false;
    }
    void maskedTyping()
    {
        QFETCH(QString, mask);
        QFETCH(QString, typed);
        QFETCH(QString, masked);
        QFETCH(QString, clip);
        QFETCH(bool, complete);
        Window w;
        auto* field = new MaskedEdit(mask, w.widget.get());
        QVERIFY(w.show());
        field->clear();
        field->setFocus();
        QTest::keyClicks(field, typed);
        QCOMPARE(field->maskedText(), masked);
        QCOMPARE(field->clipText(), clip);
        QCOMPARE(field->isComplete(), complete);
        QCOMPARE(field->isEmptyForm(), clip.isEmpty());
        QCOMPARE(field->maxLength(), mask.size());
    }

    void maskedStoredText_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("masked");
        QTest::addColumn<QString>("clip");
        QTest::newRow("with literals") << "(###) ###-####"
                                       << "(061) 555-1234"
                                       << "(061) 555-1234"
                                       << "0615551234";
        QTest::newRow("bare digits") << "(###) ###-####"
                                     << "0615551234"
                                     << "(061) 555-1234"
                                     << "0615551234";
        QTest::newRow("with prompts") << "##/##/####"
                                      << "12/__/2000"
                                      << "12/__/2000"
                                      << "122000";
        QTest::newRow("empty form") << "##.###-###"
                                    << "__.___-___"
                                    << "__.___-___"
                                    << "";
        QTest::newRow("empty text") << "##.###-###"
                                    << ""
                                    << "__.___-___"
                                    << "";
    }
    void maskedStoredText()
    {
        QFETCH(QString, mask);
        QFETCH(QString, stored);
        QFETCH(QString, masked);
        QFETCH(QString, clip);
        MaskedEdit field(mask);
        QCOMPARE(field.emptyForm(), QString(mask).replace(u'#', u'_'));
        field.setMaskedText(stored);
        QCOMPARE(field.maskedText(), masked);
        QCOMPARE(field.clipText(), clip);
    }

    void maskedEmptiedTakesTypingFromTheStart_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("clear") << 0;
        QTest::newRow("empty masked text") << 1;
        QTest::newRow("line edit setText") << 2;
    }
    void maskedEmptiedTakesTypingFromTheStart()
    {
        // A field emptied by the screen (a new record) and then given the focus
        // takes typing from its first place, not after the old text.
        QFETCH(int, how);
        Window w;
        auto* before = new QLineEdit(w.widget.get());
        auto* field = new MaskedEdit(QStringLiteral("##/##/####"), w.widget.get());
        field->move(0, 40);
        QVERIFY(w.show());
        before->setFocus();
        field->setMaskedText(QStringLiteral("01/01/1999"));
        if (how == 0)
            field->clear();
        else if (how == 1)
            field->setMaskedText(QString());
        else
            field->setText(QString());
        field->setFocus();
        QTest::keyClicks(field, QStringLiteral("3112"));
        QCOMPARE(field->maskedText(), QStringLiteral("31/12/____"));
    }

    void maskedValues_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QTime>("time");
        QTest::newRow("valid date") << "##/##/####"
                                    << "dd/mm/yyyy"
                                    << "29022000" << QDate(2000, 2, 29) << QTime();
        QTest::newRow("no such day") << "##/##/####"
                                     << "dd/mm/yyyy"
                                     << "31022000" << QDate() << QTime();
        QTest::newRow("incomplete date") << "##/##/####"
                                         << "dd/mm/yyyy"
                                         << "310120" << QDate() << QTime();
        QTest::newRow("month") << "##/####"
                               << "mm/yyyy"
                               << "032000" << QDate(2000, 3, 1) << QTime();
        QTest::newRow("hour") << "##:##"
                              << "hh:mm"
                              << "0830" << QDate() << QTime(8, 30);
        QTest::newRow("no such hour") << "##:##"
                                      << "hh:mm"
                                      << "2460" << QDate() << QTime();
    }
    void maskedValues()
    {
        QFETCH(QString, mask);
        QFETCH(QString, format);
        QFETCH(QString, typed);
        QFETCH(QDate, date);
        QFETCH(QTime, time);
        Window w;
        auto* field = new MaskedEdit(mask, w.widget.get());
        field->setDisplayFormat(format);
        QVERIFY(w.show());
        field->setFocus();
        QTest::keyClicks(field, typed);
        QCOMPARE(field->date(), date);
        QCOMPARE(field->time(), time);
        if (date.isValid()) {
            const QString typedForm = field->maskedText();
            field->setDate(date);
            QCOMPARE(field->maskedText(), typedForm);
        }
    }

    void maskedWritesValues()
    {
        MaskedEdit date(QStringLiteral("##/##/####"));
        date.setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
        date.setDate(QDate(2000, 3, 12));
        QCOMPARE(date.maskedText(), QStringLiteral("12/03/2000"));
        date.setDate(QDate());
        QCOMPARE(date.maskedText(), QStringLiteral("__/__/____"));

        MaskedEdit month(QStringLiteral("##/####"));
        month.setDisplayFormat(QStringLiteral("mm/yyyy"));
        month.setDate(QDate(2024, 11, 1));
        QCOMPARE(month.maskedText(), QStringLiteral("11/2024"));

        MaskedEdit hour(QStringLiteral("##:##"));
        hour.setDisplayFormat(QStringLiteral("hh:mm"));
        hour.setTime(QTime(18, 5));
        QCOMPARE(hour.maskedText(), QStringLiteral("18:05"));
    }

    void dropDownListItemData()
    {
        Window w;
        auto* list = new DropDownList(w.widget.get());
        const QStringList names{"Operador", "Gerente", "Supervisor"};
        for (int i = 0; i < names.size(); ++i)
            list->addItem(names.at(i), (i + 1) * 10);
        list->setCurrentIndex(-1);
        QVERIFY(w.show());

        QCOMPARE(list->currentIndex(), -1);
        QCOMPARE(list->currentItemData(), 0);
        QCOMPARE(list->itemData(2), 30);
        QCOMPARE(list->itemData(7), 0);

        QVERIFY(list->selectItemData(20));
        QCOMPARE(list->currentText(), QStringLiteral("Gerente"));
        QCOMPARE(list->currentItemData(), 20);

        list->setFocus();
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->currentText(), QStringLiteral("Supervisor"));
        QCOMPARE(list->currentItemData(), 30);

        QVERIFY(!list->selectItemData(99));
        QCOMPARE(list->currentIndex(), -1);
        QCOMPARE(list->currentItemData(), 0);
    }

    void dropDownOpensOnEntry_data()
    {
        QTest::addColumn<bool>("on");
        QTest::newRow("opens") << true;
        QTest::newRow("stays closed") << false;
    }
    void dropDownOpensOnEntry()
    {
        QFETCH(bool, on);
        Window w;
        auto* before = new QLineEdit(w.widget.get());
        auto* list = new DropDownList(w.widget.get());
        list->move(0, 40);
        for (int i = 0; i <= 5; ++i)
            list->addItem(QString::number(i), i);
        list->setDropDownOnFocus(on);
        QVERIFY(w.show());
        before->setFocus();
        QTest::keyClick(before, Qt::Key_Tab);
        QTRY_VERIFY(list->hasFocus() || list->view()->isVisible());
        QTest::qWait(50);
        QCOMPARE(list->view()->isVisible(), on);
        list->hidePopup();
    }

    void dataCombo()
    {
        QTemporaryDir dir;
        {
            QSqlDatabase db =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("combo"));
            db.setDatabaseName(dir.filePath(QStringLiteral("combo.db")));
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("CREATE TABLE Bancos (Codigo INTEGER, Nome TEXT)")));
            QVERIFY(q.exec(QStringLiteral("INSERT INTO Bancos VALUES (1, 'Brasil'), (237, "
                                          "'Bradesco'), (341, 'Itaú'), (900, 'Fora')")));

            Window w;
            auto* combo = new DataCombo(w.widget.get());
            combo->setRecordSource(
                db,
                QStringLiteral("SELECT Codigo, Nome FROM Bancos WHERE Codigo < ? ORDER BY Nome"),
                {500});
            combo->setListField(QStringLiteral("Nome"));
            combo->setBoundColumn(QStringLiteral("[Codigo]"));
            QVERIFY(w.show());
            QVERIFY(combo->refresh());
            QCOMPARE(combo->count(), 3);
            QCOMPARE(combo->itemText(0), QStringLiteral("Bradesco"));
            QCOMPARE(combo->currentIndex(), -1);
            QCOMPARE(combo->boundText(), QString());

            QVERIFY(combo->setBoundText(QStringLiteral("0341")));
            QCOMPARE(combo->currentText(), QStringLiteral("Itaú"));
            QCOMPARE(combo->boundText(), QStringLiteral("341"));

            // A row added meanwhile shows after a refresh; the choice stays.
            QVERIFY(q.exec(QStringLiteral("INSERT INTO Bancos VALUES (104, 'Caixa')")));
            QVERIFY(combo->refresh());
            QCOMPARE(combo->count(), 4);
            QCOMPARE(combo->boundText(), QStringLiteral("341"));

            combo->setFocus();
            QTest::keyClick(combo, Qt::Key_Up);
            QCOMPARE(combo->currentText(), QStringLiteral("Caixa"));
            QCOMPARE(combo->boundValue().toInt(), 104);

            QVERIFY(!combo->setBoundText(QStringLiteral("900")));
            QCOMPARE(combo->currentIndex(), -1);

            combo->setListField(QStringLiteral("Apelido"));
            QVERIFY(!combo->refresh());
            QVERIFY(combo->lastError().text().contains(QStringLiteral("Apelido")));
            QCOMPARE(combo->count(), 0);

            combo->setRecordSource(db, QStringLiteral("SELECT Codigo, Nome FROM Nada"));
            QVERIFY(!combo->refresh());
            QVERIFY(combo->lastError().isValid());
        }
        QSqlDatabase::removeDatabase(QStringLiteral("combo"));
    }

    void pictureButtonKeys()
    {
        Window w;
        auto* field = new QLineEdit(w.widget.get());
        auto* novo = new PictureButton(QStringLiteral("new"), QStringLiteral("&Novo"),
                                       QStringLiteral("Cria um novo registro."), w.widget.get());
        auto* sair = new PictureButton(QStringLiteral("exit"), QStringLiteral("&Sair"),
                                       QStringLiteral("Sai e fecha esta janela."), w.widget.get());
        place(novo, 120, 900, 795, 855);
        place(sair, 1020, 900, 795, 855);
        QSignalSpy novoClicks(novo, &QAbstractButton::clicked);
        QSignalSpy sairClicks(sair, &QAbstractButton::clicked);
        setCancelButton(w.widget.get(), sair);
        QVERIFY(w.show());
        QCOMPARE(novo->toolTip(), QStringLiteral("Cria um novo registro."));

        field->setFocus();
        QTest::keyClick(field, Qt::Key_N, Qt::AltModifier);
        // A mnemonic shows the button going down before it acts.
        QTRY_COMPARE(novoClicks.count(), 1);

        novo->setFocus();
        QTest::keyClick(novo, Qt::Key_Return);
        QTest::keyClick(novo, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(novoClicks.count(), 3);

        field->setFocus();
        QTest::keyClick(field, Qt::Key_Escape);
        QCOMPARE(sairClicks.count(), 1);

        novo->setEnabled(false);
        sair->setEnabled(false);
        QTest::keyClick(field, Qt::Key_N, Qt::AltModifier);
        QTest::keyClick(field, Qt::Key_Escape);
        QTest::qWait(200);
        QCOMPARE(novoClicks.count(), 3);
        QCOMPARE(sairClicks.count(), 1);
    }

    void pictures_data()
    {
        QTest::addColumn<QString>("name");
        for (const char* name : {"new", "alter", "delete", "ok", "cancel", "first", "previous",
                                 "next", "last", "search", "exit", "plus", "qpx"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void pictures()
    {
        QFETCH(QString, name);
        // Needs the SVG icon plugin at run time (Debian: libqt6svg6).
        QVERIFY2(hasVisiblePixels(icon(name)), qPrintable(name));
    }
};

QTEST_MAIN(TstWidgets)
#include "tst_widgets.moc"
