// The pump controller's frames byte for byte, the reading of its replies, and
// how a port number becomes a device on this machine.
#include "ambiente.h"

#include "automation/automacaolink.h"
#include "automation/quadros.h"
#include "platform/serialports.h"

#include <QSerialPort>

using namespace qpx;
using namespace qpx::automacao;

namespace {
// Dereferences the parse result unchecked, so pass only text that fromDecimalString accepts; the
// rows here write the decimal point as a dot.
Money preco(const char* texto)
{
    return *Money::fromDecimalString(QString::fromLatin1(texto));
}
} // namespace

// Qt Test runs each slot once per row of the slot with the same name plus _data. A row's values
// must follow the order and the types of its addColumn calls, and QFETCH finds them by column
// name.
class tst_Quadros : public QObject
{
    Q_OBJECT
  private slots:
    void checksum_data()
    {
        QTest::addColumn<QByteArray>("corpo");
        QTest::addColumn<QByteArray>("esperado");
        // The checksum is the byte sum modulo 256 as two hex digits: 38+84+48+49+85 = 304 = 0x130,
        // which leaves 30.
        QTest::newRow("leitura bico 01") << QByteArray("&T01U") << QByteArray("30");
        QTest::newRow("preço novo") << QByteArray("&U01103459") << QByteArray("12");
        // 0x80 + 0x80 = 256 = 0x100: the carry is dropped and both digits stay, as 00.
        QTest::newRow("soma 256 dá 00") << QByteArray("\x80\x80") << QByteArray("00");
        QTest::newRow("abaixo de 16 tem zero") << QByteArray("\x0F") << QByteArray("0F");
        QTest::newRow("maiúsculas") << QByteArray("\xAB") << QByteArray("AB");
        QTest::newRow("vazio") << QByteArray() << QByteArray("00");
    }
    void checksum()
    {
        QFETCH(QByteArray, corpo);
        QFETCH(QByteArray, esperado);
        // Qualified because inside this class the plain name finds the test slot checksum() and
        // not the function under test.
        QCOMPARE(automacao::checksum(corpo), esperado);
    }

    void quadroLeitura_data()
    {
        QTest::addColumn<QString>("bico");
        QTest::addColumn<QByteArray>("quadro");
        QTest::newRow("01") << "01" << QByteArray("(&T01U30)");
        QTest::newRow("12") << "12" << QByteArray("(&T12U32)");
        // A read request carries all the digits of the nozzle, so the frame grows by one byte:
        // 38+84+49+48+48+85 = 352 = 0x160.
        QTest::newRow("três dígitos") << "100" << QByteArray("(&T100U60)");
        // '&'+'T'+'0'+'7'+'U' = 38+84+48+55+85 = 310 -> 0x36
        QTest::newRow("07") << "07" << QByteArray("(&T07U36)");
    }
    void quadroLeitura()
    {
        QFETCH(QString, bico);
        QFETCH(QByteArray, quadro);
        QCOMPARE(quadroLeituraPreco(bico), quadro);
        // The frame just built goes back through the parser, so builder and parser have to agree
        // on type, nozzle and checksum.
        const QuadroRecebido q = analisaQuadro(quadro);
        QCOMPARE(q.tipo, QuadroRecebido::Tipo::LeituraPreco);
        QCOMPARE(q.bico, bico);
        QVERIFY(q.checksumValido);
    }

    void quadroPrecoNovo_data()
    {
        QTest::addColumn<QString>("bico");
        QTest::addColumn<Money>("valor");
        QTest::addColumn<QByteArray>("quadro"); // empty: refused
        // The last four digits before the checksum are the price in thousandths: 3.459 gives 3459.
        // The sum of &U01103459 is 530 = 0x212, hence 12.
        QTest::newRow("3,459") << "01" << preco("3.459") << QByteArray("(&U0110345912)");
        // 3.4595 becomes 3.460, sent as 3460. The sum is 522 = 0x20A, so the checksum needs its
        // leading zero.
        QTest::newRow("arredonda 3 casas")
            << "01" << preco("3.4595") << QByteArray("(&U011034600A)");
        QTest::newRow("zero") << "01" << preco("0") << QByteArray("(&U01100000FD)");
        QTest::newRow("9,999") << "02" << preco("9.999") << QByteArray("(&U0210999922)");
        // 10.000 would be 10000 thousandths, one digit more than the field holds; it is refused,
        // not cut.
        QTest::newRow("10,000 não cabe") << "01" << preco("10") << QByteArray();
        // Below 10 as given but 10.000 once rounded: the limit has to be tested after the
        // rounding.
        QTest::newRow("9,9996 arredonda para 10") << "01" << preco("9.9996") << QByteArray();
        QTest::newRow("negativo") << "01" << preco("-1") << QByteArray();
    }
    void quadroPrecoNovo()
    {
        QFETCH(QString, bico);
        QFETCH(Money, valor);
        QFETCH(QByteArray, quadro);
        // Qualified for the same reason as checksum(): this slot hides the function's name.
        const std::optional<QByteArray> feito = automacao::quadroPrecoNovo(bico, valor);
        if (quadro.isEmpty()) {
            QVERIFY(!feito);
            return;
        }
        QVERIFY(feito);
        QCOMPARE(*feito, quadro);
        const QuadroRecebido q = analisaQuadro(quadro);
        QCOMPARE(q.tipo, QuadroRecebido::Tipo::PrecoNovo);
        QCOMPARE(q.bico, bico);
        // The frame holds three decimals only, so the price read back equals the rounded value:
        // 3.460 for 3.4595.
        QCOMPARE(q.preco, valor.rounded(3));
        QVERIFY(q.checksumValido);
    }

    // A reply to a read-price frame for nozzle "01" ("100" where the row says
    // so): a price only when its length, checksum, digits and nozzle all agree.
    void respostas_data()
    {
        QTest::addColumn<QByteArray>("resposta");
        QTest::addColumn<QString>("bico");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("texto");
        // This local hides the helper preco() for the rest of the function, so no Money can be
        // built with it here.
        const int preco = int(RespostaPreco::Tipo::Preco);
        const int invalida = int(RespostaPreco::Tipo::Invalida);
        // A price reply has 16 bytes. The ten digits after &T start with the nozzle, 01, and end
        // with the price, 3459; the bytes between the parentheses, without the checksum, add up to
        // 625 = 0x271. The text comes back with a decimal comma.
        QTest::newRow("16 com 3459") << QByteArray("(&T011000345971)") << "01" << preco << "3,459";
        // The reply has room for two nozzle digits: 00, the last two of 100, is accepted as its
        // answer. The sum is one lower than above, hence 70.
        QTest::newRow("bico de três dígitos")
            << QByteArray("(&T001000345970)") << "100" << preco << "3,459";
        QTest::newRow("soma errada") << QByteArray("(&T011000345972)") << "01" << invalida << "";
        // The checksum is right for this content (626 = 0x272), so only the comparison with the
        // nozzle asked for can reject it.
        QTest::newRow("outro bico") << QByteArray("(&T021000345972)") << "01" << invalida << "";
        // Here and in the next row the checksum matches too (638 = 0x27E, 631 = 0x277), which
        // leaves the digit check as the only ground for refusal.
        QTest::newRow("letra no preço") << QByteArray("(&T0110003A597E)") << "01" << invalida << "";
        QTest::newRow("sinal no preço") << QByteArray("(&T011000345?77)") << "01" << invalida << "";
        QTest::newRow("16 quaisquer") << QByteArray("ABCDEFGHI0123XYZ") << "01" << invalida << "";
        QTest::newRow("5 ocupado")
            << QByteArray("(B01)") << "01" << int(RespostaPreco::Tipo::Ocupado) << "";
        // One byte less or more than a price reply is Outra and not Invalida: Invalida is for 16
        // bytes whose content fails. An empty reply is Outra as well.
        QTest::newRow("15") << QByteArray(15, 'x') << "01" << int(RespostaPreco::Tipo::Outra) << "";
        QTest::newRow("17") << QByteArray(17, 'x') << "01" << int(RespostaPreco::Tipo::Outra) << "";
        QTest::newRow("vazia") << QByteArray() << "01" << int(RespostaPreco::Tipo::Outra) << "";
    }
    void respostas()
    {
        QFETCH(QByteArray, resposta);
        QFETCH(QString, bico);
        QFETCH(int, tipo);
        QFETCH(QString, texto);
        const RespostaPreco r = interpretaResposta(resposta, bico);
        QCOMPARE(int(r.tipo), tipo);
        QCOMPARE(r.precoTexto, texto);
    }

    void respostasDoSimulador()
    {
        // These are the bytes that respostas() accepts as 3,459, so what the simulator writes is
        // what the reader understands. The literal has 16 bytes, which ties kTamanhoRespostaPreco
        // to that length.
        QCOMPARE(respostaPreco(QStringLiteral("01"), preco("3.459")),
                 QByteArray("(&T011000345971)"));
        QCOMPARE(respostaPreco(QStringLiteral("01"), preco("3.459")).size(), kTamanhoRespostaPreco);
        QCOMPARE(respostaOcupado(QStringLiteral("01")).size(), kTamanhoRespostaOcupado);
    }

    void quadrosRecusados_data()
    {
        QTest::addColumn<QByteArray>("quadro");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<bool>("checksumValido");
        // The right checksum is 30. The frame is still recognised as a price reading, with
        // checksumValido false, so a caller has to look at both fields.
        QTest::newRow("checksum errado")
            << QByteArray("(&T01U31)") << int(QuadroRecebido::Tipo::LeituraPreco) << false;
        QTest::newRow("comando desconhecido")
            << QByteArray("(&X01U30)") << int(QuadroRecebido::Tipo::Desconhecido) << false;
        QTest::newRow("curto") << QByteArray("(&T0)") << int(QuadroRecebido::Tipo::Desconhecido)
                               << false;
        // As long as a valid new-price frame, but with AB among the price digits: the type itself
        // becomes Desconhecido, unlike a frame whose checksum alone is wrong.
        QTest::newRow("preço sem dígitos")
            << QByteArray("(&U0110AB5912)") << int(QuadroRecebido::Tipo::Desconhecido) << false;
    }
    void quadrosRecusados()
    {
        QFETCH(QByteArray, quadro);
        QFETCH(int, tipo);
        QFETCH(bool, checksumValido);
        const QuadroRecebido q = analisaQuadro(quadro);
        QCOMPARE(int(q.tipo), tipo);
        // For an unknown frame the flag is left unchecked; the false in those rows is only a
        // filler.
        if (q.tipo != QuadroRecebido::Tipo::Desconhecido)
            QCOMPARE(q.checksumValido, checksumValido);
    }

    void dispositivoDaPorta_data()
    {
        QTest::addColumn<int>("porta");
        QTest::addColumn<QByteArray>("variavel");
        QTest::addColumn<QString>("dispositivo");
        QTest::addColumn<QString>("descricao");
        // Without a variable, port n maps to /dev/ttyS(n-1): COM1 is ttyS0.
        QTest::newRow("COM1 padrão") << 1 << QByteArray() << "/dev/ttyS0"
                                     << "COM1 (/dev/ttyS0)";
        QTest::newRow("COM2 padrão") << 2 << QByteArray() << "/dev/ttyS1"
                                     << "COM2 (/dev/ttyS1)";
        // QPX_COM2 replaces the default device, and the description shows the replacement.
        QTest::newRow("COM2 pelo ambiente") << 2 << QByteArray("/dev/pts/7") << "/dev/pts/7"
                                            << "COM2 (/dev/pts/7)";
        // Numbering starts at 1: port 0 has no device, and its description drops the parentheses.
        QTest::newRow("porta 0") << 0 << QByteArray() << ""
                                 << "COM0";
    }
    void dispositivoDaPorta()
    {
        QFETCH(int, porta);
        QFETCH(QByteArray, variavel);
        QFETCH(QString, dispositivo);
        QFETCH(QString, descricao);
        const QByteArray nome = "QPX_COM" + QByteArray::number(porta);
        // An empty column means unset, not set to empty. Removing the variable keeps a value
        // inherited from the tester's shell from changing the default rows.
        if (variavel.isEmpty())
            qunsetenv(nome.constData());
        else
            qputenv(nome.constData(), variavel);
        QCOMPARE(serial::dispositivo(porta), dispositivo);
        QCOMPARE(serial::descricao(porta), descricao);
        qunsetenv(nome.constData());
    }

    void configuracaoSerial_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("aceita");
        QTest::addColumn<int>("baud");
        QTest::addColumn<int>("paridade");
        QTest::addColumn<int>("bits");
        QTest::addColumn<int>("parada");
        QTest::newRow("a da automação")
            << "9600,n,8,1" << true << 9600 << int(QSerialPort::NoParity) << 8
            << int(QSerialPort::OneStop);
        // The parity letter is taken in either case: n above, E here.
        QTest::newRow("par, 7, 2") << "4800,E,7,2" << true << 4800 << int(QSerialPort::EvenParity)
                                   << 7 << int(QSerialPort::TwoStop);
        // The zeros of the refused rows are fillers; the test returns before it fetches them.
        QTest::newRow("paridade inválida") << "9600,x,8,1" << false << 0 << 0 << 0 << 0;
        QTest::newRow("faltam partes") << "9600,n,8" << false << 0 << 0 << 0 << 0;
        QTest::newRow("bits demais") << "9600,n,9,1" << false << 0 << 0 << 0 << 0;
    }
    void configuracaoSerial()
    {
        QFETCH(QString, texto);
        QFETCH(bool, aceita);
        // The port is never opened: QSerialPort keeps settings made while closed, so no serial
        // hardware is needed.
        QSerialPort porta;
        QCOMPARE(serial::aplicaConfiguracao(porta, texto), aceita);
        if (!aceita) return;
        QFETCH(int, baud);
        QFETCH(int, paridade);
        QFETCH(int, bits);
        QFETCH(int, parada);
        QCOMPARE(porta.baudRate(), baud);
        QCOMPARE(int(porta.parity()), paridade);
        QCOMPARE(int(porta.dataBits()), bits);
        QCOMPARE(int(porta.stopBits()), parada);
    }

    void portaDaAutomacao_data()
    {
        QTest::addColumn<QByteArray>("ini"); // empty: no file
        QTest::addColumn<int>("porta");
        QTest::newRow("sem arquivo") << QByteArray() << 2;
        QTest::newRow("sem chave") << QByteArray("[CUPOM FISCAL]\r\nOutra=5\r\n") << 2;
        QTest::newRow("3") << QByteArray("[CUPOM FISCAL]\r\nPorta da Automacao=3\r\n") << 3;
        // Section and key match whatever their case, and the blanks around the equals sign and
        // after the value are ignored.
        QTest::newRow("com espaços")
            << QByteArray("[cupom fiscal]\r\nporta da automacao = 4 \r\n") << 4;
        // The value must be a number as a whole: the 3 in COM3 is not picked out, and the default,
        // 2, applies.
        QTest::newRow("não numérico")
            << QByteArray("[CUPOM FISCAL]\r\nPorta da Automacao=COM3\r\n") << 2;
        // 70000 is over 65535. Cut down to 16 bits it would turn into port 4464; the default is
        // expected instead.
        QTest::newRow("além de 16 bits")
            << QByteArray("[CUPOM FISCAL]\r\nPorta da Automacao=70000\r\n") << 2;
    }
    void portaDaAutomacao()
    {
        QFETCH(QByteArray, ini);
        QFETCH(int, porta);
        test::Ambiente amb;
        if (!ini.isEmpty())
            test::Ambiente::escreve(QStringLiteral("c:\\Tolvera.Net\\qpx.ini"), ini);
        QCOMPARE(int(PortaDaAutomacao()), porta);
    }
};

// Runs on a QCoreApplication, so no display is needed. The .moc include has to follow because the
// Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(tst_Quadros)
#include "tst_quadros.moc"
