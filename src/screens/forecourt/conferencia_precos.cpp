#include "screens/forecourt/conferencia_precos.h"

#include "services/format.h"
#include "ui/grid.h"
#include "ui/picturebutton.h"
#include "ui/units.h"

#include <QLabel>

namespace qpx::screens {

namespace {
QString preco(const QVariant& v)
{
    return v.canConvert<Money>() && v.isValid() ? Format(v.value<Money>(), u"###,##0.0000")
                                                : QString();
}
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
    return {};
}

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
    m_modelo->setColumns({{QStringLiteral("Bico"), 705, ui::GridAlign::Right},
                          {QStringLiteral("Combustível"), 2100, ui::GridAlign::Left},
                          {QStringLiteral("Preço do Cadastro"), 1500, ui::GridAlign::Right, preco},
                          {QStringLiteral("Preço da Bomba"), 1500, ui::GridAlign::Right, preco},
                          {QStringLiteral("Conferência"), 1500, ui::GridAlign::Left}});
    for (const LinhaConferencia& l : linhas)
        m_modelo->appendRecord({l.bico, l.combustivel, QVariant::fromValue(l.precoCadastro),
                                l.precoBomba ? QVariant::fromValue(*l.precoBomba) : QVariant(),
                                marcaDaConferencia(l.situacao)});
    auto* grade = new ui::GridView(this);
    grade->setObjectName(QStringLiteral("MSFlexGrid"));
    grade->setModel(m_modelo);
    ui::place(grade, 120, 480, 7560, 3000);
    // Read from the top, as the nozzles were.
    if (!linhas.isEmpty()) grade->setCurrentCell(0, 0);

    auto* fechar = new ui::PictureButton(QStringLiteral("exit"), QStringLiteral("&Fechar"),
                                         QStringLiteral("Fecha esta janela."), this);
    fechar->setObjectName(QStringLiteral("cmd_fechar"));
    ui::place(fechar, 6885, 3660, 795, 855);
    connect(fechar, &QAbstractButton::clicked, this, &QDialog::accept);
    ui::setCancelButton(this, fechar);
    grade->setFocus();
}

} // namespace qpx::screens
