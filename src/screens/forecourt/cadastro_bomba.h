#pragma once
// The pump-nozzle register: one record per nozzle of company 1 (number, fuel,
// pump serial number, cost and sale prices, tank, island, price type and the
// product its sales are booked under). It is the one register that talks to
// the forecourt automation, and it owns the link for its whole life:
//
//   load        the communicator is asked to pause and then to close, so that
//               the serial port is free; company 1 and the automation switch on
//   activation  the port is opened (every activation, also a return from a box)
//   mode 2      entering the sale price asks the pump for the nozzle's price,
//               which replaces the field's text one timer tick later
//   Ok, mode 2  a changed sale price, once stored, may be sent to the pump
//               (asked first)
//   unload      the port is closed and the communicator started again
//
// Off those paths, two additions: with "Confere Preco Enviado=SIM" a price
// sent to the pump is read back one tick later and compared; and the button
// "Conferir preços" reads every nozzle's price from the pump and shows it
// beside the register's, writing nothing.
#include "data/audit.h"
#include "screens/framework/cadastro.h"
#include "services/money.h"

#include <memory>
#include <optional>

namespace qpx {
class AutomacaoLink;
}

namespace qpx::platform {
class WaitGuard;
}

namespace qpx::screens {

class CadastroBomba : public Cadastro
{
    Q_OBJECT
  public:
    explicit CadastroBomba(QWidget* parent = nullptr);
    ~CadastroBomba() override;

    // The screen's automation link; its waits and clock may be set before the
    // screen is first shown (the load step runs the communicator exchange).
    AutomacaoLink& automacao() { return *m_link; }
    // The sale price that Ok compares with: the one of the record last shown
    // or last stored.
    Money precoVendaSalvo() const { return m_precoSalvo; }

    // Reads every nozzle's price from the pump, one after another under a
    // progress dialog whose Cancelar stops after the nozzle being read, and
    // shows them beside the register's prices. Nothing is written.
    void conferePrecos();

    // What came of a set-price command: the frame carries no reply, so the
    // pump's answer is whether the frame went out (not when the price does
    // not fit the frame, or the port is closed or refused it).
    struct EnvioPreco
    {
        int bico = 0;
        QString combustivel = {}; // the nozzle's fuel code
        Money precoAnterior;
        Money precoNovo;
        bool enviado = false;
    };
    // A price sent read back from the pump and compared with what was sent.
    struct LeituraDeVolta
    {
        int bico = 0;
        Money precoEnviado;                  // as the frame carried it (three decimals)
        std::optional<Money> precoLido = {}; // none when the pump gave no price
        QString semPreco = {};               // why there is none: "bico em uso", ...
        bool confirmado = false;
    };

  protected:
    void Carrega() override;
    void Ativacao() override;
    void MostraRegistro() override;
    bool AntesDeGravar() override;
    void DepoisDeGravar() override;
    void EncerraCadastro() override;

    bool event(QEvent* e) override;
    bool eventFilter(QObject* obj, QEvent* e) override;

  private:
    void precoEnviadoABomba(const EnvioPreco& envio);
    void leDeVolta(int bico, Money precoEnviado);
    void leituraDeVoltaConferida(const LeituraDeVolta& leitura);
    // A row of the audit trail for what the pump was sent or answered.
    void auditaNaBomba(const QString& operacao, int bico, const QList<AuditChange>& mudancas);
    void entradaPrecoVenda();
    void precoLido(const QString& texto);
    std::optional<QString> converteBico(int bico);
    bool automacaoLigada() const;
    Money precoVendaDigitado() const;

    // Closing while the load waits for the communicator: the guard holds the
    // close until the load has stopped, then the screen closes from the event
    // loop and nothing after the close runs.
    void montaGuardaDeEspera();
    bool cargaInterrompida() const;

    std::unique_ptr<AutomacaoLink> m_link;
    std::unique_ptr<platform::WaitGuard> m_guarda;
    bool m_fechada = false;
    // The user typed in the sale price after its reading was asked for: the
    // pump's answer must not overwrite what was typed.
    bool m_precoDigitado = false;
    // Ok of an alteration: the price change the user asked to send, sent only
    // once the register has stored it.
    bool m_mudaNaBomba = false;
    Money m_precoAnterior;
    std::unique_ptr<Entity> m_conversao; // nozzle-conversion table, created on first use
    Money m_precoSalvo;
    bool m_ativandoAgora = false;
};

} // namespace qpx::screens
