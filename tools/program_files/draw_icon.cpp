// Draws the program's icon for launchers: the staff gauge of the logo standing in water on a
// rounded square of sky, with the logger's hydrograph behind it. One picture of any size,
// drawn for that size rather than scaled.

#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <cstdio>
#include <cstdlib>

namespace {

// Drawn on a 256-unit square; the painter scales it to the size asked for.
constexpr double kUnits = 256;

QPainterPath Tile() {
    QPainterPath tile;
    tile.addRoundedRect(QRectF(8, 8, kUnits - 16, kUnits - 16), 40, 40);
    return tile;
}

void DrawSky(QPainter& painter) {
    QLinearGradient sky(0, 8, 0, kUnits - 8);
    sky.setColorAt(0, QColor(12, 52, 110));
    sky.setColorAt(1, QColor(90, 170, 230));
    painter.fillPath(Tile(), sky);
}

void DrawHydrograph(QPainter& painter) {
    QPainterPath path;
    path.moveTo(96, 168);
    for (double x = 96; x <= 228; x += 2) {
        double t = (x - 96) / 132;
        double flood = 90 * qExp(-qPow((t - 0.4) / 0.16, 2));
        path.lineTo(x, 168 - flood);
    }
    painter.setPen(QPen(QColor(255, 200, 60), 12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(path);
}

void DrawGauge(QPainter& painter) {
    const QRectF staff(40, 36, 44, 176);
    painter.fillRect(staff, Qt::white);
    for (int i = 0; i < 8; ++i) {
        double y = staff.bottom() - 14 - i * 20;
        painter.fillRect(QRectF(staff.left() + 4, y, i % 2 == 0 ? 30 : 18, 9),
                         i < 4 ? QColor(200, 30, 30) : QColor(20, 40, 80));
    }
}

void DrawWater(QPainter& painter) {
    QPainterPath water;
    water.moveTo(8, 176);
    for (double x = 8; x <= kUnits - 8; x += 4) water.lineTo(x, 176 + 6 * qSin(x / 14.0));
    water.lineTo(kUnits - 8, kUnits);
    water.lineTo(8, kUnits);
    water.closeSubpath();
    QLinearGradient gradient(0, 170, 0, kUnits);
    gradient.setColorAt(0, QColor(40, 120, 200, 230));
    gradient.setColorAt(1, QColor(10, 40, 100, 250));
    painter.fillPath(water.intersected(Tile()), gradient);
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const int size = argc == 3 ? std::atoi(argv[1]) : 0;
    if (size < 16 || size > 1024) {
        std::fprintf(stderr, "usage: draw-icon SIZE FILE.png     (SIZE 16 to 1024)\n");
        return 2;
    }
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / kUnits, size / kUnits);
    DrawSky(painter);
    DrawHydrograph(painter);
    DrawGauge(painter);
    DrawWater(painter);
    painter.end();
    const QString path = QString::fromLocal8Bit(argv[2]);
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
    }
    return 0;
}
