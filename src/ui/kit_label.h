#pragma once
// The game's text label: a QLabel with its own text colour that can also show at most a given
// number of lines, the last one cut with "…" when the text goes on (or simply stopping there),
// and a hard shadow painted under its text so it reads over art.

#include <QColor>
#include <QLabel>

class KitLabel : public QLabel {
    Q_OBJECT
public:
    explicit KitLabel(const QString& text = {}, QWidget* parent = nullptr);

    // How a made label sets its text out; the flags combine.
    enum Layout { Plain = 0, Wrap = 1, OneLine = 2 /* one line cut with "…" */, Centred = 4 };
    // The kit's label: this text size and colour, named when a name is given. It is made in its
    // parent, so the size is applied to the font it inherits there.
    static KitLabel* make(const QString& text, int pixels, const QColor& color,
                          const QString& name = {}, QWidget* parent = nullptr, int layout = Plain);

    void set_color(const QColor& color);
    QColor color() const { return color_; }
    // 0 shows every line.
    void set_max_lines(int lines);
    int max_lines() const { return max_lines_; }
    // With a line limit: end the last shown line with "…" when text remains, and end any line
    // too wide for the label (one that cannot wrap) the same way.
    void set_elide(bool elide);
    bool elide() const { return elide_; }
    // The text painted again under itself in this colour, offset by this much; an invalid
    // colour paints none. Painted by the label, so it shows wherever the label is drawn.
    void set_shadow(const QColor& color, const QPoint& offset);
    QColor shadow_color() const { return shadow_color_; }
    QPoint shadow_offset() const { return shadow_offset_; }
    // The lines painted at the current width (all of them without a limit).
    QStringList displayed_lines() const;

    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QStringList wrap(int width, bool* cut) const;
    bool limits_lines() const { return max_lines_ > 0; }
    bool paints_lines() const { return limits_lines() || shadow_color_.isValid(); }

    QColor color_;
    int max_lines_ = 0;
    bool elide_ = false;
    QColor shadow_color_;
    QPoint shadow_offset_;
};
