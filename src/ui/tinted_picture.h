#pragma once
// A picture multiplied by a colour (white leaves it as it is; the colour's alpha fades it),
// scaled into the widget. What it paints is a copy from the shared TextureCache, made once for
// the image, tint and size: at the size the art was painted for, the picture itself. A hidden
// picture lets its copy go back to the cache, which keeps it while its budget allows, so a tab
// shown again usually finds it ready. A picture given by path is decoded only when painted, and
// holds nothing while hidden. An opaque picture that covers the widget paints as opaque, so
// nothing under it is painted.

#include "ui/texture_cache.h"

#include <QColor>
#include <QImage>
#include <QWidget>

class TintedPicture : public QWidget {
    Q_OBJECT
public:
    enum class Fit { Stretch, KeepAspect, KeepAspectCovered, Center };

    explicit TintedPicture(QWidget* parent = nullptr);

    // The picture itself, or the path of one in the game's media (decoded when first painted).
    // Giving the same again changes nothing.
    void set_image(const QImage& image);
    void set_image_path(const QString& path);
    QString image_path() const { return path_; }
    // The picture shown (for a path, decoded now if it was not yet).
    QImage image() const;
    bool has_image() const;
    void set_tint(const QColor& tint);
    QColor tint() const { return tint_; }
    // A colour laid over the tinted picture inside its copy (a backdrop's shade): cheaper than
    // a layer of its own blended over the whole picture on every paint. Invalid for none.
    void set_shade(const QColor& shade);
    QColor shade() const { return shade_; }
    void set_fit(Fit fit);
    Fit fit() const { return fit_; }

    // Where the picture lands inside the widget for the current size and fit.
    QRectF picture_rect() const;
    // The image times the tint's colour channels (alpha is applied when painting).
    static QImage tinted(const QImage& image, const QColor& tint);
    // The copy painted now (null before the first paint and while hidden).
    QImage painted_copy() const { return copy_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // What the picture shows; a change of any of it repaints. The copy depends only on the
    // picture and on `copy_how_`.
    struct Look {
        QString path;
        qint64 image = 0;
        QRgb tint = 0;
        QRgb shade = 0;
        Fit fit = Fit::Stretch;
        bool operator==(const Look&) const = default;
    };
    Look look() const;
    void source_changed();
    QSize source_size() const;
    QRectF rect_for(const QSizeF& source) const;
    void update_opaque();

    QImage image_;
    QString path_;
    QColor tint_ = Qt::white;
    QColor shade_;
    Fit fit_ = Fit::Stretch;
    // The copy painted, made as `copy_how_` says (its top-left corner lies at the kept part's of
    // the scaled picture), for `copy_look_`.
    QImage copy_;
    TextureCache::Preparation copy_how_;
    Look copy_look_;
    // Known once a path's picture was decoded: its size and whether it has no transparency.
    QSize path_size_;
    bool source_opaque_ = false;

public:
    // A picture kept in proportion inside a square of that side.
    static TintedPicture* square(const QImage& image, int side, QWidget* parent = nullptr);
};
