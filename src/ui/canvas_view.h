#pragma once
// The window's scaler. The game is laid out in canvas pixels, portrait 1080 × 1920: the view
// scales by min(width / 1080, height / 1920) and gives the root widget the window's size divided
// by that scale, so the canvas is at least 1080 × 1920 and a wider window gets a wider canvas.
// Text is drawn at the scaled size, so it stays crisp. Tests skip the view and size the root
// widgets directly at scale 1.

#include <QGraphicsView>
#include <QPointer>

class QGraphicsProxyWidget;
class QGraphicsScene;

class CanvasView : public QGraphicsView {
    Q_OBJECT
public:
    static constexpr int CANVAS_WIDTH = 1080;
    static constexpr int CANVAS_HEIGHT = 1920;

    explicit CanvasView(QWidget* parent = nullptr);
    ~CanvasView() override;

    // The view takes ownership of the root.
    void set_root(QWidget* root);
    QWidget* root() const { return root_; }

    double scale_factor() const { return scale_; }
    QSize canvas_size() const;
    static double scale_for(const QSize& window);
    static QSize canvas_size_for(const QSize& window);

    // A window size with the canvas's aspect that fits in `available`.
    static QSize fitting_window_size(const QSize& available);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void apply_scale();

    QGraphicsScene* scene_ = nullptr;
    QGraphicsProxyWidget* proxy_ = nullptr;
    QPointer<QWidget> root_;
    double scale_ = 1.0;
};
