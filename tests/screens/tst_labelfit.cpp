// Every caption a user reads on a screen shows whole: the labels, the buttons'
// captions, the frames' titles, the grids' column headers and the items of the
// fixed lists, at 96 DPI in the program's own letter, on every register and
// lookup screen there is (registers not written yet open as a placeholder).
#include "launch/dispatch.h"
#include "screens/lookup/catalogo.h"
#include "tst_register_fixture.h"
#include "ui/desktop.h"
#include "ui/lists.h"
#include "ui/units.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QToolButton>

using namespace regtest;

namespace {

// The caption as shown: "&&" is an ampersand, a single "&" marks the mnemonic.
QString shownText(const QString& caption)
{
    QString out;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == u'&' && i + 1 < caption.size()) ++i;
        out += caption.at(i);
    }
    return out;
}

// Where a control is, for the report: its object name and those of its parents
// up to the screen.
QString where(const QWidget* control, const QWidget* screen)
{
    QStringList path;
    for (const QWidget* w = control; w && w != screen; w = w->parentWidget())
        path.prepend(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                               : w->objectName());
    return path.join(u'/');
}

// Adds a line to `cut` when `text`, drawn with `flags` in `font`, does not fit `room`.
void check(QStringList& cut, const QString& place, const QString& text, const QFont& font,
           const QRect& room, int flags)
{
    if (text.trimmed().isEmpty()) return;
    const QRect needed = QFontMetrics(font).boundingRect(room, flags, text);
    if (needed.width() <= room.width() && needed.height() <= room.height()) return;
    cut << QStringLiteral("%1 \"%2\": needs %3x%4 px, has %5x%6")
               .arg(place, text)
               .arg(needed.width())
               .arg(needed.height())
               .arg(room.width())
               .arg(room.height());
}

QStringList cutTexts(QWidget* screen)
{
    QStringList cut;
    for (QLabel* l : screen->findChildren<QLabel*>()) {
        if (l->text().isEmpty() || !l->pixmap().isNull()) continue;
        int flags = int(l->alignment());
        if (l->wordWrap()) flags |= Qt::TextWordWrap;
        check(cut, where(l, screen), shownText(l->text()), l->font(), l->contentsRect(), flags);
    }
    for (QToolButton* b : screen->findChildren<QToolButton*>()) {
        if (b->text().isEmpty() || b->toolButtonStyle() == Qt::ToolButtonIconOnly) continue;
        // The caption under the picture, within the button's frame.
        check(cut, where(b, screen), shownText(b->text()), b->font(),
              b->rect().adjusted(3, 0, -3, 0), Qt::AlignHCenter | Qt::AlignBottom);
    }
    for (QAbstractButton* b : screen->findChildren<QAbstractButton*>()) {
        if (!qobject_cast<QCheckBox*>(b) && !qobject_cast<QRadioButton*>(b)) continue;
        if (b->sizeHint().width() > b->width())
            cut << QStringLiteral("%1 \"%2\": needs %3 px, has %4")
                       .arg(where(b, screen), shownText(b->text()))
                       .arg(b->sizeHint().width())
                       .arg(b->width());
    }
    for (QGroupBox* g : screen->findChildren<QGroupBox*>())
        check(cut, where(g, screen), shownText(g->title()), g->font(),
              g->rect().adjusted(8, 0, -8, 0), Qt::AlignLeft | Qt::AlignTop);
    for (QTableView* t : screen->findChildren<QTableView*>()) {
        QHeaderView* h = t->horizontalHeader();
        if (!t->model() || h->isHidden()) continue;
        const int margin = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
        for (int c = 0; c < t->model()->columnCount(); ++c) {
            // A column one pixel wide holds data out of sight, not a caption.
            if (h->isSectionHidden(c) || h->sectionSize(c) <= 1) continue;
            const QString text = t->model()->headerData(c, Qt::Horizontal).toString();
            const QRect room = QRect(0, 0, h->sectionSize(c), h->height())
                                   .adjusted(margin, margin, -margin, -margin);
            check(cut, QStringLiteral("%1[%2]").arg(where(t, screen)).arg(c), text, h->font(), room,
                  Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap);
        }
    }
    // Lists of fixed items show the chosen one in their closed box.
    for (qpx::ui::DropDownList* list : screen->findChildren<qpx::ui::DropDownList*>()) {
        QStyleOptionComboBox option;
        option.initFrom(list);
        option.editable = false;
        const QRect field = list->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                          QStyle::SC_ComboBoxEditField, list);
        for (int i = 0; i < list->count(); ++i)
            check(cut, QStringLiteral("%1 item %2").arg(where(list, screen)).arg(i),
                  list->itemText(i), list->font(), QRect(QPoint(), field.size()),
                  Qt::AlignLeft | Qt::AlignVCenter);
    }
    return cut;
}

} // namespace

class TstLabelFit : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase()
    {
        qpx::ui::setupDesktop();
        QCOMPARE(qpx::ui::logicalDpi(), 96.0);
    }

    void everyScreen_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("screen");
        QStringList screens;
        for (const qpx::launch::TelaCadastro& t : qpx::launch::telasCadastro())
            screens << QLatin1String(t.programa);
        for (const qpx::lookup::ConsultaDecl& c : qpx::lookup::catalogo())
            screens << c.nome;
        for (const QString& e : qpx::test::engines())
            for (const QString& s : screens)
                QTest::addRow("%s: %s", qPrintable(e), qPrintable(s)) << e << s;
    }
    void everyScreen()
    {
        QFETCH(QString, engine);
        QFETCH(QString, screen);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        QWidget* w = nullptr;
        if (const qpx::screens::Fabrica make = qpx::screens::fabricaDe(screen))
            w = make();
        else if (const qpx::launch::TelaCadastro* t = qpx::launch::procuraTela(screen))
            w = qpx::launch::criaTela(*t);
        QVERIFY2(w, "the screen did not open");
        Tela t(w);
        ABRE(t);
        const QStringList cut = cutTexts(w);
        QVERIFY2(
            cut.isEmpty(),
            qPrintable(
                QStringLiteral("cut on %1:\n  %2").arg(screen, cut.join(QStringLiteral("\n  ")))));
    }
};

QTEST_MAIN(TstLabelFit)
#include "tst_labelfit.moc"
