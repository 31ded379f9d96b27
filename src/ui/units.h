#pragma once
// Screen units. Layouts of the suite's screens are given in twips (1/1440 inch);
// these helpers turn them into pixels by the display's logical DPI, so a screen
// keeps the proportions its users know whatever the display.
//
//   ui::setupScreen(this, "cadastro_banco", "Cadastro de Bancos", 6135, 4695);
//   ui::place(txt_nome, 1740, 660, 3975, 285);   // left, top, width, height
//   int w = ui::pixelsToTwips(screen()->geometry().width());
#include <Qt>

class QWidget;
class QString;

namespace qpx::ui {

inline constexpr int kTwipsPerInch = 1440;

// Logical DPI of the primary display (96 when there is no display at all).
double logicalDpi(Qt::Orientation orientation = Qt::Horizontal);

int twipsToPixels(int twips, Qt::Orientation orientation = Qt::Horizontal);
int pixelsToTwips(int pixels, Qt::Orientation orientation = Qt::Horizontal);

// Sets a child's geometry from twips, relative to its parent's client area.
void place(QWidget* widget, int left, int top, int width, int height);

// Gives a top-level screen its object name, title, the suite's icon and a fixed
// client area of width x height twips (the controls are placed absolutely, so a
// bigger window would only show empty space).
void setupScreen(QWidget* screen, const QString& objectName, const QString& title, int width,
                 int height);

} // namespace qpx::ui
