#include "screens/framework/cadastro.h"

#include "data/acesso.h"
#include "data/database.h"
#include "data/entities.h"
#include "screens/framework/gradecadastro.h"
#include "screens/framework/helpers.h"
#include "screens/registry.h"
#include "services/format.h"
#include "services/globals.h"
#include "services/messages.h"
#include "services/numbers.h"
#include "ui/grid.h"
#include "ui/picturebutton.h"
#include "ui/textfield.h"
#include "ui/units.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>

namespace qpx::screens {

namespace {

bool tipoInteiro(ColumnKind k)
{
    return k == ColumnKind::Integer16 || k == ColumnKind::Integer32;
}

QString textoDoValor(const QVariant& valor, ColumnKind kind, const QString& formato)
{
    switch (kind) {
    case ColumnKind::Integer16:
    case ColumnKind::Integer32:
        return formato.isEmpty() ? QString::number(valor.toLongLong())
                                 : Format(valor.toLongLong(), formato);
    case ColumnKind::Money:
        return Format(valor.value<Money>(), formato);
    case ColumnKind::Date:
        return Format(valor.toDate(), formato.isEmpty() ? QStringLiteral("dd/mm/yyyy") : formato);
    default:
        return valor.toString();
    }
}

} // namespace

Cadastro::Cadastro(CadastroDecl declaracao, QWidget* parent)
    : QWidget(parent), m_decl(std::move(declaracao))
{
    montaTela();
    // Before any record is shown the code is its type's empty value.
    m_codigoAtual = codigoDe(QString());
    // The screen sees every key before its controls do.
    qApp->installEventFilter(this);
}

Cadastro::~Cadastro()
{
    qApp->removeEventFilter(this);
}

ui::PictureButton* Cadastro::criaBotao(QWidget* pai, const char* nome, const char* figura,
                                       const QString& legenda, const QString& dica)
{
    auto* b = new ui::PictureButton(QLatin1String(figura), legenda, dica, pai);
    b->setObjectName(QLatin1String(nome));
    return b;
}

void Cadastro::montaTela()
{
    ui::setupScreen(this, m_decl.programa, m_decl.titulo, m_decl.largura, m_decl.altura);
    auto place = [](QWidget* w, const Retangulo& r) {
        ui::place(w, r.esquerda, r.topo, r.largura, r.altura);
    };

    m_dados = new QGroupBox(this);
    m_dados->setObjectName(QStringLiteral("frm_dados"));
    place(m_dados, m_decl.dados);
    // Fields take input only in modes 1 and 2.
    m_dados->setEnabled(false);
    int n = 0;
    for (const CampoDecl& d : m_decl.campos) {
        auto* rotulo = new QLabel(d.rotulo, m_dados);
        rotulo->setObjectName(QStringLiteral("Label%1").arg(++n));
        place(rotulo, d.posRotulo);
        auto* f = new ui::TextField(d.tamanho, m_dados);
        f->setObjectName(d.controle);
        place(f, d.pos);
        f->setSelectAllOnEntry(d.filtro == Filtro::Numeros);
        rotulo->setBuddy(f);
        m_campos << f;
        if (d.controle == QLatin1String("txt_codigo")) m_codigo = f;
        if (d.controle == QLatin1String("txt_nome")) m_nome = f;
    }

    if (!m_decl.grade.colunas.isEmpty()) {
        m_gradeCadastro = new GradeCadastro(m_decl.grade, porEmpresa(), this,
                                            [this](const QString& c) { linhaDaGrade(c); });
        m_grade = m_gradeCadastro->view();
        m_modelo = m_gradeCadastro->modelo();
    }

    const BotoesDecl& b = m_decl.botoes;
    auto linha = [&](ui::PictureButton* botao, int esquerda) {
        ui::place(botao, esquerda, b.topo, 795, 855);
    };
    auto* novo = criaBotao(this, "cmd_novo", "new", QStringLiteral("&Novo"),
                           QStringLiteral("Cria um novo registro."));
    linha(novo, b.novo);
    auto* alterar = criaBotao(this, "cmd_alterar", "alter", QStringLiteral("&Alterar"),
                              QStringLiteral("Altera o registro atual."));
    linha(alterar, b.alterar);
    auto* excluir = criaBotao(this, "cmd_excluir", "delete", QStringLiteral("&Excluir"),
                              QStringLiteral("Exclui o registro atual."));
    linha(excluir, b.excluir);
    if (b.pesquisa >= 0) {
        auto* pesquisa = criaBotao(this, "cmd_pesquisa", "search", QStringLiteral("&Pesquisa"),
                                   QStringLiteral("Pesquisa um registro específico."));
        linha(pesquisa, b.pesquisa);
        connect(pesquisa, &QAbstractButton::clicked, this, [this] { Pesquisa(); });
    }
    auto* sair = criaBotao(this, "cmd_sair", "exit", QStringLiteral("&Sair"),
                           QStringLiteral("Sai e fecha esta janela."));
    linha(sair, b.sair);

    m_move = new QGroupBox(this);
    m_move->setObjectName(QStringLiteral("frm_move"));
    ui::place(m_move, b.moveEsquerda, b.moveTopo, 2175, 975);
    auto* primeiro = criaBotao(m_move, "cmd_primeiro", "first", {},
                               QStringLiteral("Vai para o primeiro registro."));
    ui::place(primeiro, 120, 240, 375, 615);
    auto* anterior = criaBotao(m_move, "cmd_anterior", "previous", {},
                               QStringLiteral("Vai para o registro anterior."));
    ui::place(anterior, 600, 240, 375, 615);
    auto* proximo = criaBotao(m_move, "cmd_proximo", "next", {},
                              QStringLiteral("Vai para o próximo registro."));
    ui::place(proximo, 1200, 240, 375, 615);
    auto* ultimo =
        criaBotao(m_move, "cmd_ultimo", "last", {}, QStringLiteral("Vai para o último registro."));
    ui::place(ultimo, 1680, 240, 375, 615);

    auto* ok = criaBotao(this, "cmd_ok", "ok", QStringLiteral("&Ok"),
                         QStringLiteral("Confirma o registro atual."));
    linha(ok, b.ok);
    auto* cancelar = criaBotao(this, "cmd_cancelar", "cancel", QStringLiteral("&Cancelar"),
                               QStringLiteral("Cancela o registro atual."));
    linha(cancelar, b.cancelar);
    // Ok and Cancelar lie where the navigation frame is: one or the other shows.
    ok->hide();
    cancelar->hide();

    connect(novo, &QAbstractButton::clicked, this, &Cadastro::novo);
    connect(alterar, &QAbstractButton::clicked, this, &Cadastro::alterar);
    connect(excluir, &QAbstractButton::clicked, this, &Cadastro::excluir);
    connect(sair, &QAbstractButton::clicked, this, &Cadastro::sai);
    connect(primeiro, &QAbstractButton::clicked, this, &Cadastro::primeiro);
    connect(anterior, &QAbstractButton::clicked, this, &Cadastro::anterior);
    connect(proximo, &QAbstractButton::clicked, this, &Cadastro::proximo);
    connect(ultimo, &QAbstractButton::clicked, this, &Cadastro::ultimo);
    connect(ok, &QAbstractButton::clicked, this, &Cadastro::confirma);
    connect(cancelar, &QAbstractButton::clicked, this, &Cadastro::cancela);
}

ui::TextField* Cadastro::campo(const QString& controle) const
{
    for (ui::TextField* f : m_campos)
        if (f->objectName() == controle) return f;
    return nullptr;
}

ui::PictureButton* Cadastro::botao(const QString& controle) const
{
    return findChild<ui::PictureButton*>(controle);
}

const CampoDecl* Cadastro::declDe(const QObject* campo) const
{
    for (int i = 0; i < m_campos.size(); ++i)
        if (m_campos[i] == campo) return &m_decl.campos[i];
    return nullptr;
}

Entity& Cadastro::entidade()
{
    if (!m_entidade) {
        m_entidade = makeEntity(acessoDados(), m_decl.programa);
        if (!m_entidade) qFatal("No entity object is declared for %s", qPrintable(m_decl.programa));
    }
    return *m_entidade;
}

bool Cadastro::porEmpresa() const
{
    const EntityDecl* d = entityDeclFor(m_decl.programa);
    const TableDecl* t = d ? findTable(d->table) : nullptr;
    return t && t->companyScoped;
}

QVariantList Cadastro::escopo() const
{
    if (porEmpresa()) return {int(globals().DadosChamada.Empresa)};
    return {};
}

QVariantList Cadastro::chave(const QVariant& codigo) const
{
    return escopo() << codigo;
}

QString Cadastro::propriedadeCodigo() const
{
    if (const CampoDecl* d = m_codigo ? declDe(m_codigo) : nullptr) return d->propriedade;
    return QStringLiteral("Codigo");
}

QVariant Cadastro::codigoDe(const QString& texto) const
{
    const EntityDecl* d = entityDeclFor(m_decl.programa);
    const TableDecl* t = d ? findTable(d->table) : nullptr;
    const ColumnDecl* c = t ? t->column(propriedadeCodigo()) : nullptr;
    if (c && !tipoInteiro(c->kind)) return texto;
    return ValorNumerico(texto);
}

// ---------------------------------------------------------------- life cycle

void Cadastro::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    m_controleAtivacao.aoMostrar();
}

bool Cadastro::event(QEvent* e)
{
    m_controleAtivacao.aoEvento(e);
    return QWidget::event(e);
}

void Cadastro::closeEvent(QCloseEvent* e)
{
    if (!m_encerrada) {
        m_encerrada = true;
        EncerraCadastro();
    }
    QWidget::closeEvent(e);
}

bool Cadastro::abreModal(const QString& programa)
{
    const Fabrica fabrica = fabricaDe(programa);
    QWidget* tela = fabrica ? fabrica() : nullptr;
    if (!tela) return false;
    tela->setAttribute(Qt::WA_DeleteOnClose);
    tela->setWindowModality(Qt::ApplicationModal);
    QEventLoop espera;
    connect(tela, &QObject::destroyed, &espera, &QEventLoop::quit);
    tela->show();
    espera.exec(QEventLoop::DialogExec);
    return true;
}

void Cadastro::Carrega()
{
    setCursor(Qt::ArrowCursor);
    CentralizaTela(this);
    PreencheGrade();
}

void Cadastro::Ativacao()
{
    DesabilitaBotoes();
    if (entidade().Ultimo(escopo())) {
        MostraRegistro();
        HabilitaBotoes();
    } else {
        botao(QStringLiteral("cmd_novo"))->setEnabled(true);
        botao(QStringLiteral("cmd_sair"))->setEnabled(true);
    }
    botao(QStringLiteral("cmd_novo"))->setFocus();
}

void Cadastro::EncerraCadastro()
{
    m_entidade.reset();
}

void Cadastro::estadoTabelaVazia()
{
    DesabilitaBotoes();
    botao(QStringLiteral("cmd_novo"))->setEnabled(true);
    botao(QStringLiteral("cmd_sair"))->setEnabled(true);
    botao(QStringLiteral("cmd_novo"))->setFocus();
}

// ---------------------------------------------------------------- the hooks

void Cadastro::LimpaCampos()
{
    for (ui::TextField* f : m_campos)
        f->clear();
}

void Cadastro::MostraRegistro()
{
    Entity& e = entidade();
    m_codigoAtual = e.value(propriedadeCodigo());
    for (int i = 0; i < m_campos.size(); ++i) {
        const CampoDecl& d = m_decl.campos[i];
        if (d.propriedade.isEmpty()) continue;
        const ColumnDecl* c = e.table().column(d.propriedade);
        if (!c) continue;
        m_campos[i]->setText(textoDoValor(e.value(d.propriedade), c->kind, d.formato));
    }
    m_dados->setEnabled(false);
}

void Cadastro::AtribuiCampos()
{
    Entity& e = entidade();
    if (porEmpresa() && !e.setValue(u"Empresa", int(globals().DadosChamada.Empresa)))
        throw ErroConfirmacao{e.lastError()};
    for (int i = 0; i < m_campos.size(); ++i) {
        const CampoDecl& d = m_decl.campos[i];
        if (d.propriedade.isEmpty()) continue;
        const ColumnDecl* c = e.table().column(d.propriedade);
        if (!c) continue;
        const QString texto = m_campos[i]->text();
        QVariant valor = texto;
        if (tipoInteiro(c->kind)) {
            bool ok = false;
            const int n = texto.trimmed().toInt(&ok);
            if (!ok) throw ErroConfirmacao{QStringLiteral("Tipos incompatíveis.")};
            const bool cabe = c->kind == ColumnKind::Integer32 || (n >= -32768 && n <= 32767);
            if (!cabe) throw ErroConfirmacao{QStringLiteral("Estouro.")};
            valor = n;
        } else if (c->kind == ColumnKind::Money) {
            valor = QVariant::fromValue(ConverteNumero(texto));
        }
        if (!e.setValue(d.propriedade, valor)) throw ErroConfirmacao{e.lastError()};
    }
}

void Cadastro::DesabilitaBotoes()
{
    for (const char* nome : {"cmd_novo", "cmd_alterar", "cmd_excluir", "cmd_pesquisa", "cmd_sair"})
        if (auto* b = botao(QLatin1String(nome))) b->setEnabled(false);
    if (m_grade) m_grade->setEnabled(false);
    m_move->hide();
    botao(QStringLiteral("cmd_ok"))->hide();
    botao(QStringLiteral("cmd_cancelar"))->hide();
}

void Cadastro::HabilitaBotoes()
{
    for (const char* nome : {"cmd_novo", "cmd_excluir", "cmd_alterar", "cmd_pesquisa", "cmd_sair"})
        if (auto* b = botao(QLatin1String(nome))) b->setEnabled(true);
    if (m_grade) m_grade->setEnabled(true);
    botao(QStringLiteral("cmd_ok"))->hide();
    botao(QStringLiteral("cmd_cancelar"))->hide();
    m_move->show();
    if (m_codigo) m_codigo->setEnabled(true);
}

void Cadastro::PreparaInclusao()
{
    m_modo = Incluindo;
    DesabilitaBotoes();
    botao(QStringLiteral("cmd_novo"))->setEnabled(false);
    botao(QStringLiteral("cmd_ok"))->show();
    botao(QStringLiteral("cmd_cancelar"))->show();
    if (!m_codigo) return;
    m_codigo->setText(QStringLiteral("0"));
    Entity& e = entidade();
    if (e.Ultimo(escopo())) m_codigo->setText(e.value(propriedadeCodigo()).toString());
    m_codigo->setText(Format(ValorNumerico(m_codigo->text()) + 1, m_decl.padraoCodigo));
}

bool Cadastro::ValidaCampos()
{
    for (const ValidacaoDecl& v : m_decl.validacoes) {
        ui::TextField* f = campo(v.controle);
        if (!f) continue;
        bool passa = true;
        switch (v.regra) {
        case Regra::AcimaDeZero:
            passa = ValorNumerico(f->text()) > 0;
            break;
        case Regra::Preenchido:
            passa = !f->text().isEmpty();
            break;
        case Regra::UmDe:
            passa = v.aceitos.contains(f->text(), Qt::CaseSensitive);
            break;
        }
        if (!passa) {
            msgInformation(v.mensagem, kAtencao);
            f->setFocus();
            return false;
        }
    }
    return true;
}

QString Cadastro::consultaGrade() const
{
    return m_gradeCadastro ? m_gradeCadastro->consulta() : QString();
}

void Cadastro::FormataGrade()
{
    if (m_gradeCadastro) m_gradeCadastro->formata();
}

void Cadastro::PreencheGrade()
{
    if (m_gradeCadastro) m_gradeCadastro->preenche(m_modo == Navegando);
}

// ---------------------------------------------------------------- the buttons

void Cadastro::novo()
{
    LimpaCampos();
    PreparaInclusao();
    m_dados->setEnabled(true);
    if (ui::TextField* f = campo(m_decl.focoInclusao)) f->setFocus();
}

void Cadastro::alterar()
{
    m_modo = Alterando;
    DesabilitaBotoes();
    botao(QStringLiteral("cmd_ok"))->show();
    botao(QStringLiteral("cmd_cancelar"))->show();
    m_dados->setEnabled(true);
    if (m_codigo) m_codigo->setEnabled(false);
    if (ui::TextField* f = campo(m_decl.focoAlteracao)) f->setFocus();
}

void Cadastro::excluir()
{
    const QString texto = m_codigo ? m_codigo->text() : QString();
    if (ValorNumerico(texto) <= 0) return;
    if (!msgAsk(QStringLiteral("Deseja excluir este registro?"), m_decl.tituloExclusao)) return;
    Entity& e = entidade();
    if (!e.Exclui(chave(codigoDe(texto)))) {
        msgInformation(QStringLiteral("Não foi possivel excluir este registro!"), kErroVerificacao);
        return;
    }
    LimpaCampos();
    if (e.Ultimo(escopo())) {
        MostraRegistro();
        PreencheGrade();
    } else {
        estadoTabelaVazia();
        PreencheGrade();
    }
}

void Cadastro::confirma()
{
    try {
        if (!ValidaCampos()) return;
        HabilitaBotoes();
        Entity& e = entidade();
        const QString texto = m_codigo ? m_codigo->text() : QString();
        if (m_modo == Incluindo) {
            AtribuiCampos();
            if (e.Inclui())
                m_codigoAtual = codigoDe(texto);
            else
                msgInformation(QStringLiteral("Não foi possível incluir este registro!"),
                               kErroVerificacao);
        } else if (m_modo == Alterando) {
            AtribuiCampos();
            if (!e.Altera(chave(codigoDe(texto))))
                msgInformation(QStringLiteral("Não foi possível alterar este registro!"),
                               kErroVerificacao);
        }
        if (e.Localiza(chave(m_codigoAtual))) {
            MostraRegistro();
            PreencheGrade();
        }
        m_modo = Navegando;
        botao(QStringLiteral("cmd_novo"))->setFocus();
    } catch (const ErroConfirmacao& erro) {
        mostraErroConfirmacao(erro.descricao);
    } catch (const DbError& erro) {
        mostraErroConfirmacao(erro.description);
    }
}

void Cadastro::cancela()
{
    LimpaCampos();
    m_modo = Navegando;
    if (entidade().Localiza(chave(m_codigoAtual))) {
        MostraRegistro();
        HabilitaBotoes();
        botao(QStringLiteral("cmd_alterar"))->setFocus();
    } else {
        estadoTabelaVazia();
    }
}

void Cadastro::sai()
{
    close();
}

void Cadastro::primeiro()
{
    // Primeiro takes no company: the entity stays in the company it last read,
    // which is the hand-off company for every record this screen reads.
    if (entidade().Primeiro()) {
        MostraRegistro();
        botao(QStringLiteral("cmd_proximo"))->setFocus();
    } else {
        msgInformation(QStringLiteral("Não há registro."), kErroVerificacao);
    }
}

void Cadastro::anterior()
{
    if (entidade().Anterior()) {
        MostraRegistro();
    } else {
        msgInformation(QStringLiteral("Início de Arquivo."), kAtencao);
        botao(QStringLiteral("cmd_proximo"))->setFocus();
    }
}

void Cadastro::proximo()
{
    if (entidade().Proximo()) {
        MostraRegistro();
    } else {
        msgInformation(QStringLiteral("Fim de Arquivo."), kAtencao);
        botao(QStringLiteral("cmd_anterior"))->setFocus();
    }
}

void Cadastro::ultimo()
{
    if (entidade().Ultimo(escopo())) {
        MostraRegistro();
        botao(QStringLiteral("cmd_anterior"))->setFocus();
    } else {
        msgInformation(QStringLiteral("Não há registro."), kErroVerificacao);
    }
}

// ---------------------------------------------------------------- keys and fields

bool Cadastro::eventFilter(QObject* obj, QEvent* e)
{
    const QEvent::Type tipo = e->type();
    if (tipo != QEvent::KeyPress && tipo != QEvent::FocusOut) return false;
    if (!obj->isWidgetType() || static_cast<QWidget*>(obj)->window() != this) return false;
    if (tipo == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(e);
        if (teclaDaTela(tecla)) return true;
        if (const CampoDecl* d = declDe(obj))
            return teclaDoCampo(static_cast<ui::TextField*>(obj), *d, tecla);
        return false;
    }
    const Qt::FocusReason motivo = static_cast<QFocusEvent*>(e)->reason();
    // Another window (a message, a lookup) taking the focus is not leaving the field.
    if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason &&
        (obj == m_codigo || obj == m_nome))
        saidaDoCampo(static_cast<ui::TextField*>(obj));
    return false;
}

bool Cadastro::teclaDaTela(QKeyEvent* e)
{
    const bool navegando = m_modo == Navegando;
    const bool editando = m_modo == Incluindo || m_modo == Alterando;
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    switch (e->key()) {
    case Qt::Key_F2:
        if (!navegando) return false;
        novo();
        return true;
    case Qt::Key_F3:
        if (!navegando) return false;
        alterar();
        return true;
    case Qt::Key_F4:
        if (!navegando || (mods & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)))
            return false;
        excluir();
        return true;
    case Qt::Key_F5:
        if (!navegando || !botao(QStringLiteral("cmd_pesquisa"))) return false;
        Pesquisa();
        return true;
    case Qt::Key_F7:
        if (!navegando) return false;
        primeiro();
        return true;
    case Qt::Key_F8:
        if (!navegando) return false;
        anterior();
        return true;
    case Qt::Key_F9:
        if (!navegando) return false;
        proximo();
        return true;
    case Qt::Key_F10:
        if (!navegando) return false;
        ultimo();
        return true;
    case Qt::Key_F11:
        if (!editando) return false;
        confirma();
        return true;
    case Qt::Key_F12:
        if (!editando) return false;
        cancela();
        return true;
    case Qt::Key_Escape:
        // Escape leaves the screen in every mode, discarding what was typed.
        sai();
        return true;
    default:
        return false;
    }
}

bool Cadastro::teclaDoCampo(ui::TextField* f, const CampoDecl& d, QKeyEvent* e)
{
    if (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) return false;
    int codigo = codigoTecla(e);
    if (codigo == 13) {
        // Enter moves on: to the next field, from the last one to Ok.
        const qsizetype i = m_campos.indexOf(f);
        if (i + 1 < m_campos.size())
            m_campos[i + 1]->setFocus(Qt::TabFocusReason);
        else
            botao(QStringLiteral("cmd_ok"))->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (d.filtro == Filtro::Numeros && codigo != 0) {
        SomenteNumeros(codigo);
        if (codigo == 0) return true;
    }
    return false;
}

void Cadastro::saidaDoCampo(ui::TextField* f)
{
    // A field that is being disabled or hidden (a confirmation showing the
    // record) is not left by the user.
    if (m_modo != Incluindo || !f->isEnabled() || !f->isVisible() || m_encerrada) return;
    const QString texto = f->text();
    if (texto.isEmpty()) return;
    Entity& e = entidade();
    if (f == m_codigo) {
        if (m_decl.verificaCodigoSoAcimaDeZero && ValorNumerico(texto) <= 0) return;
        if (e.Localiza(chave(codigoDe(texto)))) {
            msgInformation(m_decl.codigoExiste + QStringLiteral("\n\nMude o código informado."),
                           kDuplicidade);
            f->setFocus();
        }
    } else if (f == m_nome) {
        if (e.ExisteNome(escopo(), texto) &&
            !msgAsk(m_decl.nomeExiste + QStringLiteral("\n\nDeseja cadastrar assim mesmo?"),
                    kDuplicidade))
            f->setFocus();
    }
}

void Cadastro::linhaDaGrade(const QString& codigo)
{
    if (m_modo != Navegando) return;
    m_codigoAtual = codigoDe(codigo);
    if (entidade().Localiza(chave(m_codigoAtual))) MostraRegistro();
}

} // namespace qpx::screens
