#include "ui/messagebox.h"

#include "ui/desktop.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>

namespace qpx::ui {

namespace {

QMessageBox::Icon boxIcon(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::None:
        return QMessageBox::NoIcon;
    case MsgIcon::Information:
        return QMessageBox::Information;
    case MsgIcon::Question:
        return QMessageBox::Question;
    case MsgIcon::Exclamation:
        return QMessageBox::Warning;
    case MsgIcon::Critical:
        return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

// The window manager writes titles in the desktop's letter, not in the
// screens' narrow one, and mostly in bold: the title is measured in the wider
// of the two, with room for the frame's icon and buttons, each about as wide
// as the title bar is high.
int frameWidthFor(const QString& title, const QFont& screenFont)
{
    int text = 0;
    int height = 0;
    for (QFont letter : {screenFont, QFontDatabase::systemFont(QFontDatabase::GeneralFont)}) {
        letter.setBold(true);
        const QFontMetrics metrics(letter);
        text = std::max(text, metrics.horizontalAdvance(title));
        height = std::max(height, metrics.height());
    }
    return text + 5 * (height + 8);
}

} // namespace

MsgAnswer QtMessageService::present(const Message& message)
{
    const QString& title = message.title;
    // A box before the first screen (the settings or the connection failed)
    // is written in the screen font too.
    finishDesktopSetup();
    QWidget* parent = QApplication::activeModalWidget();
    if (!parent) parent = QApplication::activeWindow();
    QMessageBox box(boxIcon(message.icon), title, message.text, QMessageBox::NoButton, parent);
    // Error texts from a database may hold "<": never read them as markup.
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    // The engine's own words, for whoever is asked to look into it. (Set
    // before the room for the title below: the box lays itself out anew.)
    if (!message.details.isEmpty()) box.setDetailedText(message.details);
    // A short text gives a narrow box, and the window's frame then cuts its
    // title ("Duplicidad... Registro!"): keep the box as wide as the frame
    // needs for the whole title.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(frameWidthFor(title, box.font()), 0, QSizePolicy::Minimum,
                                      QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());

    if (message.buttons == MsgButtons::Ok) {
        QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        box.setDefaultButton(ok);
        box.setEscapeButton(ok);
        box.exec();
        return MsgAnswer::Ok;
    }

    QPushButton* yes = box.addButton(QStringLiteral("&Sim"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("&Não"), QMessageBox::NoRole);
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes ? MsgAnswer::Yes : MsgAnswer::No;
}

} // namespace qpx::ui
