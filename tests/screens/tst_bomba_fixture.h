#pragma once
// One station for the pump-nozzle register's tests: its machine, its database
// with fuels, products and nozzles, the simulated automation communicator in
// its folders and the simulated pump controller on a real pseudo-terminal.
#include "../automation/ambiente.h"
#include "tst_register_fixture.h"

#include "automation/automacaolink.h"
#include "automation/simuladorbomba.h"
#include "automation/simuladorcomunicador.h"
#include "screens/forecourt/cadastro_bomba.h"

using namespace std::chrono_literals;

namespace bombatest {

using namespace regtest;
using qpx::Money;
using qpx::automacao::MotorBomba;
using qpx::automacao::SimuladorBomba;
using qpx::automacao::SimuladorComunicador;
using Evento = MotorBomba::Evento;

Money preco(const char* texto)
{
    return *Money::fromDecimalString(QString::fromLatin1(texto));
}

inline QVariantMap bico(int empresa, int codigo, const char* venda)
{
    return {{"Empresa", empresa},
            {"Codigo", codigo},
            {"Tipo de Combustivel", "G "},
            {"Preco de Custo", QVariant::fromValue(preco("5.412"))},
            {"Preco de Venda", QVariant::fromValue(preco(venda))},
            {"Numero do Tanque", "1"},
            {"Numero da Ilha", 1},
            {"Tipo de Preco", "V"},
            {"Codigo do Produto", 1},
            {"Numero de Serie", "BX1020A01"}};
}

// Fuels and products of the station, with rows the lists must leave out; one
// nozzle of company 1 (number 9, sold at 5,899) and one of company 7.
inline bool semeia(Ambiente& amb)
{
    const QList<QPair<QString, QVariantMap>> linhas = {
        {"Combustivel", {{"Empresa", 1}, {"Codigo", "G "}, {"Nome", "Gasolina Comum"}}},
        {"Combustivel", {{"Empresa", 1}, {"Codigo", "A "}, {"Nome", "Etanol Hidratado"}}},
        {"Combustivel", {{"Empresa", 7}, {"Codigo", "D "}, {"Nome", "Diesel S10"}}},
        {"Produto", {{"Codigo", 1}, {"Nome", "Gasolina Comum"}, {"Codigo do Grupo", 4}}},
        {"Produto", {{"Codigo", 2}, {"Nome", "Etanol Hidratado"}, {"Codigo do Grupo", 4}}},
        {"Produto", {{"Codigo", 3}, {"Nome", "Óleo 20W50"}, {"Codigo do Grupo", 2}}},
        {"Produto",
         {{"Codigo", 4}, {"Nome", "Querosene"}, {"Codigo do Grupo", 4}, {"Inativo", true}}},
        {"Bomba", bico(1, 9, "5.899")},
        {"Bomba", bico(7, 30, "6.5")},
    };
    for (const auto& [tabela, valores] : linhas)
        if (!amb.grava(tabela, valores)) return false;
    return true;
}

// One station: its machine (QPX_ROOT, the daily log's clock), the database as
// the hand-off of company 7 leaves it, the communicator answering in its
// folders, and the pump controller on port 5 (or a port 5 that cannot open).
struct Posto
{
    qpx::test::Ambiente maquina;
    Ambiente amb;
    SimuladorBomba bomba;
    SimuladorComunicador comunicador{qpx::winpath::map(QStringLiteral("\\\\ESTACAO\\Automacao\\")),
                                     qpx::winpath::map(QStringLiteral("C:\\Automacao\\"))};
    QList<Evento> quadros;
    QStringList comandos;
    QString erro;

    explicit Posto(qpx::test::ScratchDatabase& db) : amb(db, 7)
    {
        qpx::test::Ambiente::escreve(QStringLiteral("c:\\Tolvera.Net\\qpx.ini"),
                                     "[CUPOM FISCAL]\r\nPorta da Automacao=5\r\n");
        qpx::test::Ambiente::escreve(QStringLiteral("C:\\Tolvera\\AutoTolvera\\AutoTolvera.INI"),
                                     "[LOCALIZACAO]\r\nComputador com automacao=ESTACAO\r\n");
        QDir().mkpath(comunicador.pastaPedidos());
        QDir().mkpath(comunicador.pastaRespostas());
        QObject::connect(&comunicador, &SimuladorComunicador::pedidoTratado,
                         [this](const SimuladorComunicador::Pedido& p) { comandos << p.comando; });
        comunicador.inicia(5);
        QObject::connect(&bomba, &SimuladorBomba::evento,
                         [this](const Evento& e) { quadros << e; });
    }
    ~Posto() { qunsetenv("QPX_COM5"); }

    bool prepara(bool comPorta = true)
    {
        if (!semeia(amb)) {
            erro = amb.erro;
            return false;
        }
        if (!comPorta) {
            qputenv("QPX_COM5", (maquina.raiz() + "/sem-porta").toLocal8Bit());
            return true;
        }
        if (!bomba.abre()) {
            erro = bomba.erro();
            return false;
        }
        qputenv("QPX_COM5", bomba.dispositivo().toLocal8Bit());
        return true;
    }

    // The register as the launcher opens it, with the communicator's wait cut
    // from 7 s to what the simulator needs.
    bool abre(Tela& t)
    {
        auto* tela = qobject_cast<qpx::screens::CadastroBomba*>(t.w.get());
        if (!tela) return false;
        prepara(tela->automacao());
        return t.abre();
    }
    static void prepara(qpx::AutomacaoLink& link, std::chrono::milliseconds espera = 1500ms)
    {
        link.setRelogio([] { return qpx::test::kMomento; });
        link.setNomeHost([] { return QStringLiteral("CAIXA01"); });
        link.setEsperaResposta(espera, 5ms);
    }

    // The stored nozzle, read back through its entity object.
    std::unique_ptr<qpx::Entity> gravado(int codigo)
    {
        auto e = qpx::makeEntity(amb.banco.db(), u"Bomba");
        return e->Localiza({1, codigo}) ? std::move(e) : nullptr;
    }
};

inline qpx::screens::CadastroBomba* tela(const Tela& t)
{
    return qobject_cast<qpx::screens::CadastroBomba*>(t.w.get());
}

} // namespace bombatest

#define PREPARA(posto, ...) QVERIFY2((posto).prepara(__VA_ARGS__), qPrintable((posto).erro))
#define ABRE_BOMBA(posto, tela) QVERIFY2((posto).abre(tela), "the register screen did not open")
