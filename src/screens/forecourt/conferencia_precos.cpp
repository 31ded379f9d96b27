/*
 * Presents finished nozzle readings as a summary sentence and a grid, and exports that grid. The
 * constructor copies the readings into m_valores and feeds the grid from the same rows, so the
 * file and the screen hold the same values. The Exportar button, the grid's menu and Ctrl+E all
 * end in exportaPlanilha, which lends m_valores to the spreadsheet writer through LinhasDaTabela.
 * The rows do not change after construction, so a row's index can serve as its paging key.
 */
#include "screens/forecourt/conferencia_precos.h"

#include "services/format.h"
#include "ui/grid.h"
#include "ui/picturebutton.h"
#include "ui/spreadsheetexport.h"
#include "ui/units.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMenu>

namespace qpx::screens {

namespace {
// A nozzle without a pump price carries an invalid QVariant and gets a blank cell, which keeps it
// apart from a price of zero.
QString preco(const QVariant& v)
{
    return v.canConvert<Money>() && v.isValid() ? Format(v.value<Money>(), u"###,##0.0000")
                                                : QString();
}
// The table's rows, already in memory, for the spreadsheet writer, which
// reads its rows forward a page at a time from a source.
class LinhasDaTabela final : public ui::GridSource
{
  public:
    explicit LinhasDaTabela(const QList<QVariantList>& linhas) : m_linhas(linhas) {}

    std::optional<qint64> count() override { return m_linhas.size(); }
    // Starts just past the given row, or at the top for null. With 5 rows and n = 2, null gives
    // rows 0 and 1, row 1 gives 2 and 3, and row 4 gives an empty list, which is the end and not a
    // failure.
    std::optional<QList<ui::GridRow>> after(const ui::GridRow* row, int n) override
    {
        return trecho(row ? row->keys.value(0).toLongLong() + 1 : 0, n);
    }
    std::optional<QList<ui::GridRow>> before(const ui::GridRow* row, int n) override
    {
        // fim is exclusive: the given row is not repeated, and null means the end of the table.
        // The count comes from the clamped start, so before row 1 with n = 2 gives row 0 alone.
        const qint64 fim = row ? row->keys.value(0).toLongLong() : m_linhas.size();
        const qint64 inicio = std::max<qint64>(0, fim - n);
        return trecho(inicio, int(fim - inicio));
    }
    ui::GridError error() const override { return {}; }

  private:
    // Cuts the page short at the end of the table and stores each row's index as its key, which
    // after and before read back to find their place.
    QList<ui::GridRow> trecho(qint64 inicio, int n) const
    {
        QList<ui::GridRow> out;
        for (qint64 i = inicio; i < m_linhas.size() && i < inicio + n; ++i)
            out.append({m_linhas.at(i), {i}});
        return out;
    }

    // A reference, not a copy: the list must outlive this source and stay unchanged while it is
    // read, or the index keys would point at other rows.
    const QList<QVariantList>& m_linhas;
};
} // namespace

QString marcaDaConferencia(LinhaConferencia::Situacao situacao)
{
    using S = LinhaConferencia::Situacao;
    switch (situacao) {
    case S::Igual:
        return {};
    case S::Diferente:
        return QStringLiteral("Preço diferente");
    case S::EmUso:
        return QStringLiteral("Bico em uso");
    case S::SemResposta:
        return QStringLiteral("Sem resposta");
    case S::RespostaInvalida:
        return QStringLiteral("Resposta inválida");
    case S::PortaFechada:
        return QStringLiteral("Porta fechada");
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // that checks enum switches can warn when a new situation lacks its mark.
    return {};
}

// An interrupted reading says so first: 3 nozzles read of 5, one of them in use, gives
// "Conferência interrompida: 3 de 5 bicos conferidos: 1 em uso."
QString ConferenciaPrecos::resumo(const QList<LinhaConferencia>& linhas, int totalBicos)
{
    using S = LinhaConferencia::Situacao;
    const auto conta = [&](S s) {
        return std::count_if(linhas.begin(), linhas.end(),
                             [s](const LinhaConferencia& l) { return l.situacao == s; });
    };
    QString texto =
        linhas.size() < totalBicos ? QStringLiteral("Conferência interrompida: ") : QString();
    texto += QString::number(linhas.size()) + QStringLiteral(" de ") + QString::number(totalBicos) +
             QStringLiteral(" bicos conferidos");
    QStringList partes;
    // The order here is the order in the sentence, and situations with a zero count are left out.
    // Igual is absent on purpose: a new situation missing from this table would be counted as
    // agreeing with the register.
    const struct
    {
        S situacao;
        const char* texto;
    } tipos[] = {{S::Diferente, "com preço diferente"},
                 {S::EmUso, "em uso"},
                 {S::SemResposta, "sem resposta"},
                 {S::RespostaInvalida, "com resposta inválida"},
                 {S::PortaFechada, "não lidos (porta fechada)"}};
    for (const auto& t : tipos)
        if (const auto n = conta(t.situacao))
            partes << QString::number(n) + QLatin1Char(' ') + QString::fromUtf8(t.texto);
    if (partes.isEmpty())
        return texto + (linhas.isEmpty() ? QStringLiteral(".")
                                         : QStringLiteral(", todos com o preço do cadastro."));
    return texto + QStringLiteral(": ") + partes.join(QStringLiteral(", ")) + QLatin1Char('.');
}

ConferenciaPrecos::ConferenciaPrecos(const QList<LinhaConferencia>& linhas, int totalBicos,
                                     QWidget* parent)
    : QDialog(parent)
{
    ui::setupScreen(this, QStringLiteral("frm_conferencia_precos"),
                    QStringLiteral("Conferência de Preços dos Bicos"), 7800, 4695);
    setModal(true);

    auto* lbl = new QLabel(resumo(linhas, totalBicos), this);
    lbl->setObjectName(QStringLiteral("lbl_resumo"));
    ui::place(lbl, 120, 120, 7560, 285);

    m_modelo = new ui::GridModel(this);
    m_modelo->setTrailingEmptyRow(false);
    // The columns follow the order of the values appended to m_valores below, and exportaPlanilha
    // relies on the same positions; move a column and its value together.
    m_modelo->setColumns({{QStringLiteral("Bico"), 705, ui::GridAlign::Right},
                          {QStringLiteral("Combustível"), 2100, ui::GridAlign::Left},
                          {QStringLiteral("Preço do Cadastro"), 1500, ui::GridAlign::Right, preco},
                          {QStringLiteral("Preço da Bomba"), 1500, ui::GridAlign::Right, preco},
                          {QStringLiteral("Conferência"), 1500, ui::GridAlign::Left}});
    for (const LinhaConferencia& l : linhas) {
        m_valores.append({l.bico, l.combustivel, QVariant::fromValue(l.precoCadastro),
                          l.precoBomba ? QVariant::fromValue(*l.precoBomba) : QVariant(),
                          marcaDaConferencia(l.situacao)});
        m_modelo->appendRecord(m_valores.constLast());
    }
    m_grade = new ui::GridView(this);
    m_grade->setObjectName(QStringLiteral("MSFlexGrid"));
    m_grade->setModel(m_modelo);
    ui::place(m_grade, 120, 480, 7560, 3000);
    // Read from the top, as the nozzles were.
    if (!linhas.isEmpty()) m_grade->setCurrentCell(0, 0);
    m_grade->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grade, &QWidget::customContextMenuRequested, this, &ConferenciaPrecos::menuDaGrade);

    auto* exportar =
        new ui::PictureButton(QStringLiteral("planilha"), QStringLiteral("&Exportar"),
                              QStringLiteral("Salva esta tabela como planilha (Ctrl+E)."), this);
    exportar->setObjectName(QStringLiteral("cmd_exportar"));
    ui::place(exportar, 5985, 3660, 795, 855);
    connect(exportar, &QAbstractButton::clicked, this, &ConferenciaPrecos::exportaPlanilha);

    auto* fechar = new ui::PictureButton(QStringLiteral("exit"), QStringLiteral("&Fechar"),
                                         QStringLiteral("Fecha esta janela."), this);
    fechar->setObjectName(QStringLiteral("cmd_fechar"));
    ui::place(fechar, 6885, 3660, 795, 855);
    connect(fechar, &QAbstractButton::clicked, this, &QDialog::accept);
    ui::setCancelButton(this, fechar);
    m_grade->setFocus();
}

void ConferenciaPrecos::exportaPlanilha()
{
    ui::SpreadsheetExport e;
    e.fileName = ui::spreadsheetFileName(windowTitle());
    // The index c ties each column to the value at the same position in the row, so the headings
    // and formats of the grid go along with the data.
    for (int c = 0; c < m_modelo->columns().size(); ++c)
        e.columns << ui::SpreadsheetColumn{m_modelo->columns().at(c), c};
    LinhasDaTabela fonte(m_valores);
    ui::exportToSpreadsheet(fonte, e, this);
}

void ConferenciaPrecos::menuDaGrade(const QPoint& ponto)
{
    if (ui::exportChosenFromMenu(m_grade, ponto)) exportaPlanilha();
}

void ConferenciaPrecos::keyPressEvent(QKeyEvent* e)
{
    // The keypad flag is ignored but other modifiers are not, so Ctrl+Shift+E does not export.
    // Other keys must reach QDialog, which handles Escape.
    if (e->key() == Qt::Key_E && (e->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
        exportaPlanilha();
        return;
    }
    QDialog::keyPressEvent(e);
}

} // namespace qpx::screens
