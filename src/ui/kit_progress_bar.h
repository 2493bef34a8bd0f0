#pragma once
// A thin progress bar without text: a rounded track and a rounded fill, painted (a style sheet's
// rounded chunk breaks up at small values).

#include <QColor>
#include <QProgressBar>

// QProgressBar::setValue paints the bar before it returns once the value moves far enough to
// show, and with it everything in the window waiting to be painted: made for progress shown
// during blocking work. This sets the value and lets the bar wait for the next frame like every
// other change, so a redraw that moves many bars paints the window once.
void set_progress_value(QProgressBar* bar, int value);

class KitProgressBar : public QProgressBar {
    Q_OBJECT
public:
    explicit KitProgressBar(QWidget* parent = nullptr);

    // Hides QProgressBar's own, which paints at once (above).
    void setValue(int value) { set_progress_value(this, value); }

    void set_track_color(const QColor& color);
    QColor track_color() const { return track_; }
    void set_fill_color(const QColor& color);
    QColor fill_color() const { return fill_; }
    void set_radius(int radius);
    int radius() const { return radius_; }
    // The filled share of the bar, 0 to 1.
    double fill_ratio() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor track_ = QColor(0x202324);
    QColor fill_ = QColor(0xb79959);
    int radius_ = 0;
};
