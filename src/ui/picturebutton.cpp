#include "ui/picturebutton.h"

#include "ui/desktop.h"

#include <QApplication>
#include <QFileInfo>
#include <QIconEngine>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOption>

#include <iterator>

namespace qpx::ui {

namespace {

// The sides at which resources/icons/png holds each picture (tools/icon_png
// draws them from the SVG files).
constexpr int kSides[] = {16, 24, 32, 48, 64};

// A picture read from its PNG files only when a side of it is first drawn, the
// nearest larger side scaled down to the one asked for.
class PictureEngine final : public QIconEngine
{
  public:
    explicit PictureEngine(QString name) : m_name(std::move(name)) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        Q_UNUSED(state);
        if (size.isEmpty()) return QPixmap();
        const QString key = QStringLiteral("qpx_picture_%1_%2x%3_%4")
                                .arg(m_name)
                                .arg(size.width())
                                .arg(size.height())
                                .arg(int(mode));
        QPixmap out;
        if (QPixmapCache::find(key, &out)) return out;
        out = drawn(size);
        if (out.isNull()) return out;
        if (mode != QIcon::Normal) {
            // Disabled and selected pictures look as the style draws them for any icon.
            QStyleOption option;
            option.palette = QApplication::palette();
            out = QApplication::style()->generatedIconPixmap(mode, out, &option);
        }
        QPixmapCache::insert(key, out);
        return out;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap p = pixmap(rect.size() * ratio, mode, state);
        p.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect, p);
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> out;
        for (const int side : kSides)
            out << QSize(side, side);
        return out;
    }

    QIconEngine* clone() const override { return new PictureEngine(m_name); }
    QString key() const override { return QStringLiteral("qpx_picture"); }
    bool isNull() override
    {
        // Asked at every paint of a button: the files cannot change in a run.
        if (m_exists < 0) m_exists = QFileInfo::exists(file(kSides[0])) ? 1 : 0;
        return m_exists == 0;
    }

  private:
    QString file(int side) const
    {
        return QStringLiteral(":/icons/png/%1-%2.png").arg(m_name).arg(side);
    }

    QPixmap drawn(const QSize& size) const
    {
        const int want = qMax(size.width(), size.height());
        int side = kSides[std::size(kSides) - 1];
        for (const int s : kSides)
            if (s >= want) {
                side = s;
                break;
            }
        QImage image = readPng(file(side));
        if (image.isNull()) return QPixmap();
        if (image.size() != size)
            image = image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        return QPixmap::fromImage(std::move(image));
    }

    QString m_name;
    int m_exists = -1;
};

} // namespace

QIcon icon(const QString& name)
{
    return QIcon(new PictureEngine(name));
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
    : QToolButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAutoRaise(false);
    // Picture and caption together, then one fitting of the caption: a screen
    // makes a dozen of these before its first paint.
    if (!iconName.isEmpty()) setIcon(ui::icon(iconName));
    setText(text);
    setToolTip(toolTip);
    updateStyle();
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
    // A caption set in bold stays bold at any size.
    letter.setBold(font().bold());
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

namespace {

// Escape pressed in one of the screen's own controls. A list's open popup is a
// window of its own: there Escape closes the list alone (a window shortcut
// would fire there too, Qt counting the popup as part of the list's window).
class CancelKey final : public QObject
{
  public:
    CancelKey(QWidget* screen, QAbstractButton* button)
        : QObject(button), m_screen(screen), m_button(button)
    {
        qApp->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* obj, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !obj->isWidgetType()) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Escape ||
            (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        if (static_cast<QWidget*>(obj)->window() != m_screen->window()) return false;
        if (m_button->isEnabled()) m_button->click();
        return true;
    }

  private:
    QWidget* m_screen;
    QAbstractButton* m_button;
};

} // namespace

void setCancelButton(QWidget* screen, QAbstractButton* button)
{
    new CancelKey(screen, button);
}

} // namespace qpx::ui
