#pragma once
// A small procedural drawing laid over one part of a room (roof, entrance, window, heater,
// gate) to show how the weather bears on it. Offers of a look compete by severity: only a
// strictly higher one replaces what the anchor shows, so the first of the worst offers stays.

#include <QImage>
#include <QString>
#include <QStringList>
#include <QWidget>

class QPainter;

class FacilityFeedbackAnchor : public QWidget {
    Q_OBJECT
public:
    enum class Severity { NONE = 0, LOW = 1, HIGH = 2 };

    static constexpr double LOW_STRENGTH = 0.55;
    static constexpr double HIGH_STRENGTH = 0.9;
    // The looks the anchors know; any other mode draws nothing.
    static const QStringList MODES;

    explicit FacilityFeedbackAnchor(QWidget* parent = nullptr);

    QString feedback_mode() const { return mode_; }
    Severity severity() const { return severity_; }
    // The opacity every colour of the look is multiplied by: 0 idle, 0.55 low, 0.9 high.
    double strength() const { return strength_for(severity_); }
    static double strength_for(Severity severity);

    // Idle: no mode, NONE, hidden.
    void reset_feedback();
    // Takes the look only when `candidate_severity` is strictly above the current severity.
    void apply_candidate(const QString& mode, Severity candidate_severity);

    // Draws one look into a rectangle of `size` at `strength`; an unknown mode draws nothing.
    static void paint_look(QPainter& painter, const QSizeF& size, const QString& mode,
                           double strength);
    // How often the look was drawn afresh (it is drawn once per change, not per frame).
    int redraw_count() const { return redraw_count_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void _invalidate();

    QString mode_;
    Severity severity_ = Severity::NONE;
    // The look as drawn, cropped to where it has any colour, and where that part lies.
    QImage cache_;
    QPointF cache_offset_;
    bool cache_valid_ = false;
    int redraw_count_ = 0;
};
