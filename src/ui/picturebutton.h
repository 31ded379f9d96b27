#pragma once
// Picture buttons: a picture above an optional caption, a tool tip, and an "&"
// in the caption for the Alt shortcut. Like the command buttons users know,
// Enter presses the button that has the focus.
//
//   auto* cmd_novo = new ui::PictureButton("new", "&Novo", "Cria um novo registro.", this);
//   ui::place(cmd_novo, 120, 3720, 795, 855);
//   ui::setCancelButton(this, cmd_sair);   // Escape anywhere on the screen presses it
//
// Pictures are the SVG files of resources/icons, named without folder or suffix:
// new, alter, delete, ok, cancel, first, previous, next, last, search, exit, plus,
// conferir, planilha;
// the program shows them from the PNG files drawn from them (tools/icon_png).
#include <QToolButton>

class QAbstractButton;

namespace qpx::ui {

// The picture <name> of resources/icons, read when first drawn.
QIcon icon(const QString& name);
// The icon of every screen of the program.
QIcon screenIcon();

class PictureButton : public QToolButton
{
    Q_OBJECT
  public:
    explicit PictureButton(QWidget* parent = nullptr);
    PictureButton(const QString& iconName, const QString& text, const QString& toolTip,
                  QWidget* parent = nullptr);

    // Sets the picture by name (see above); an empty name shows the caption only.
    void setPicture(const QString& iconName);
    // Sets the caption; a button without caption shows its picture alone.
    void setCaption(const QString& text);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void updateStyle();
};

// Makes Escape, pressed anywhere in `screen`'s window, click `button` while the
// button is enabled, even when it is hidden (the screen's cancel button, one
// per screen). In a list's open popup Escape closes the list only.
void setCancelButton(QWidget* screen, QAbstractButton* button);

} // namespace qpx::ui
