#pragma once
// frm_cadastro: the small window that starts a run. It reads the settings,
// connects, reads the hand-off file, opens the one register screen that file
// names, and ends the program when that screen closes.
#include "data/connection.h"
#include "services/globals.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

namespace qpx {
class Database;
}

namespace qpx::launch {

class Launcher final : public QWidget
{
    Q_OBJECT
  public:
    explicit Launcher(QWidget* parent = nullptr);
    ~Launcher() override;

    // The load step: settings, kind, data-access object and connection. False when
    // the program must stop before any screen (the user has been told why).
    bool carrega();
    // Shows the launcher and runs its first activation from the event loop.
    void inicia();

    int codigoSaida() const { return m_codigoSaida; }
    QWidget* telaAberta() const { return m_tela; }

  signals:
    void terminou(int codigo);

  protected:
    bool event(QEvent* e) override;

  private:
    // The register that the hand-off file names, made while the connection
    // opens; undone when the run stops before showing it.
    void preparaTela();
    void descartaTelaPreparada();
    // The hand-off values as they were before the screen was made from them.
    void restauraChamada();
    void primeiraAtivacao();
    void iniciaAuditoria();
    void AbreCadastro();
    void FinalizaPrograma(int codigo);
    void ativacao();

    bool m_cadastroAberto = false;
    bool m_telaMostrada = false;
    bool m_finalizado = false;
    int m_codigoSaida = 0;
    std::unique_ptr<Database> m_dados;
    QString m_nomeConexaoSessao;
    QPointer<QWidget> m_tela;
    bool m_conectado = false;
    QWidget* m_telaPreparada = nullptr;
    bool m_trilhaVerificada = false;
    QByteArray m_conteudoPreparado;
    // The hand-off values before the screen was made from the file's.
    std::optional<DadosChamadaT> m_chamadaAntes;
};

} // namespace qpx::launch
