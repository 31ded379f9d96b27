#include "ui/desktop.h"

#include "ui/units.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace qpx::ui {

namespace {

// The suite's screens were laid out for MS Sans Serif at 8 points, whose
// letters average 86 twips in width (5.75 pixels at 96 DPI).
constexpr double kSuiteLetterWidthTwips = 86.0;
constexpr double kSuitePointSize = 8.0;
constexpr double kSmallestPointSize = 6.0;

// Faces drawn like the suite's, best first; a machine with none of them keeps
// its own sans serif, made small enough.
const char* const kFaces[] = {"MS Sans Serif",   "Microsoft Sans Serif", "Arial",
                              "Liberation Sans", "Nimbus Sans",          "Helvetica"};

double averageLetterWidth(const QFont& font)
{
    static const QString letters =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    return QFontMetricsF(font).horizontalAdvance(letters) / letters.size();
}

} // namespace

bool loadQtTranslations()
{
    static QTranslator* loaded = nullptr;
    if (loaded) return true;
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"),
                          QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    loaded = translator;
    return true;
}

QFont screenFont()
{
    QFont font = QApplication::font();
    const QStringList families = QFontDatabase::families();
    for (const char* face : kFaces) {
        if (families.contains(QLatin1String(face), Qt::CaseInsensitive)) {
            font.setFamily(QLatin1String(face));
            break;
        }
    }
    font.setPointSizeF(kSuitePointSize);
    const double target = kSuiteLetterWidthTwips * logicalDpi() / kTwipsPerInch;
    while (font.pointSizeF() > kSmallestPointSize && averageLetterWidth(font) > target)
        font.setPointSizeF(font.pointSizeF() - 0.25);
    return font;
}

void setupDesktop()
{
    QCoreApplication::setApplicationName(QLatin1String(kProgramName));
    loadQtTranslations();
    QApplication::setFont(screenFont());
}

} // namespace qpx::ui
