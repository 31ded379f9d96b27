#pragma once
// The result of a price conference of the pump-nozzle register: every nozzle
// read from the pump controller beside the price the register holds, with a
// mark where they differ or the nozzle gave no price. Nothing of it is
// written to the database or to the pump; the table can be saved as a
// spreadsheet as a lookup's result is (Ctrl+E, the grid's menu, Exportar).
#include "services/money.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QVariantList>

#include <optional>

namespace qpx::ui {
class GridModel;
class GridView;
} // namespace qpx::ui

namespace qpx::screens {

struct LinhaConferencia
{
    enum class Situacao { Igual, Diferente, EmUso, SemResposta, RespostaInvalida, PortaFechada };
    int bico = 0;
    QString combustivel = {};
    Money precoCadastro = {};
    std::optional<Money> precoBomba = {}; // none when the nozzle gave no price
    Situacao situacao = Situacao::SemResposta;
};

// The mark of the table's last column: empty when the pump charges the
// register's price.
QString marcaDaConferencia(LinhaConferencia::Situacao situacao);

class ConferenciaPrecos : public QDialog
{
    Q_OBJECT
  public:
    // `linhas` are the nozzles read, out of `totalBicos` of the register (fewer
    // when the user stopped the reading).
    ConferenciaPrecos(const QList<LinhaConferencia>& linhas, int totalBicos,
                      QWidget* parent = nullptr);

    // "5 de 5 bicos conferidos: 1 com preço diferente, 1 em uso."
    static QString resumo(const QList<LinhaConferencia>& linhas, int totalBicos);

    ui::GridModel* modelo() const { return m_modelo; }

    // Saves the table as a spreadsheet, the file chosen by the user.
    void exportaPlanilha();

  protected:
    void keyPressEvent(QKeyEvent* e) override;

  private:
    void menuDaGrade(const QPoint& ponto);

    QList<QVariantList> m_valores; // the table's rows, as the grid and the file take them
    ui::GridModel* m_modelo = nullptr;
    ui::GridView* m_grade = nullptr;
};

} // namespace qpx::screens
