/*
 * Shows one root widget through a graphics scene, scaled to the window. set_root embeds the widget
 * in a proxy, and both it and resizeEvent end in apply_scale, which sets the proxy's size, the
 * scene rectangle and the view's transform together from the viewport size.
 */
#include "ui/canvas_view.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

CanvasView::CanvasView(QWidget* parent) : QGraphicsView(parent) {
    setObjectName(QStringLiteral("CanvasView"));
    scene_ = new QGraphicsScene(this);
    setScene(scene_);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                   QPainter::SmoothPixmapTransform);
    setViewportUpdateMode(QGraphicsView::SmartViewportUpdate);
    setBackgroundBrush(Qt::black);
}

CanvasView::~CanvasView() = default;

void CanvasView::set_root(QWidget* root) {
    if (proxy_ != nullptr) {
        scene_->removeItem(proxy_);
        // removeItem hands the proxy back to the caller, so it must be deleted here; the widget
        // embedded in it is destroyed too.
        delete proxy_;
        proxy_ = nullptr;
    }
    root_ = root;
    if (root == nullptr) return;
    proxy_ = scene_->addWidget(root);
    proxy_->setPos(0, 0);
    apply_scale();
}

double CanvasView::scale_for(const QSize& window) {
    // An empty window gets scale 1, so canvas_size_for never divides by zero.
    if (window.width() <= 0 || window.height() <= 0) return 1.0;
    return std::min(double(window.width()) / CANVAS_WIDTH, double(window.height()) / CANVAS_HEIGHT);
}

// A 1080 × 960 window has scale 0.5 and gets a 2160 × 1920 canvas. The 1e-6 stops a tiny
// floating-point excess from adding a pixel.
QSize CanvasView::canvas_size_for(const QSize& window) {
    const double scale = scale_for(window);
    // Rounded up so the canvas always covers the window.
    return {std::max(CANVAS_WIDTH, int(std::ceil(window.width() / scale - 1e-6))),
            std::max(CANVAS_HEIGHT, int(std::ceil(window.height() / scale - 1e-6)))};
}

QSize CanvasView::canvas_size() const { return canvas_size_for(viewport()->size()); }

QSize CanvasView::fitting_window_size(const QSize& available) {
    const double scale = scale_for(available);
    return {int(std::floor(CANVAS_WIDTH * scale)), int(std::floor(CANVAS_HEIGHT * scale))};
}

void CanvasView::resizeEvent(QResizeEvent* event) {
    QGraphicsView::resizeEvent(event);
    apply_scale();
}

void CanvasView::apply_scale() {
    const QSize window = viewport()->size();
    scale_ = scale_for(window);
    const QSize canvas = canvas_size_for(window);
    if (proxy_ != nullptr) proxy_->resize(canvas);
    scene_->setSceneRect(0, 0, canvas.width(), canvas.height());
    // scale() multiplies the current transform, so without the reset each resize would compound
    // the last.
    resetTransform();
    scale(scale_, scale_);
}
