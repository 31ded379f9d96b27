#pragma once
// Spreadsheet files (CSV) written the way a Brazilian desktop's spreadsheet
// opens them with a double click, whatever the locale of this machine:
//
//   - fields separated by ";" (the "," is the decimal separator there);
//   - a field holding ";", a double quote, CR or LF between double quotes,
//     its quotes doubled;
//   - amounts with "," before the decimals and no thousands separator
//     ("-1234,5"), written from Money by the suite's own formatter;
//   - dates "dd/mm/yyyy"; the suite's day zero (30/12/1899, a date not given)
//     and a null date as an empty field;
//   - UTF-8 text opened by a byte-order mark, lines ended by CR LF.
//
// Text that a spreadsheet would read as a formula (starting with "=", "+",
// "-", "@", a tab or a CR) gets a leading apostrophe: a name typed into a
// register must never run as a formula on the desk of whoever opens the file.
// Only text fields get it; numbers and dates are written as they are.
//
//   QSaveFile file(path);
//   file.open(QIODevice::WriteOnly);
//   qpx::csv::Writer csv(file);          // writes the byte-order mark
//   csv.text("Código"); csv.text("Preço"); csv.endRow();
//   csv.number(12); csv.number(preco, 4); csv.endRow();
//   if (!csv.finish()) error(csv.errorString());
//   file.commit();
#include "services/money.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QVariant>

class QIODevice;

namespace qpx::csv {

// One field as it goes into the line (without its separator).
QString textField(const QString& text);
// decimals < 0: the amount's significant decimals ("2,5"); else exactly that
// many, rounded half away from zero ("2,5000" with 4).
QString moneyField(Money amount, int decimals = -1);
QString dateField(const QDate& date);
// By the value's type: Money, whole numbers, dates (a date and time at
// midnight as its date) as above; a double that an engine gave for a column
// of no declared kind as its decimal text with a comma; a flag as
// "Verdadeiro" or "Falso", which the spreadsheet reads as its own true and
// false; null as an empty field; anything else as text.
QString valueField(const QVariant& value);

// Writes rows to a device, buffered: the device sees whole rows only.
class Writer
{
  public:
    explicit Writer(QIODevice& out);
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    void text(const QString& text) { add(textField(text)); }
    void number(qint64 whole) { add(QString::number(whole)); }
    void number(Money amount, int decimals = -1) { add(moneyField(amount, decimals)); }
    void date(const QDate& date) { add(dateField(date)); }
    void value(const QVariant& value) { add(valueField(value)); }
    void empty() { add({}); }
    // Ends the row. False once the device has refused a write.
    bool endRow();
    // Writes out what is buffered; false when the device refused any write.
    bool finish();
    QString errorString() const { return m_error; }

  private:
    void add(const QString& field);
    bool flush();

    QIODevice& m_out;
    QByteArray m_buffer;
    bool m_rowStarted = false;
    QString m_error;
};

} // namespace qpx::csv
