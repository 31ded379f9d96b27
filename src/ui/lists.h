#pragma once
// Drop-down lists.
//
// DropDownList: a list without free typing whose items each carry an integer
// datum. The current index is QComboBox's: -1 when nothing is chosen.
//
//   auto* cbo_periodo = new ui::DropDownList(frm_dados_3);
//   for (int i = 0; i <= 5; ++i) cbo_periodo->addItem(QString::number(i), i);
//   cbo_periodo->setDropDownOnFocus(true);       // the list opens on entry
//   int periodo = cbo_periodo->currentItemData(); // 0 when nothing is chosen
//   cbo_periodo->selectItemData(3);
//
// In both, Enter in the open popup chooses the item and, like Enter out of
// any field, moves on: once the popup has closed, the key comes to the list
// itself, where the screen sees it.
//
// DataCombo: a list fed by a query: it shows one column and carries another
// (the bound column) for each row, like a combo bound to a data control.
//
//   auto* dtcbo_banco = new ui::DataCombo(frm_dados);
//   dtcbo_banco->setRecordSource(database.connection(), "SELECT Codigo, Nome FROM Bancos");
//   dtcbo_banco->setListField("Nome");
//   dtcbo_banco->setBoundColumn("Codigo");
//   if (!dtcbo_banco->refresh()) show(dtcbo_banco->lastError());
//   dtcbo_banco->setBoundText("237");             // chooses the row whose Codigo is 237
//   QString codigo = dtcbo_banco->boundText();    // "" when nothing is chosen
#include <QComboBox>
#include <QSqlDatabase>
#include <QSqlError>
#include <QVariant>

namespace qpx::ui {

class DropDownList : public QComboBox
{
    Q_OBJECT
  public:
    explicit DropDownList(QWidget* parent = nullptr);

    using QComboBox::addItem;
    void addItem(const QString& text, int datum);
    // The datum of item `index`; 0 for an item added without one or out of range.
    // (Hides QComboBox::itemData, which takes a role and answers a QVariant.)
    int itemData(int index) const;
    // The datum of the current item; 0 when nothing is chosen.
    int currentItemData() const;
    // Makes current the first item whose datum is `datum`; none found: nothing
    // chosen and false.
    bool selectItemData(int datum);

    void setDropDownOnFocus(bool on) { m_dropDownOnFocus = on; }
    bool dropDownOnFocus() const { return m_dropDownOnFocus; }

    void showPopup() override;

  protected:
    void focusInEvent(QFocusEvent* event) override;

  private:
    bool m_dropDownOnFocus = false;
    bool m_passesEnter = false;
};

class DataCombo : public QComboBox
{
    Q_OBJECT
  public:
    explicit DataCombo(QWidget* parent = nullptr);

    // The query and its bound values ("?" placeholders, in order). Nothing runs
    // until refresh().
    void setRecordSource(const QSqlDatabase& db, const QString& sql,
                         const QVariantList& params = {});
    QString recordSource() const { return m_sql; }
    // Column names as the query returns them; "[Nome com Espaco]" is accepted.
    void setListField(const QString& column) { m_listField = column; }
    void setBoundColumn(const QString& column) { m_boundColumn = column; }

    // Runs the query again and refills the list, keeping the chosen bound value
    // when it is still there. On failure the list is left empty and false returned.
    bool refresh();
    QSqlError lastError() const { return m_error; }

    // Bound value of the chosen row; invalid QVariant / "" when nothing is chosen.
    QVariant boundValue() const;
    QString boundText() const;
    // Chooses the first row whose bound value reads as `text` (numbers compare by
    // value, so "007" finds 7); none found: nothing chosen and false.
    bool setBoundText(const QString& text);

    void showPopup() override;

  private:
    QSqlDatabase m_db;
    QString m_sql;
    QVariantList m_params;
    QString m_listField;
    QString m_boundColumn;
    QSqlError m_error;
    bool m_passesEnter = false;
};

} // namespace qpx::ui
