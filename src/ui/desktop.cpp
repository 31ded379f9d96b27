#include "ui/desktop.h"

#include "ui/units.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImageReader>
#include <QLibraryInfo>
#include <QLocale>
#include <QPixmap>
#include <QPixmapCache>
#include <QProxyStyle>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTranslator>

#include <fontconfig/fontconfig.h>

#include <future>
#include <memory>

namespace qpx::ui {

namespace {

// The suite's screens were laid out for MS Sans Serif at 8 points, whose
// letters average about 86 twips in width (5.7 pixels at 96 DPI).
constexpr double kSuiteLetterWidthTwips = 86.0;
constexpr double kSuitePointSize = 8.0;
constexpr double kSmallestPointSize = 6.0;

// The suite's own face, taken as it is.
const char* const kSuiteFaces[] = {"MS Sans Serif", "Microsoft Sans Serif"};
// Faces drawn like it, best first; the first one whose letters are no wider
// than the suite's at 8 points is taken. A machine with none of them keeps the
// first it has (or its own sans serif), made small enough.
const char* const kLikeFaces[] = {
    "Arial",        "Liberation Sans",        "Nimbus Sans",       "Helvetica",
    "Arial Narrow", "Liberation Sans Narrow", "Nimbus Sans Narrow"};

// The picture Fusion draws a frame's border from, among Qt's own resources.
const char* const kFusionFramePicture =
    ":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png";

double averageLetterWidth(const QFont& font)
{
    static const QString letters =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    return QFontMetricsF(font).horizontalAdvance(letters) / letters.size();
}

// Qt's style with the room the suite's controls leave their texts: the
// flexible grid writes its captions a pixel from the cell's lines, and a
// drop-down list's button is as narrow as a scroll bar.
class ScreenStyle : public QProxyStyle
{
  public:
    using QProxyStyle::QProxyStyle;

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override
    {
        if (metric == PM_HeaderMargin) return 1;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override
    {
        const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option);
        if (control != CC_ComboBox || !combo || combo->editable)
            return QProxyStyle::subControlRect(control, option, part, widget);
        const QRect r = option->rect;
        const int button = 16;
        QRect out;
        switch (part) {
        case SC_ComboBoxArrow:
            out = QRect(r.right() - button - 1, r.top(), button + 2, r.height());
            break;
        case SC_ComboBoxEditField:
            out = QRect(r.left() + 3, r.top() + 2, r.width() - button - 6, r.height() - 4);
            break;
        default:
            return QProxyStyle::subControlRect(control, option, part, widget);
        }
        return visualRect(option->direction, r, out);
    }
};

// QPixmap::load's name for a file in the pixmap cache: the file's absolute
// path, its time and size, and the kind of pixmap, the numbers written as the
// hexadecimal digits of their bytes in memory order, low digit first.
template <typename T> void appendHexBytes(QString& out, T value)
{
    static const char digits[] = "0123456789abcdef";
    const auto* byte = reinterpret_cast<const unsigned char*>(&value);
    for (size_t i = 0; i < sizeof(T); ++i) {
        out += QLatin1Char(digits[byte[i] & 0xf]);
        out += QLatin1Char(digits[byte[i] >> 4]);
    }
}

QString pixmapCacheKey(const QString& file)
{
    const QFileInfo info(file);
    QString key = QStringLiteral("qt_pixmap") + info.absoluteFilePath();
    appendHexBytes(key, uint(info.lastModified().toSecsSinceEpoch()));
    appendHexBytes(key, quint64(info.size()));
    appendHexBytes(key, uint(0)); // a pixmap, not a bitmap
    return key;
}

} // namespace

QImage readPng(const QString& file)
{
    QImageReader reader(file, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

void primeStylePictures()
{
    static bool primed = false;
    if (primed) return;
    primed = true;
    const QStyle* style = QApplication::style();
    if (const auto* proxy = qobject_cast<const QProxyStyle*>(style)) style = proxy->baseStyle();
    if (!style || style->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0) return;
    // Fusion draws a frame's border from this picture, loaded by file name
    // with its format left to guess: Qt's image reader then loads every image
    // plugin installed (and the SVG library with one of them) to ask it first,
    // at the first paint of a screen with a frame. Read as the PNG it is and
    // put in the pixmap cache under the name Fusion's load looks for, it is
    // found there instead; under another Qt whose name differs it is merely
    // read twice.
    const QString file = QLatin1String(kFusionFramePicture);
    const QString key = pixmapCacheKey(file);
    QPixmap cached;
    if (QPixmapCache::find(key, &cached)) return;
    const QImage image = readPng(file);
    if (!image.isNull()) QPixmapCache::insert(key, QPixmap::fromImage(image));
}

namespace {

// What the font choice needs from the application, handed to its thread as
// values: the thread shares no font object with the user-interface thread.
struct FontRequest
{
    QString letter; // the application's letter, QFont::toString()
    double dpi = 96;
    QString cacheFile;
};

// The screen font being chosen in another thread, from the process's start
// (or the desktop set-up's begin) until it is put in place. The answer is the
// font as QFont::toString() (empty when the thread was given no request).
// The request is declared last so that, in a run that ends before the
// desktop set-up, it is destroyed first and releases the thread that the
// worker's destruction then waits for.
struct PendingFont
{
    std::future<void> worker;
    std::future<QString> answer;
    std::promise<FontRequest> request;
    bool requestGiven = false;
};

PendingFont& pendingFont()
{
    static PendingFont pending;
    return pending;
}

QString chooseFor(const FontRequest& r)
{
    QFont base;
    base.fromString(r.letter);
    return screenFontCached(base, r.dpi, r.cacheFile).toString();
}

// The first image a program reads makes Qt list its image format plugins,
// reading each one's description (about a millisecond); done in the font's
// thread, the first screen's pictures are then read at once.
void listImageFormats()
{
    readPng(QLatin1String(kFusionFramePicture));
}

QString fontCacheFile()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    return dir.isEmpty() ? QString() : dir + QStringLiteral("/screen-font");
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
    return screenFontFor(QApplication::font(), logicalDpi());
}

QFont screenFontFor(const QFont& base, double dpi)
{
    QFont font = base;
    font.setPointSizeF(kSuitePointSize);
    auto has = [](const char* face) { return QFontDatabase::hasFamily(QLatin1String(face)); };
    for (const char* face : kSuiteFaces) {
        if (has(face)) {
            font.setFamily(QLatin1String(face));
            return font;
        }
    }
    const double target = kSuiteLetterWidthTwips * dpi / kTwipsPerInch;
    QString fallback;
    for (const char* face : kLikeFaces) {
        if (!has(face)) continue;
        font.setFamily(QLatin1String(face));
        if (averageLetterWidth(font) <= target) return font;
        if (fallback.isEmpty()) fallback = QLatin1String(face);
    }
    font = base;
    if (!fallback.isEmpty()) font.setFamily(fallback);
    font.setPointSizeF(kSuitePointSize);
    while (font.pointSizeF() > kSmallestPointSize && averageLetterWidth(font) > target)
        font.setPointSizeF(font.pointSizeF() - 0.25);
    return font;
}

QFont screenFontCached(const QFont& base, double dpi, const QString& cacheFile)
{
    if (cacheFile.isEmpty()) return screenFontFor(base, dpi);
    // The choice depends on the letter, the resolution and the faces this
    // machine has; measuring the faces costs more than the rest of the start.
    QCryptographicHash key(QCryptographicHash::Sha1);
    key.addData(QByteArrayView("screen-font 1\n"));
    key.addData(base.toString().toUtf8());
    key.addData(QByteArray::number(dpi, 'f', 3));
    for (const QString& family : QFontDatabase::families()) {
        key.addData(QByteArrayView("\n"));
        key.addData(family.toUtf8());
    }
    const QByteArray hash = key.result().toHex();
    QFile file(cacheFile);
    if (file.open(QIODevice::ReadOnly) && file.size() < 4096) {
        const QList<QByteArray> lines = file.readAll().split('\n');
        QFont font;
        if (lines.size() >= 2 && lines[0] == hash && font.fromString(QString::fromUtf8(lines[1])) &&
            QFontDatabase::hasFamily(font.family()))
            return font;
    }
    file.close();
    const QFont font = screenFontFor(base, dpi);
    // A cache: a place that cannot be written only means measuring next time.
    QDir().mkpath(QFileInfo(cacheFile).absolutePath());
    QSaveFile out(cacheFile);
    if (out.open(QIODevice::WriteOnly)) {
        out.write(hash + '\n' + font.toString().toUtf8() + '\n');
        out.commit();
    }
    return font;
}

void startFontSetup()
{
    PendingFont& pending = pendingFont();
    if (pending.answer.valid()) return;
    // Most of the choice's time is the system's font configuration, which
    // needs no application: it is loaded while the application is made.
    auto answer = std::make_shared<std::promise<QString>>();
    pending.answer = answer->get_future();
    pending.worker =
        std::async(std::launch::async, [request = pending.request.get_future(), answer]() mutable {
            FcInit();
            FontRequest r;
            try {
                r = request.get();
            } catch (const std::future_error&) {
                answer->set_value(QString()); // the run ended before its desktop set-up
                return;
            }
            answer->set_value(chooseFor(r));
            listImageFormats();
        });
}

void beginDesktopSetup()
{
    QCoreApplication::setApplicationName(QLatin1String(kProgramName));
    loadQtTranslations();
    if (!dynamic_cast<const ScreenStyle*>(QApplication::style()))
        QApplication::setStyle(new ScreenStyle(QApplication::style()->name()));
    PendingFont& pending = pendingFont();
    if (pending.requestGiven) return;
    // Choosing the face measures letters of several faces, which loads the
    // font configuration and the faces themselves: it runs beside the
    // settings and the connection, in a thread of its own, and is put in place
    // before the first screen or box.
    startFontSetup();
    pending.requestGiven = true;
    pending.request.set_value(
        FontRequest{QApplication::font().toString(), logicalDpi(), fontCacheFile()});
}

void finishDesktopSetup()
{
    PendingFont& pending = pendingFont();
    if (!pending.requestGiven || !pending.answer.valid()) return;
    QFont font;
    if (font.fromString(pending.answer.get())) QApplication::setFont(font);
}

void endDesktopSetup()
{
    finishDesktopSetup();
    PendingFont& pending = pendingFont();
    if (pending.requestGiven && pending.worker.valid()) pending.worker.get();
}

void setupDesktop()
{
    beginDesktopSetup();
    endDesktopSetup();
}

} // namespace qpx::ui
