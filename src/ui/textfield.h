#pragma once
// Text fields of the screens.
//
// TextField: a line edit with a maximum length that can select its whole text
// when it gets the focus, so that typing replaces the value.
//
//   auto* txt_codigo = new ui::TextField(3, frm_dados);
//   txt_codigo->setSelectAllOnEntry(true);
//
// MaskedEdit: a field with an input mask in the suite's notation: "#" takes one
// digit, every other character is a literal ("##/##/####", "##.###-###",
// "(###) ###-####", "##.###.###/####-##", "##/####", "##:##"). Free places show
// the prompt character "_". Read it with maskedText() (literals and prompts:
// "12/03/____", what the tables store) or clipText() (the typed characters
// only: "1203"); QLineEdit::text() drops the prompts and is not the value.
//
//   auto* msk_data = new ui::MaskedEdit("##/##/####", frm_dados);
//   msk_data->setDisplayFormat("dd/mm/yyyy");
//   msk_data->setDate(QDate(2000, 3, 12));   // "12/03/2000"
//   QDate d = msk_data->date();              // null unless a valid, complete date
//   msk_data->clear();                       // back to "__/__/____", cursor first
#include <QDate>
#include <QLineEdit>
#include <QTime>

namespace qpx::ui {

class TextField : public QLineEdit
{
    Q_OBJECT
  public:
    explicit TextField(QWidget* parent = nullptr);
    // maxLength 0 leaves Qt's default (no practical limit).
    explicit TextField(int maxLength, QWidget* parent = nullptr);

    void setSelectAllOnEntry(bool on) { m_selectAllOnEntry = on; }
    bool selectAllOnEntry() const { return m_selectAllOnEntry; }
    // Only the digits 0-9 get in (code fields); editing keys work as usual.
    void setDigitsOnly(bool on) { m_digitsOnly = on; }
    bool digitsOnly() const { return m_digitsOnly; }

  protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    bool m_selectAllOnEntry = false;
    bool m_digitsOnly = false;
};

class MaskedEdit : public TextField
{
    Q_OBJECT
  public:
    static constexpr QChar kPrompt = u'_';

    explicit MaskedEdit(QWidget* parent = nullptr);
    explicit MaskedEdit(const QString& mask, QWidget* parent = nullptr);

    // An empty mask makes a plain field.
    void setMask(const QString& mask);
    QString mask() const { return m_mask; }

    // Display format in the suite's notation ("dd/mm/yyyy", "mm/yyyy", "hh:mm"),
    // used by the date and time accessors below.
    void setDisplayFormat(const QString& format) { m_displayFormat = format; }
    QString displayFormat() const { return m_displayFormat; }

    // The text as shown: literals, typed characters and prompts.
    QString maskedText() const;
    // The typed characters alone, without literals and prompts.
    QString clipText() const;
    // Takes a stored masked text ("(061) 555-1234", "12/__/2000") or the bare
    // characters ("0615551234"); characters that do not fit the mask are dropped.
    void setMaskedText(const QString& text);
    // The form shown when nothing is typed: "__/__/____".
    QString emptyForm() const;
    bool isEmptyForm() const { return clipText().isEmpty(); }
    // True when every place of the mask is filled.
    bool isComplete() const;

    // Read and written through the display format; a text that is not a
    // complete, valid value reads as a null date or time.
    QDate date() const;
    void setDate(const QDate& date);
    QTime time() const;
    void setTime(const QTime& time);

  protected:
    void focusInEvent(QFocusEvent* event) override;

  private:
    QString m_mask;
    QString m_displayFormat;
};

} // namespace qpx::ui
