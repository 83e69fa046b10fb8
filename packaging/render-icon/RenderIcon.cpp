// Build tool: renders the program's SVG icon into the PNG sizes of the hicolor
// theme, so the package carries pictures for desktops that do not scale SVG.
// Usage: warden_render_icon SVG OUTPUT_ROOT SIZE...
// writes OUTPUT_ROOT/SIZExSIZE/apps/<svg base name>.png for each SIZE.

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QSvgRenderer>
#include <cstdio>

namespace {

constexpr int kMinSize = 8;
constexpr int kMaxSize = 1024;

bool Render(QSvgRenderer& svg, const QString& outputRoot, const QString& baseName, int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    svg.render(&painter, QRectF(0, 0, size, size));
    painter.end();

    const QString folder = QStringLiteral("%1/%2x%2/apps").arg(outputRoot).arg(size);
    if (!QDir().mkpath(folder)) return false;
    // Written whole or not at all, so an interrupted build leaves no torn icon.
    QSaveFile file(folder + "/" + baseName + ".png");
    if (!file.open(QIODevice::WriteOnly)) return false;
    return image.save(&file, "PNG") && file.commit();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s SVG OUTPUT_ROOT SIZE...\n", argv[0]);
        return 2;
    }
    // The icon has no text: painting into an image needs no application
    // object and so no display platform on the build machine.
    const QString svgPath = QString::fromLocal8Bit(argv[1]);
    QSvgRenderer svg(svgPath);
    if (!svg.isValid()) {
        std::fprintf(stderr, "cannot read the SVG %s\n", argv[1]);
        return 1;
    }
    const QString baseName = QFileInfo(svgPath).completeBaseName();
    const QString outputRoot = QString::fromLocal8Bit(argv[2]);
    for (int i = 3; i < argc; ++i) {
        bool ok = false;
        const int size = QString::fromLocal8Bit(argv[i]).toInt(&ok);
        if (!ok || size < kMinSize || size > kMaxSize) {
            std::fprintf(stderr, "bad icon size '%s' (%d-%d)\n", argv[i], kMinSize, kMaxSize);
            return 2;
        }
        if (!Render(svg, outputRoot, baseName, size)) {
            std::fprintf(stderr, "cannot write the %dpx icon below %s\n", size, argv[2]);
            return 1;
        }
    }
    return 0;
}
