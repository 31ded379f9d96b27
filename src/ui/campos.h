#pragma once
// Field kinds of the register screens that the base widgets do not cover.
//
// NumberField: amounts, prices and quantities, typed the Brazilian way: a typed
// "." becomes "," whatever the keyboard gives (unless the field counts whole
// units, where "." is the thousands point), and entering the field selects its
// whole text so that typing replaces the amount.
//
// FramedLabel: a read-only value shown in a sunken box (a name looked up from a
// code, a computed total).
//
// OptionPair: two option buttons of which one is chosen; each keeps its own
// object name ("opt_fisica", "opt_juridica"), the pair is one control.
//
//   auto* preco = new ui::NumberField(10, frm_dados);
//   auto* pessoa = new ui::OptionPair({"opt_fisica", "Física"}, {"opt_juridica", "Jurídica"}, frm);
//   pessoa->setChosen(1);                     // -1: none
#include "ui/textfield.h"

#include <QLabel>
#include <QWidget>

#include <utility>

class QRadioButton;

namespace qpx::ui {

class NumberField : public TextField
{
    Q_OBJECT
  public:
    explicit NumberField(int maxLength, QWidget* parent = nullptr);

    void setPointToComma(bool on) { m_pointToComma = on; }
    bool pointToComma() const { return m_pointToComma; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    bool m_pointToComma = true;
};

class FramedLabel : public QLabel
{
    Q_OBJECT
  public:
    explicit FramedLabel(QWidget* parent = nullptr);
};

class OptionPair : public QWidget
{
    Q_OBJECT
  public:
    // Object name and caption ("&" before the Alt letter) of each button.
    OptionPair(const std::pair<QString, QString>& first, const std::pair<QString, QString>& second,
               QWidget* parent = nullptr);

    // 0 or 1; -1 when neither is chosen.
    int chosen() const;
    void setChosen(int index);
    QRadioButton* button(int index) const { return index == 0 ? m_first : m_second; }

  private:
    QRadioButton* m_first;
    QRadioButton* m_second;
};

} // namespace qpx::ui
