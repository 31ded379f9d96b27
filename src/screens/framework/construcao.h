#pragma once
// What every screen built from declarations makes alike, a register or a form
// screen: tab pages, frames, free labels and fields, placed in twips, and the
// tab pages turned to a control before it takes the focus.
#include "screens/framework/campo.h"
#include "screens/framework/declaracao.h"

#include <functional>
#include <memory>
#include <vector>

class QGroupBox;
class QLabel;
class QTabWidget;
class QWidget;

namespace qpx::screens {

void posiciona(QWidget* w, const Retangulo& r);

// The tab strip with its empty pages; nullptr when none is declared.
QTabWidget* montaPaginas(QWidget* tela, const PaginasDecl& p);
// A frame on its tab page, or on the screen; enabled when browsing is one of its modes.
QGroupBox* montaQuadro(QWidget* tela, QTabWidget* paginas, const QuadroDecl& q);
// A free label; `aoClicar` set, a left click on it runs it.
QLabel* montaRotulo(QWidget* pai, const RotuloDecl& r, std::function<void()> aoClicar);
// The fields in declaration order, each with its label (named "Label1", ...)
// as its buddy, in the parent that `paiDe` gives for its frame, and the tab
// order as declared.
std::vector<std::unique_ptr<Campo>>
montaCampos(const QList<CampoDecl>& campos, const std::function<QWidget*(const QString&)>& paiDe);

// The field that owns a control: a control inside a field (a button of an
// option pair, the line of an editable list) belongs to that field.
Campo* campoDoControle(const std::vector<std::unique_ptr<Campo>>& campos, const QObject* obj,
                       const QObject* tela);
// Where Enter moves from a field: the control `proximo` names, else the next
// declared field; nullptr from the last one.
QWidget* seguinteAoEnter(const std::vector<std::unique_ptr<Campo>>& campos, const Campo* c,
                         const QString& proximo,
                         const std::function<QWidget*(const QString&)>& controle);

// A control on a tab page that is not showing cannot take the focus: the
// pages that hold it come to the front first.
void viraPaginas(QWidget* w, QWidget* tela);

} // namespace qpx::screens
