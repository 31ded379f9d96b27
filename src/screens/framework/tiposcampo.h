#pragma once
// One converter per field kind: how a field of that kind is made, shows a
// stored value, gives it back for storing, turns a typed or grid text into a
// key part, and what entering and leaving it do. A field asks its kind and
// never looks at the kind itself.
#include "screens/framework/campo.h"

namespace qpx::screens {

class TipoDeCampo
{
  public:
    virtual ~TipoDeCampo() = default;

    virtual QWidget* cria(const CampoDecl& decl, QWidget* pai) const = 0;

    virtual QString texto(const Campo& c) const = 0;
    virtual void defineTexto(Campo& c, const QString& texto) const = 0;
    virtual void limpa(Campo& c) const = 0;
    virtual bool vazio(const Campo& c) const { return texto(c).isEmpty(); }

    // Default: the value as text in the field's `formato`.
    virtual void mostra(Campo& c, const QVariant& valor, ColumnKind kind) const;
    // Default: the text converted to the column's type.
    virtual QVariant valor(const Campo& c, ColumnKind kind) const;
    // Default: the text itself, or the whole number it starts with.
    virtual QVariant chave(const Campo& c, const QString& texto, ColumnKind kind) const;
    // Default: the whole number the text starts with.
    virtual Money numero(const Campo& c, QString* erro) const;

    virtual bool mascaraCompleta(const Campo&) const { return true; }
    virtual bool dataValida(const Campo&) const { return false; }
    virtual void entra(Campo&) const {}
    virtual void sai(Campo&) const {}
};

const TipoDeCampo& tipoDeCampo(Tipo tipo);

// Conversions shared by the kinds and the register's key handling.
bool colunaInteira(ColumnKind kind);
// A key part from a text: for an integer column the whole number the text
// starts with, invalid when it does not fit the column; the text otherwise.
QVariant chaveDoTexto(const QString& texto, ColumnKind kind);
// A text for a column: a whole number or an amount when the column holds one
// (ErroConfirmacao naming `controle` when it does not read as one).
QVariant textoParaColuna(const QString& texto, ColumnKind kind, const QString& controle);
// A stored value as text, in a Format pattern when one is given.
QString textoDoValor(const QVariant& valor, ColumnKind kind, const QString& formato);

} // namespace qpx::screens
