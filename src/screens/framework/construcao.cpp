/*
 * Turns declaration structs into Qt widgets and answers the focus questions that follow from them.
 * Pages come first, since a frame may sit on one, then frames, then labels and fields, whose
 * parents are supplied by the caller. Widgets belong to their Qt parent, while the Campo objects
 * belong to the returned vector. That vector's order is the declared order, and both the tab chain
 * and the Enter fallback rest on it.
 */
#include "screens/framework/construcao.h"

#include "ui/units.h"

#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QTabWidget>

namespace qpx::screens {

namespace {

// Geral falls to the default and so to the left: nothing here looks at whether a text reads as a
// number.
Qt::Alignment alinhamentoDe(Alinhamento a)
{
    switch (a) {
    case Alinhamento::Centro:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case Alinhamento::Direita:
        return Qt::AlignRight | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// A free label that runs a step of the screen when clicked (the suite's
// clickable captions); a plain label otherwise.
class RotuloLivre : public QLabel
{
  public:
    RotuloLivre(const QString& texto, QWidget* pai, std::function<void()> aoClicar)
        : QLabel(texto, pai), m_aoClicar(std::move(aoClicar))
    {
        if (m_aoClicar) setCursor(Qt::PointingHandCursor);
    }

  protected:
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        QLabel::mouseReleaseEvent(e);
        // The release must fall inside the label, so a press dragged off it before letting go runs
        // nothing.
        if (m_aoClicar && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
            m_aoClicar();
    }

  private:
    std::function<void()> m_aoClicar;
};

} // namespace

void posiciona(QWidget* w, const Retangulo& r)
{
    ui::place(w, r.esquerda, r.topo, r.largura, r.altura);
}

QTabWidget* montaPaginas(QWidget* tela, const PaginasDecl& p)
{
    if (p.titulos.isEmpty()) return nullptr;
    auto* paginas = new QTabWidget(tela);
    paginas->setObjectName(p.nome);
    posiciona(paginas, p.pos);
    for (const QString& t : p.titulos)
        paginas->addTab(new QWidget(paginas), t);
    return paginas;
}

// With `pagina` at 0 or above, `paginas` must be non-null and hold that page;
// problemasDaDeclaracao reports a frame whose page number is too high. The position then counts
// from the page's corner.
QGroupBox* montaQuadro(QWidget* tela, QTabWidget* paginas, const QuadroDecl& q)
{
    QWidget* pai = q.pagina >= 0 ? paginas->widget(q.pagina) : tela;
    auto* frame = new QGroupBox(q.titulo, pai);
    frame->setObjectName(q.nome);
    posiciona(frame, q.pos);
    frame->setEnabled(q.modos.contem(Modo::Navegando));
    return frame;
}

QLabel* montaRotulo(QWidget* pai, const RotuloDecl& r, std::function<void()> aoClicar)
{
    auto* rotulo = new RotuloLivre(r.texto, pai, std::move(aoClicar));
    rotulo->setObjectName(r.nome);
    rotulo->setAlignment(alinhamentoDe(r.alinhamento));
    if (r.negrito) {
        QFont f = rotulo->font();
        f.setBold(true);
        rotulo->setFont(f);
    }
    if (r.moldura) rotulo->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    posiciona(rotulo, r.pos);
    return rotulo;
}

std::vector<std::unique_ptr<Campo>>
montaCampos(const QList<CampoDecl>& campos, const std::function<QWidget*(const QString&)>& paiDe)
{
    std::vector<std::unique_ptr<Campo>> out;
    int n = 0;
    for (const CampoDecl& d : campos) {
        QWidget* pai = paiDe(d.x.quadro);
        QLabel* rotulo = nullptr;
        if (!d.rotulo.isEmpty() && d.tipo != Tipo::Marca) {
            rotulo = new QLabel(d.rotulo, pai);
            // The number advances only when a label is made: if the second of three fields has
            // none, the third gets "Label2".
            rotulo->setObjectName(QStringLiteral("Label%1").arg(++n));
            posiciona(rotulo, d.posRotulo);
        }
        auto campo = std::make_unique<Campo>(d, pai);
        posiciona(campo->widget(), d.pos);
        if (rotulo) rotulo->setBuddy(campo->widget());
        out.push_back(std::move(campo));
    }
    // Each call places one widget after the one before it, so the pairs must run front to back to
    // form a single chain.
    for (size_t i = 1; i < out.size(); ++i)
        QWidget::setTabOrder(out[i - 1]->widget(), out[i]->widget());
    return out;
}

// Climbs from the control through its parents and stops at the screen, so the innermost field
// wins. A null `obj`, or one outside the fields, gives nullptr.
Campo* campoDoControle(const std::vector<std::unique_ptr<Campo>>& campos, const QObject* obj,
                       const QObject* tela)
{
    for (; obj && obj != tela; obj = obj->parent())
        for (const auto& c : campos)
            if (c->widget() == obj) return c.get();
    return nullptr;
}

QWidget* seguinteAoEnter(const std::vector<std::unique_ptr<Campo>>& campos, const Campo* c,
                         const QString& proximo,
                         const std::function<QWidget*(const QString&)>& controle)
{
    QWidget* destino = proximo.isEmpty() ? nullptr : controle(proximo);
    // A name that `controle` cannot resolve falls back to the next field too. Writing i + 1 < size
    // keeps an empty list from wrapping the unsigned count.
    if (!destino)
        for (size_t i = 0; i + 1 < campos.size(); ++i)
            if (campos[i].get() == c) destino = campos[i + 1]->widget();
    return destino;
}

// Climbs to the screen instead of stopping at the first page found, so with nested tab widgets
// each level is turned.
void viraPaginas(QWidget* w, QWidget* tela)
{
    // A page sits in the tab widget's stack, so the tab widget is its grandparent.
    for (QWidget* p = w; p && p != tela; p = p->parentWidget()) {
        QWidget* pilha = p->parentWidget();
        auto* abas = pilha ? qobject_cast<QTabWidget*>(pilha->parentWidget()) : nullptr;
        if (abas && abas->indexOf(p) >= 0) abas->setCurrentWidget(p);
    }
}

} // namespace qpx::screens
