/*
 * Draws station level graphs in picture units. MakeGraphPicture gathers what is drawn (view,
 * colours, captions, title, date range, legend) from a document and the settings. PaintGraph maps
 * picture units onto a target rectangle with a scale and draws background, clipped curves, level
 * and time scales, frame, texts and legend in that order, so later items lie on top. RenderGraph
 * paints into an image at scale 1; PaintGraphOnPage fits a picture of given size onto a page.
 */
#include "graph/drawing/graph_painter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPalette>
#include <QPolygonF>
#include <algorithm>

#include "graph/graph_texts.h"
#include "graph/plot_time.h"
#include "graph/time_labels.h"
#include "shell/colour_palette.h"

namespace kovu3 {
namespace {

// Text placement of PrintText and PrintTurnedText.
enum class Align { EndsAt, StartsAt, Centred };  // "XXX<", ">XXX", "Ortala"

// boxed draws a black frame round the text and filled paints its box white beneath it.
struct TextStyle {
    double points = 8;
    bool bold = false;
    QColor colour = Qt::black;
    bool boxed = false;
    bool filled = false;
};

// Fonts are sized in picture units (a point is 96/72 of a unit, as on the screen the
// picture was designed for), so every device shows the same picture.
QFont GraphFont(const TextStyle& style) {
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    // Example: 8 points gives 8·96/72 ≈ 10.67, rounded to 11 pixels, and 10 points gives 13; the
    // floor of 1 keeps tiny sizes valid.
    font.setPixelSize(std::max(1, qRound(style.points * 96.0 / 72.0)));
    font.setBold(style.bold);
    return font;
}

// Writes `text` in a box of its own size whose origin is the text's start, vertically
// centred on the x axis; the painter is already placed and turned.
void WriteAtOrigin(QPainter* painter, const QString& text, const TextStyle& style, double start) {
    const QFont font = GraphFont(style);
    const QFontMetricsF metrics(font);
    const double width = metrics.horizontalAdvance(text);
    const double height = metrics.height();
    // The box reaches 2 units beyond the text on every side; the baseline sits one ascent below
    // the box's inner top, so the text's full height is centred on y = 0.
    const QRectF box(start - 2, -height / 2 - 2, width + 4, height + 4);
    // The fill comes before the text and the frame after it, so neither hides the letters.
    if (style.filled) painter->fillRect(box, Qt::white);
    painter->setFont(font);
    painter->setPen(style.colour);
    painter->drawText(QPointF(start, -height / 2 + metrics.ascent()), text);
    if (style.boxed) {
        painter->setPen(QPen(Qt::black, 1));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(box);
    }
}

double TextWidth(const QString& text, const TextStyle& style) {
    return QFontMetricsF(GraphFont(style)).horizontalAdvance(text);
}

// PrintText: the text ends at, starts at or is centred on x, vertically centred on y.
void PrintText(QPainter* painter, const QString& text, double x, double y, Align align,
               const TextStyle& style) {
    if (text.isEmpty()) return;
    const double width = TextWidth(text, style);
    // Example: a 40-unit-wide text at x = 100 starts at 60 for EndsAt, 80 for Centred and 100 for
    // StartsAt.
    const double start = align == Align::EndsAt    ? x - width
                         : align == Align::Centred ? x - width / 2
                                                   : x;
    painter->save();
    painter->translate(0, y);
    WriteAtOrigin(painter, text, style, start);
    painter->restore();
}

// PrintTurnedText with the angle 900 and "XXX<": the text reads upwards, centred on x, its
// last character 2 units below y.
void PrintTextUpwards(QPainter* painter, const QString& text, double x, double y,
                      const TextStyle& style) {
    if (text.isEmpty()) return;
    const double width = TextWidth(text, style);
    painter->save();
    // After the -90 degree turn the painter's x axis points up, so a text starting width + 2 below
    // y runs upwards and ends 2 units below y.
    painter->translate(x, y + 2 + width);
    painter->rotate(-90);
    WriteAtOrigin(painter, text, style, 0);
    painter->restore();
}

QPen LinePen(const QColor& colour, Qt::PenStyle style = Qt::SolidLine) {
    QPen pen(colour, 1, style);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

void DrawCurve(QPainter* painter, const CurveTrace& trace, const QColor& colour, int dotWidth) {
    painter->setPen(LinePen(colour));
    for (const std::vector<PlotPoint>& run : trace.runs) {
        // A run of one point has no segment, so it is drawn as a single point.
        if (run.size() == 1) {
            painter->drawPoint(QPointF(run[0].x, run[0].y));
            continue;
        }
        QPolygonF line;
        line.reserve(static_cast<qsizetype>(run.size()));
        for (const PlotPoint& point : run) line << QPointF(point.x, point.y);
        painter->drawPolyline(line);
    }
    auto dots = [&](const std::vector<PlotPoint>& points, const QColor& dotColour) {
        QPen pen(dotColour, dotWidth);
        // Wide dots get round caps and show as discs; a one-unit dot stays a square pixel.
        pen.setCapStyle(dotWidth > 1 ? Qt::RoundCap : Qt::SquareCap);
        painter->setPen(pen);
        for (const PlotPoint& point : points) painter->drawPoint(QPointF(point.x, point.y));
    };
    // The dots come after this station's lines, so they lie on top of its curve.
    dots(trace.maxima, kMaximumDotColour);
    dots(trace.minima, kMinimumDotColour);
}

QColor OptionColour(const ProgramSettings& settings, ColourRole role) {
    const WindowsColour colour = settings.colour(role);
    // Stored system colours resolve to the palette's Base colour when a GUI application exists,
    // and to white otherwise.
    const Rgb rgb = ToRgb(colour, [](int) {
        // 5, the background of windows' contents, is the only system colour stored.
        const QColor base = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                ? QGuiApplication::palette().color(QPalette::Base)
                                : QColor(Qt::white);
        return Rgb{base.red(), base.green(), base.blue()};
    });
    return QColor(rgb.red, rgb.green, rgb.blue);
}

}  // namespace

GraphColours GraphColoursOf(const ProgramSettings& settings) {
    GraphColours colours;
    colours.background = OptionColour(settings, ColourRole::Background);
    colours.stations[0] = OptionColour(settings, ColourRole::Station1);
    colours.scale = OptionColour(settings, ColourRole::Scale);
    colours.stations[1] = OptionColour(settings, ColourRole::Station2);
    colours.stations[2] = OptionColour(settings, ColourRole::Station3);
    colours.stations[3] = OptionColour(settings, ColourRole::Station4);
    return colours;
}

GraphPicture MakeGraphPicture(const GraphDocument& document, const GraphView& view,
                              const ProgramSettings& settings) {
    GraphPicture picture;
    picture.document = &document;
    picture.view = DrawableView(view);
    picture.drawExtremes = settings.drawExtremes();
    picture.colours = GraphColoursOf(settings);
    const LanguageTexts& texts = settings.texts;
    picture.timeCaption = QString::fromStdString(CaptionOr(texts, 109, "Zaman"));
    picture.levelCaption = QString::fromStdString(CaptionOr(texts, 110, "Seviye, cm."));
    // An empty document leaves title, range and legend empty; PaintGraph then draws no curves,
    // time labels or legend for it.
    if (document.empty()) return picture;
    picture.title = QString::fromStdString(GraphTitle(document.stations.back().data, texts));
    const std::string& separator = settings.calendar.DateSeparator;
    picture.range = QString::fromStdString(
        RangeText(DateTimeOf(picture.view.xStart, document.firstDay, separator),
                  DateTimeOf(picture.view.xEnd, document.firstDay, separator)));
    for (const GraphStation& station : document.stations)
        picture.legend << QString::fromStdString(LegendLabel(station.data));
    return picture;
}

void PaintGraph(QPainter* painter, const QRectF& target, double scale,
                const GraphPicture& picture) {
    painter->save();
    // IntersectClip keeps any clip the caller set, so nothing is painted outside both it and the
    // target.
    painter->setClipRect(target, Qt::IntersectClip);
    painter->translate(target.topLeft());
    // From here all drawing is in picture units: a 1880×1560 target at scale 2 gives a 940×780
    // picture.
    painter->scale(scale, scale);
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setRenderHint(QPainter::TextAntialiasing, true);
    const double width = target.width() / scale;
    const double height = target.height() / scale;
    const GraphScale map(picture.view, width, height);
    const GraphView& view = map.view();
    const double L = map.L(), T = map.T(), W = map.W(), H = map.H();
    const QRectF plot(L, T, W, H);
    const GraphColours& colours = picture.colours;
    const GraphDocument* document = picture.document;

    painter->fillRect(QRectF(0, 0, width, height), colours.background);

    // The curves, cut off at the plot area.
    if (document) {
        painter->save();
        painter->setClipRect(plot, Qt::IntersectClip);
        const int dotWidth = ExtremeDotWidth(view);
        // Stations beyond the number of station colours are left out.
        for (size_t i = 0; i < document->stations.size() && i < colours.stations.size(); ++i) {
            const CurveTrace trace =
                TraceCurve(document->stations[i].series, map, picture.drawExtremes, scale);
            DrawCurve(painter, trace, colours.stations[i], dotWidth);
        }
        painter->restore();
    }

    // Level scale: ticks, grid lines and levels in tenths of the range.
    const TextStyle scaleText{8, false, colours.scale};
    for (double level : LevelScaleValues(view)) {
        const double y = map.Y(level);
        painter->setPen(LinePen(colours.scale, Qt::DotLine));
        painter->drawLine(QPointF(L, y), QPointF(L + W, y));
        painter->setPen(LinePen(colours.scale));
        // A 10-unit solid tick over the dotted grid line, with the label ending at the plot's left
        // edge.
        painter->drawLine(QPointF(L, y), QPointF(L + 10, y));
        PrintText(painter, QString::fromStdString(LevelLabel(level)), L, y, Align::EndsAt,
                  scaleText);
    }

    // Time scale: a date label, tick and grid line every k days.
    if (document && !document->empty()) {
        const int k = LabelInterval(map.DayWidth());
        for (const TimeLabel& label :
             TimeLabels(view, document->waterYear, k, document->calendar)) {
            const double x = map.X(label.x);
            painter->setPen(LinePen(colours.scale, Qt::DotLine));
            painter->drawLine(QPointF(x, T + H), QPointF(x, T));
            painter->setPen(LinePen(colours.scale));
            painter->drawLine(QPointF(x, T + H), QPointF(x, T + H - 10));
            PrintTextUpwards(painter, QString::fromStdString(label.date), x, T + H, scaleText);
        }
    }

    painter->setPen(LinePen(Qt::black));
    painter->setBrush(Qt::NoBrush);
    // The frame comes after the scales, so it covers the ends of their grid lines.
    painter->drawRect(plot);

    // Title, axis captions, range and legend.
    PrintText(painter, picture.title, (L + W) / 2, T + H - 20, Align::Centred,
              {10, true, Qt::black, false, true});
    // The time caption ends 5 units inside the plot's right edge, 15 units above the height of
    // view.y0.
    PrintText(painter, picture.timeCaption, L + W - 5, map.Y(view.y0) - 15, Align::EndsAt,
              {8, false, colours.scale, true, true});
    PrintTextUpwards(painter, picture.levelCaption, L + 10, T + 5,
                     {8, false, colours.scale, true, true});
    PrintText(painter, picture.range, L + 10, T - 10, Align::StartsAt, {8, false, Qt::black});

    if (document && !picture.legend.isEmpty()) {
        const TextStyle legendText{8, false, Qt::black, false, true};
        double widest = 0;
        for (const QString& label : picture.legend)
            widest = std::max(widest, TextWidth(label, legendText));
        const int count =
            static_cast<int>(std::min<size_t>(picture.legend.size(), colours.stations.size()));
        // The legend's place on the picture the program was made for, moved inside the plot
        // area on smaller pictures.
        const double lineStart = std::max(L + 5, std::min(L + 630, L + W - 28 - widest));
        // Example with three entries, T = 50, H = 600: base = max(100, min(400, 620)) = 400, so
        // entries sit at y = 385, 370 and 355; with H = 200 the base is 220.
        const double base = std::max(T + 15.0 * count + 5, std::min(400.0, T + H - 30));
        for (int i = 0; i < count; ++i) {
            const double y = base - 15 * (i + 1);
            painter->setPen(LinePen(colours.stations[static_cast<size_t>(i)]));
            painter->drawLine(QPointF(lineStart, y), QPointF(lineStart + 20, y));
            PrintText(painter, picture.legend[i], lineStart + 22, y, Align::StartsAt, legendText);
        }
    }
    painter->restore();
}

QImage RenderGraph(const GraphPicture& picture, int width, int height) {
    // A zero or negative size still gives a 1×1 image.
    QImage image(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintGraph(&painter, QRectF(0, 0, image.width(), image.height()), 1.0, picture);
    return image;
}

void PaintGraphOnPage(QPainter* painter, const QRectF& page, int width, int height,
                      const GraphPicture& picture) {
    // The smaller ratio keeps the whole picture on the page, centred across and at the top: a
    // 940×780 picture on a 470×780 page gets scale 0.5 and a 470×390 target.
    const double scale = std::min(page.width() / width, page.height() / height);
    const QRectF target(page.left() + (page.width() - width * scale) / 2, page.top(), width * scale,
                        height * scale);
    PaintGraph(painter, target, scale, picture);
}

}  // namespace kovu3
