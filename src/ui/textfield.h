#pragma once
// Text fields of the screens.
//
// TextField: a line edit that behaves like the suite's text boxes: a typing
// limit that binds the user only (a value the program sets is shown whole and
// from its start), rules on what gets in (digits only, upper case) applied
// alike to typed keys, paste and drop, and the whole text selected on entry.
//
//   auto* txt_codigo = new ui::TextField(3, frm_dados);
//   txt_codigo->setDigitsOnly(true);
//   txt_codigo->setSelectAllOnEntry(true);
//   txt_codigo->setText("100");   // shown whole, though only 3 digits can be typed
//
// MaskedEdit: a field with an input mask in the suite's notation: "#" takes one
// digit, "A" a digit or a letter A-Z (typed lower case comes in upper case),
// every other character is a literal ("##/##/####", "##.###-###",
// "(###) ###-####", "##.###.###/####-##", "AA.AAA.AAA/AAAA-##" for a CNPJ that
// may carry letters, "##/####", "##:##"). Free places show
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
    // maxLength 0: no typing limit.
    explicit TextField(int maxLength, QWidget* parent = nullptr);

    // The typing limit. Unlike QLineEdit's own limit it binds only what the
    // user types, pastes or drops: a text set by the program (a stored value, a
    // proposed code) is shown whole, never cut. A masked field's limit is its
    // mask. (Hides QLineEdit's pair, which Qt applies to setText as well.)
    void setMaxLength(int length);
    int maxLength() const;

    // Whatever brings the focus into the field (Tab, a mnemonic, the program,
    // the window coming back after a message box), the whole text is selected,
    // so that typing replaces the value.
    void setSelectAllOnEntry(bool on) { m_selectAllOnEntry = on; }
    bool selectAllOnEntry() const { return m_selectAllOnEntry; }
    // Only the digits 0-9 get in, typed, pasted or dropped (code fields); the
    // editing keys (Delete, arrows, Home, End, clipboard shortcuts) work as usual.
    void setDigitsOnly(bool on) { m_digitsOnly = on; }
    bool digitsOnly() const { return m_digitsOnly; }
    // Letters typed, pasted or dropped come in upper case.
    void setUpperCase(bool on) { m_upperCase = on; }
    bool upperCase() const { return m_upperCase; }

    // What of `incoming` the user's input may put in place of `replaced`
    // characters of the field: its first line, through the rules above, cut to
    // the room the typing limit leaves.
    QString admissible(const QString& incoming, qsizetype replaced) const;

  public slots:
    // Shows a text put in by the program: whole and from its start. (Hides
    // QLineEdit's, which leaves the cursor at the end even when the text is
    // the same; a text set through a QLineEdit pointer is caught when it changes.)
    void setText(const QString& text);
    // Pastes the clipboard through the same rules as typing (Ctrl+V,
    // Shift+Insert and the context menu all come here).
    void paste();

  protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    void pasteFrom(int clipboardMode);
    void textSet();

    int m_limit = 0;
    bool m_selectAllOnEntry = false;
    bool m_digitsOnly = false;
    bool m_upperCase = false;
    // Set while the user's own input is being handled, and by textEdited, to
    // tell the user's changes from the program's.
    int m_userInput = 0;
    bool m_edited = false;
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
