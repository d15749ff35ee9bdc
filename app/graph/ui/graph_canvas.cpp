/*
 * A widget that fills itself with a background colour and, when an image is set, draws that image
 * unscaled at its top-left corner. It reports mouse presses, moves, releases and resizes as
 * signals, with the pointer position in widget coordinates. A child frame, hidden at first and
 * ignoring the mouse, is set up as a dashed selection rectangle that other code reaches through
 * shape().
 */
#include "graph/ui/graph_canvas.h"

#include <QMouseEvent>
#include <QPainter>

namespace kovu3 {

GraphCanvas::GraphCanvas(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Picture1"));
    // Tracking makes moved fire even with no button held, so hover positions reach listeners.
    setMouseTracking(true);
    setMinimumSize(400, 300);
    setCursor(Qt::CrossCursor);
    selectionRectangle_ = new QFrame(this);
    selectionRectangle_->setObjectName(QStringLiteral("Shape1"));
    selectionRectangle_->setFrameShape(QFrame::Box);
    selectionRectangle_->setStyleSheet(
        QStringLiteral("QFrame#Shape1 { border: 1px dashed black; background: transparent; }"));
    // Presses and drags over the rectangle fall through to the canvas, so it never interrupts a
    // selection.
    selectionRectangle_->setAttribute(Qt::WA_TransparentForMouseEvents);
    selectionRectangle_->hide();
}

void GraphCanvas::setImage(const QImage& image) {
    image_ = image;
    update();
}

void GraphCanvas::setBackground(const QColor& colour) {
    background_ = colour;
    update();
}

void GraphCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), background_);
    if (!image_.isNull()) painter.drawImage(QPoint(0, 0), image_);
}

void GraphCanvas::mousePressEvent(QMouseEvent* event) {
    // Press and release pass the one button that changed; a move passes every button held.
    emit pressed(event->position().toPoint(), event->button());
}

void GraphCanvas::mouseMoveEvent(QMouseEvent* event) {
    emit moved(event->position().toPoint(), event->buttons());
}

void GraphCanvas::mouseReleaseEvent(QMouseEvent* event) {
    emit released(event->position().toPoint(), event->button());
}

void GraphCanvas::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    emit resized();
}

}  // namespace kovu3
