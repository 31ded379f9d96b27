#pragma once
// The browse grid of a register: its columns, the grid query built from the
// declaration, the fill and the rule that the grid's chosen row shows its
// record. The register owns one and gives it what only the register knows:
// which columns hold the key, and how to show the record of a key.
//
//   m_gradeCadastro = new GradeCadastro(m_decl.grade, porEmpresa(), {0}, this,
//                                       [this](const QStringList& chave) { ... });
//   m_gradeCadastro->preenche(mostraUltima);
#include "screens/framework/cadastro.h"
#include "screens/lookup/keysetsource.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>

namespace qpx::ui {
enum class GridAlign;
class GridModel;
class GridSource;
class GridView;
} // namespace qpx::ui

namespace qpx::screens {

// How a grid column (the browse grid's, an item grid's) puts its texts.
ui::GridAlign alinhamentoDaColuna(Alinhamento a);

class GradeCadastro : public QObject
{
    Q_OBJECT
  public:
    // `mostra` gets the texts of the key columns (`colunasChave`, shown
    // columns) of a chosen record row.
    GradeCadastro(const GradeDecl& decl, bool porEmpresa, QList<int> colunasChave, QWidget* tela,
                  std::function<void(const QStringList& chave)> mostra);

    ui::GridView* view() const { return m_view; }
    ui::GridModel* modelo() const { return m_modelo; }
    // The SELECT last built for the grid.
    QString consulta() const { return m_consulta; }

    // Only the header row and the empty row, with the declared columns.
    void formata();
    // Runs the grid query. With `mostraUltima` the last record's key goes to
    // `mostra`, as filling row by row would leave it. A failure is shown as
    // "Erro de Consulta" and the grid keeps what it had.
    //
    // With `adiaUltima` as well, the last record is only noted: the load's
    // fill is followed by the activation, which shows the last record by key
    // in its place. Reading the grid's last row costs a sort of the whole
    // table where the engine cannot read the name order from an index.
    void preenche(bool mostraUltima, bool adiaUltima = false);
    // The grid's first page read ahead by the thread that opens the connection
    // (at the program's start), while the screen is being made: null when no
    // opening is under way. The fill takes it when its query is still the same.
    struct LeituraAntecipada
    {
        std::unique_ptr<ui::GridSource> fonte;
        QString consulta;
        QVariantList params;
    };
    static std::unique_ptr<LeituraAntecipada> leAntecipado(const GradeDecl& decl, bool porEmpresa);
    void adotaLeitura(std::unique_ptr<LeituraAntecipada> leitura);
    // The noted last record: shown now, or given up for the record shown instead.
    void mostraUltimaAdiada();
    void esqueceUltimaAdiada() { m_ultimaAdiada = false; }

  private:
    lookup::KeysetQuery montaConsulta();
    void linha(int linha);
    void mostraUltimaLinha();
    void erroDeConsulta(int numero, const QString& descricao);

    GradeDecl m_decl;
    bool m_porEmpresa;
    QList<int> m_colunasChave;
    std::function<void(const QStringList&)> m_mostra;
    ui::GridModel* m_modelo = nullptr;
    ui::GridView* m_view = nullptr;
    QString m_consulta;
    bool m_ultimaAdiada = false;
    std::unique_ptr<LeituraAntecipada> m_adiante;
};

} // namespace qpx::screens
