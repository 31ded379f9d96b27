/*
 * Fills two combo boxes, keeps their choice and passes keys on: one takes items with an integer
 * datum from its caller, the other takes them from a query. Both store the hidden value as the
 * item's user data, so the choice is always read back through the current index. For the query-fed
 * list, the source and both column names have to be set before refresh(), which rebuilds the items
 * and restores the choice through setBoundText(). Both override showPopup() to hook the popup's
 * keys before it first opens.
 */
#include "ui/lists.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimer>

namespace qpx::ui {

namespace {

// The popup keeps the Enter that chooses its item. A screen moves on with
// Enter, so once the choice has closed the popup the same key goes to the
// list, where the screen's key handling takes it.
class EnterAfterChoice final : public QObject
{
  public:
    explicit EnterAfterChoice(QComboBox* list) : QObject(list), m_list(list) {}

  protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Each path returns false: the filter only watches, and the popup still handles the key
        // itself.
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
        // The zero delay lets the popup finish with this key first. Key and modifiers are copied
        // because the event is gone by then, and with the list as context the call is dropped if
        // the list is destroyed.
        QTimer::singleShot(0, m_list, [list = m_list, k = key->key(), m = key->modifiers()] {
            // An Enter on no item leaves the popup open, and chooses nothing.
            if (list->view()->isVisible() || !list->hasFocus()) return;
            QKeyEvent again(QEvent::KeyPress, k, m);
            // Sent to the list, not to its view, so this filter does not see the key again.
            QCoreApplication::sendEvent(list, &again);
        });
        return false;
    }

  private:
    QComboBox* m_list;
};

// Watches the popup's keys from its first opening on (the popup is made
// then), once.
void passEnterOn(QComboBox* list, bool& passing)
{
    // Without the flag each opening would add another filter, and one Enter would reach the list
    // several times.
    if (passing) return;
    list->view()->installEventFilter(new EnterAfterChoice(list));
    passing = true;
}

} // namespace

DropDownList::DropDownList(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
}

void DropDownList::addItem(const QString& text, int datum)
{
    QComboBox::addItem(text, datum);
}

int DropDownList::itemData(int index) const
{
    // An invalid variant converts to 0, which makes a missing datum look the same as a datum of 0.
    return QComboBox::itemData(index).toInt();
}

int DropDownList::currentItemData() const
{
    return currentIndex() < 0 ? 0 : itemData(currentIndex());
}

bool DropDownList::selectItemData(int datum)
{
    const int index = findData(datum);
    // findData() gives -1 when nothing matches, and that index clears the choice.
    setCurrentIndex(index);
    return index >= 0;
}

void DropDownList::showPopup()
{
    passEnterOn(this, m_passesEnter);
    QComboBox::showPopup();
}

void DropDownList::focusInEvent(QFocusEvent* event)
{
    QComboBox::focusInEvent(event);
    const auto reason = event->reason();
    // Closing the popup gives the focus back with PopupFocusReason; opening on that would bring
    // the popup straight back. Returning to the window does not open it either.
    if (m_dropDownOnFocus && reason != Qt::PopupFocusReason &&
        reason != Qt::ActiveWindowFocusReason) {
        // Opened after the focus change has finished, so that the popup does not
        // fight with the widget that is losing the focus.
        QTimer::singleShot(0, this, [this] {
            if (hasFocus()) showPopup();
        });
    }
}

namespace {

QString bareName(const QString& column)
{
    // "[Nome com Espaco]" becomes "Nome com Espaco". The size test keeps a lone "[" from being
    // cut.
    if (column.size() >= 2 && column.startsWith(u'[') && column.endsWith(u']'))
        return column.mid(1, column.size() - 2);
    return column;
}

bool sameBoundValue(const QVariant& value, const QString& text)
{
    const QString mine = value.toString().trimmed();
    const QString theirs = text.trimmed();
    if (mine == theirs) return true;
    bool ok1 = false;
    bool ok2 = false;
    const qlonglong a = mine.toLongLong(&ok1);
    const qlonglong b = theirs.toLongLong(&ok2);
    // Both sides must be whole numbers: "007" and "7" match as 7, while "" and "0" do not, since
    // "" fails to convert.
    return ok1 && ok2 && a == b;
}

} // namespace

DataCombo::DataCombo(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
}

void DataCombo::setRecordSource(const QSqlDatabase& db, const QString& sql,
                                const QVariantList& params)
{
    m_db = db;
    m_sql = sql;
    m_params = params;
}

bool DataCombo::refresh()
{
    const QString kept = boundText();
    // Taken before clear(), and kept apart from the text because a chosen row with a null bound
    // value also reads as "".
    const bool hadChoice = currentIndex() >= 0;
    clear();
    m_error = QSqlError();

    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    if (!query.prepare(m_sql)) {
        m_error = query.lastError();
        return false;
    }
    for (const QVariant& p : m_params)
        query.addBindValue(p);
    if (!query.exec()) {
        m_error = query.lastError();
        return false;
    }
    const QSqlRecord record = query.record();
    const int shown = record.indexOf(bareName(m_listField));
    const int bound = record.indexOf(bareName(m_boundColumn));
    if (shown < 0 || bound < 0) {
        m_error = QSqlError(QString(),
                            QStringLiteral("Campo não encontrado na consulta: %1")
                                .arg(shown < 0 ? m_listField : m_boundColumn),
                            QSqlError::StatementError);
        return false;
    }
    while (query.next()) {
        const QVariant text = query.value(shown);
        addItem(text.isNull() ? QString() : text.toString(), query.value(bound));
    }
    // next() returns false both at the end and on a failed read; only the error tells them apart.
    // Rows already added are dropped so that a partial list is not shown.
    if (query.lastError().isValid()) {
        m_error = query.lastError();
        clear();
        return false;
    }
    // Adding the first item to an empty combo box makes it current, so having no choice must be
    // set again explicitly.
    if (hadChoice)
        setBoundText(kept);
    else
        setCurrentIndex(-1);
    return true;
}

void DataCombo::showPopup()
{
    passEnterOn(this, m_passesEnter);
    QComboBox::showPopup();
}

QVariant DataCombo::boundValue() const
{
    return currentIndex() < 0 ? QVariant() : currentData();
}

QString DataCombo::boundText() const
{
    const QVariant value = boundValue();
    return value.isNull() ? QString() : value.toString();
}

bool DataCombo::setBoundText(const QString& text)
{
    for (int i = 0; i < count(); ++i) {
        if (sameBoundValue(QComboBox::itemData(i), text)) {
            setCurrentIndex(i);
            return true;
        }
    }
    setCurrentIndex(-1);
    return false;
}

} // namespace qpx::ui
