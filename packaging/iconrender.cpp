// Renders an SVG picture into square PNG images, one per size, for the icon theme's
// fixed-size folders: desktops that cannot draw SVG, and those that pick the nearest
// drawn size, show a sharp picture at every size.
//
// usage: iconrender <picture.svg> <size>:<out.png> [<size>:<out.png> ...]
#include <QDir>
#include <QFileInfo>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char *argv[])
{
    // The pictures hold shapes only: drawing them into an image needs no screen and no
    // fonts, so the tool runs inside the build without a display.
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: iconrender <picture.svg> <size>:<out.png>...\n");
        return 2;
    }
    QSvgRenderer picture(args.at(1));
    if (!picture.isValid()) {
        std::fprintf(stderr, "iconrender: cannot read %s\n", qPrintable(args.at(1)));
        return 1;
    }
    for (const QString &request : args.mid(2)) {
        const int colon = request.indexOf(QLatin1Char(':'));
        bool sizeOk = false;
        const int size = request.left(colon).toInt(&sizeOk);
        if (colon < 0 || !sizeOk || size <= 0) {
            std::fprintf(stderr, "iconrender: not <size>:<out.png>: %s\n", qPrintable(request));
            return 2;
        }
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        picture.render(&painter, QRectF(0, 0, size, size));
        painter.end();
        const QString path = request.mid(colon + 1);
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!image.save(path, "PNG")) {
            std::fprintf(stderr, "iconrender: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
