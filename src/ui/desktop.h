#pragma once
// The desktop the suite's screens were drawn for, set up once per run by
// tests that look at texts:
//
//   QApplication app(argc, argv);
//   qpx::ui::setupDesktop();
//
// and by main() in steps, so that the font is chosen beside its other work:
//
//   qpx::ui::startFontSetup();
//   QApplication app(argc, argv);
//   qpx::ui::beginDesktopSetup();
//   ... settings, connection; finishDesktopSetup() before the first window ...
//   qpx::ui::endDesktopSetup();  // before the application goes
//
// The program is named as its boxes are titled, Qt's own texts (a field's
// context menu, standard buttons) read in Brazilian Portuguese, and the
// screens' letter is sized so that the suite's captions fit the places its
// layouts give them in screen units.
#include <QFont>
#include <QImage>

namespace qpx::ui {

// Loads Qt's Brazilian Portuguese translations from Qt's translations folder;
// false when they are not installed (Qt's texts then stay in English).
bool loadQtTranslations();

// The letter of every screen: the suite's 8-point sans serif, or the nearest
// face this machine has, at a size whose letters are no wider on average than
// the suite's, so that captions measured for it fit.
QFont screenFont();

// The program's name, which titles the message boxes that carry no title of
// their own.
inline constexpr char kProgramName[] = "QPX_Cadastro";

// The same for a given application letter and screen resolution; safe to call
// from any thread.
QFont screenFontFor(const QFont& base, double dpi);

// screenFontFor, remembered in `cacheFile` (none when empty) for the same
// letter, resolution and installed faces, so that later runs need not
// measure faces again.
QFont screenFontCached(const QFont& base, double dpi, const QString& cacheFile);

// Names the application, loads the translations, and sets the screen font and
// the style that leaves texts the room the suite's controls leave them.
void setupDesktop();
// The same in two steps, for a program that has other work before its first
// window: the begin names the application, loads the translations, sets the
// style and starts choosing the screen font in another thread; the finish
// (also made by the launcher before the first screen and by the message
// service before the first box; nothing when nothing is pending) puts the
// font in place. startFontSetup, first thing in main() before the
// application is made, starts that thread sooner: the system's font
// configuration loads while the application is made.
void startFontSetup();
void beginDesktopSetup();
void finishDesktopSetup();
// The finish, then a wait for the set-up's thread, which goes on with other
// preparations after the font: called before the application goes.
void endDesktopSetup();

// A PNG file (or resource) read as PNG: left to guess the format, Qt's image
// reader would load every image plugin installed to ask it first.
QImage readPng(const QString& file);

// Reads once, cheaply, the pictures the application's style draws a screen's
// frames with (see setupScreen); done before the first screen is painted.
void primeStylePictures();

} // namespace qpx::ui
