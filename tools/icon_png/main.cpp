// icon_png: draws the SVG pictures of resources/icons as the PNG files that the
// program shows, at the sides it asks for. Run again after changing a picture:
//
//   QT_QPA_PLATFORM=offscreen build/icon_png resources/icons
//
// The program reads PNG files rather than SVG files because drawing an SVG
// needs Qt's SVG plugin, whose loading made up a good part of a screen's
// start; a picture drawn once here costs nothing at run time.
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>

#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: icon_png <folder of the SVG pictures>\n");
        return 2;
    }
    const QDir pasta(QString::fromLocal8Bit(argv[1]));
    const QStringList svgs = pasta.entryList({QStringLiteral("*.svg")}, QDir::Files, QDir::Name);
    if (svgs.isEmpty()) {
        std::fprintf(stderr, "icon_png: no SVG file in %s\n", argv[1]);
        return 1;
    }
    QDir().mkpath(pasta.filePath(QStringLiteral("png")));
    for (const QString& svg : svgs) {
        for (const int lado : {16, 24, 32, 48, 64}) {
            QImageReader leitor(pasta.filePath(svg), "svg");
            leitor.setScaledSize(QSize(lado, lado));
            const QImage imagem = leitor.read();
            const QString png = pasta.filePath(
                QStringLiteral("png/%1-%2.png").arg(QFileInfo(svg).completeBaseName()).arg(lado));
            if (imagem.isNull() || !imagem.save(png, "png")) {
                std::fprintf(stderr, "icon_png: %s: %s\n", qPrintable(svg),
                             qPrintable(leitor.errorString()));
                return 1;
            }
        }
    }
    return 0;
}
