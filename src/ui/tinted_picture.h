#pragma once
// A picture multiplied by a colour (white leaves it as it is; the colour's alpha fades it),
// scaled into the widget. The tinted, scaled result is cached until the image, tint or size change;
// a hidden tab keeps its copy, since tinting a screenful again costs a tab switch its frame.

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QWidget>

class TintedPicture : public QWidget {
    Q_OBJECT
public:
    enum class Fit { Stretch, KeepAspect, KeepAspectCovered, Center };

    explicit TintedPicture(QWidget* parent = nullptr);

    void set_image(const QImage& image);
    QImage image() const { return image_; }
    bool has_image() const { return !image_.isNull(); }
    void set_tint(const QColor& tint);
    QColor tint() const { return tint_; }
    void set_fit(Fit fit);
    Fit fit() const { return fit_; }

    // Where the picture lands inside the widget for the current size and fit.
    QRectF picture_rect() const;
    // The image times the tint's colour channels (alpha is applied when painting).
    static QImage tinted(const QImage& image, const QColor& tint);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QImage image_;
    QColor tint_ = Qt::white;
    Fit fit_ = Fit::Stretch;
    QPixmap cache_;
    // The picture's full scaled size the cache was made for, and where the kept part of it
    // starts.
    QSize cache_pixels_;
    QPoint cache_offset_;

public:
    // A picture kept in proportion inside a square of that side.
    static TintedPicture* square(const QImage& image, int side, QWidget* parent = nullptr);
};
