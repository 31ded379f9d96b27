#include "ui/picturebutton.h"

#include <QApplication>
#include <QKeyEvent>
#include <QShortcut>

namespace qpx::ui {

QIcon icon(const QString& name)
{
    return QIcon(QStringLiteral(":/icons/%1.svg").arg(name));
}

QIcon screenIcon()
{
    return icon(QStringLiteral("qpx"));
}

PictureButton::PictureButton(QWidget* parent) : QToolButton(parent)
{
    // Command buttons take the focus when clicked, so the screens can put the
    // focus on them and Enter presses them.
    setFocusPolicy(Qt::StrongFocus);
    setAutoRaise(false);
    updateStyle();
}

PictureButton::PictureButton(const QString& iconName, const QString& text, const QString& toolTip,
                             QWidget* parent)
    : PictureButton(parent)
{
    setPicture(iconName);
    setCaption(text);
    setToolTip(toolTip);
}

void PictureButton::setPicture(const QString& iconName)
{
    setIcon(iconName.isEmpty() ? QIcon() : ui::icon(iconName));
    updateStyle();
}

void PictureButton::setCaption(const QString& text)
{
    setText(text);
    updateStyle();
}

void PictureButton::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (enter && plain) {
        click();
        event->accept();
        return;
    }
    QToolButton::keyPressEvent(event);
}

void PictureButton::resizeEvent(QResizeEvent* event)
{
    QToolButton::resizeEvent(event);
    updateStyle();
}

void PictureButton::updateStyle()
{
    const bool captioned = !text().isEmpty();
    const bool pictured = !icon().isNull();
    if (captioned && pictured)
        setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    else if (pictured)
        setToolButtonStyle(Qt::ToolButtonIconOnly);
    else
        setToolButtonStyle(Qt::ToolButtonTextOnly);

    // The screens size their buttons for the small captions of the suite's
    // desktop: a caption that does not fit gets a smaller letter, not cut.
    QFont letter = parentWidget() ? parentWidget()->font() : QApplication::font(this);
    const QString caption = QString(text()).remove(u'&');
    const int room = width() - 6;
    while (captioned && letter.pointSizeF() > 6.0 &&
           QFontMetrics(letter).horizontalAdvance(caption) > room)
        letter.setPointSizeF(letter.pointSizeF() - 0.5);
    setFont(letter);

    // The picture takes what the caption leaves, within 16..32 pixels.
    const int textHeight = captioned ? QFontMetrics(letter).height() + 4 : 0;
    const int side = qBound(16, qMin(width() - 8, height() - textHeight - 8), 32);
    setIconSize(QSize(side, side));
}

void setCancelButton(QWidget* screen, QAbstractButton* button)
{
    auto* shortcut = new QShortcut(QKeySequence(Qt::Key_Escape), screen);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, button, [button] {
        if (button->isEnabled()) button->click();
    });
}

} // namespace qpx::ui
