/*
 * Converts lengths between twips and pixels from the logical DPI of the primary display, and sizes
 * widgets with the result. The DPI is read again at each conversion and nothing is cached. Widget
 * geometry goes through twipsToPixels, with left and width on the horizontal DPI, top and height
 * on the vertical one.
 */
#include "ui/units.h"

#include "ui/desktop.h"
#include "ui/picturebutton.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace qpx::ui {

double logicalDpi(Qt::Orientation orientation)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return 96.0;
    return orientation == Qt::Horizontal ? screen->logicalDotsPerInchX()
                                         : screen->logicalDotsPerInchY();
}

int twipsToPixels(int twips, Qt::Orientation orientation)
{
    // The DPI is a double, so no fraction is lost before qRound: at 96 DPI, 285 twips give 19
    // pixels.
    return qRound(twips * logicalDpi(orientation) / kTwipsPerInch);
}

int pixelsToTwips(int pixels, Qt::Orientation orientation)
{
    return qRound(pixels * kTwipsPerInch / logicalDpi(orientation));
}

void place(QWidget* widget, int left, int top, int width, int height)
{
    widget->setGeometry(twipsToPixels(left, Qt::Horizontal), twipsToPixels(top, Qt::Vertical),
                        twipsToPixels(width, Qt::Horizontal), twipsToPixels(height, Qt::Vertical));
}

void setupScreen(QWidget* screen, const QString& objectName, const QString& title, int width,
                 int height)
{
    screen->setObjectName(objectName);
    screen->setWindowTitle(title);
    screen->setWindowIcon(screenIcon());
    primeStylePictures();
    screen->setFixedSize(twipsToPixels(width, Qt::Horizontal), twipsToPixels(height, Qt::Vertical));
}

} // namespace qpx::ui
