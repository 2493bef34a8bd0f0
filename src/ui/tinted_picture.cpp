#include "ui/tinted_picture.h"

#include "ui/banded_fill.h"
#include "ui/texture_cache.h"

#include <QPaintEvent>
#include <QPainter>
#include <QtMath>

namespace {

// Whether [at, at + length) covers [0, extent) whichever way the painter rounds `at`.
bool covers(double at, int length, int extent) {
    const double low = std::floor(at), high = std::ceil(at);
    return high <= 0.0 && low + length >= extent;
}

}  // namespace

TintedPicture::TintedPicture(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

TintedPicture::Look TintedPicture::look() const {
    return Look{path_, path_.isEmpty() ? image_.cacheKey() : 0, tint_.rgba(),
                shade_.isValid() ? shade_.rgba() : 0, fit_};
}

void TintedPicture::source_changed() {
    update_opaque();
    // A look given back within one refresh (the outside's weather picture, then its surface
    // again) repaints nothing: the copy is checked against the look when painting.
    if (copy_.isNull() || look() != copy_look_) update();
}

void TintedPicture::set_image(const QImage& image) {
    if (path_.isEmpty() && image.cacheKey() == image_.cacheKey()) return;
    image_ = image;
    path_.clear();
    source_opaque_ = !image_.isNull() && !image_.hasAlphaChannel();
    source_changed();
}

void TintedPicture::set_image_path(const QString& path) {
    if (path.isEmpty()) {
        set_image(QImage());
        return;
    }
    if (path == path_) return;
    path_ = path;
    image_ = QImage();
    TextureCache& cache = TextureCache::shared();
    path_size_ = cache.image_size(path);
    source_opaque_ = cache.known_opaque(path);
    source_changed();
}

QImage TintedPicture::image() const {
    if (!path_.isEmpty()) return TextureCache::shared().load(path_);
    return image_;
}

bool TintedPicture::has_image() const {
    if (!path_.isEmpty()) return TextureCache::shared().exists(path_) && !image().isNull();
    return !image_.isNull();
}

void TintedPicture::set_tint(const QColor& tint) {
    const QColor next = tint.isValid() ? tint : QColor(Qt::white);
    if (next == tint_) return;
    tint_ = next;
    source_changed();
}

void TintedPicture::set_shade(const QColor& shade) {
    const QColor next = shade.isValid() && shade.alpha() > 0 ? shade : QColor();
    if (next == shade_) return;
    shade_ = next;
    source_changed();
}

void TintedPicture::set_fit(Fit fit) {
    if (fit == fit_) return;
    fit_ = fit;
    source_changed();
}

QSize TintedPicture::source_size() const { return path_.isEmpty() ? image_.size() : path_size_; }

QRectF TintedPicture::picture_rect() const { return rect_for(source_size()); }

QRectF TintedPicture::rect_for(const QSizeF& source) const {
    const QRectF area = rect();
    if (source.isEmpty() || area.isEmpty()) return {};
    QSizeF size = area.size();
    switch (fit_) {
        case Fit::Stretch:
            return area;
        case Fit::KeepAspect:
            size = source.scaled(area.size(), Qt::KeepAspectRatio);
            break;
        case Fit::KeepAspectCovered:
            size = source.scaled(area.size(), Qt::KeepAspectRatioByExpanding);
            break;
        case Fit::Center:
            size = source;
            break;
    }
    return {area.center().x() - size.width() / 2.0, area.center().y() - size.height() / 2.0,
            size.width(), size.height()};
}

QImage TintedPicture::tinted(const QImage& image, const QColor& tint) {
    return TextureCache::tinted(image, tint.rgb());
}

void TintedPicture::update_opaque() {
    // Opaque only where every pixel of the widget is the picture's, drawn without fading.
    bool opaque = source_opaque_ && tint_.alpha() == 255;
    if (opaque) {
        const QRectF target = picture_rect();
        const QSize pixels = target.size().toSize();
        opaque = covers(target.left(), pixels.width(), width()) &&
                 covers(target.top(), pixels.height(), height());
    }
    if (testAttribute(Qt::WA_OpaquePaintEvent) != opaque)
        setAttribute(Qt::WA_OpaquePaintEvent, opaque);
}

void TintedPicture::paintEvent(QPaintEvent* event) {
    if (tint_.alpha() == 0) return;
    const QRectF target = picture_rect();
    if (target.isEmpty()) return;
    const QSize pixels = target.size().toSize();
    // Only the part inside the widget is kept (with a pixel to spare for rounding): a covering
    // backdrop on a short card would otherwise hold many times the card's size.
    const QPoint at(qFloor(target.left()), qFloor(target.top()));
    TextureCache::Preparation how;
    how.tint = tint_.rgb();
    how.over = shade_.isValid() ? qPremultiply(shade_.rgba()) : 0;
    how.scaled_size = pixels;
    how.kept = rect().translated(-at).adjusted(-1, -1, 1, 1) & QRect(QPoint(), pixels);
    const Look now = look();
    if (copy_.isNull() || how != copy_how_ || now.path != copy_look_.path ||
        now.image != copy_look_.image) {
        copy_ = QImage();
        TextureCache& cache = TextureCache::shared();
        copy_ = path_.isEmpty() ? cache.prepared(image_, how) : cache.prepared(path_, how);
        if (copy_.isNull()) return;
        copy_how_ = how;
        if (!path_.isEmpty() && source_opaque_ != !copy_.hasAlphaChannel()) {
            source_opaque_ = !copy_.hasAlphaChannel();
            update_opaque();
        }
    }
    copy_look_ = now;
    QPainter painter(this);
    painter.setClipRect(rect());
    painter.setOpacity(tint_.alphaF());
    const QPointF origin = target.topLeft() + QPointF(copy_how_.kept.topLeft());
    const QPoint whole = origin.toPoint();
    // Children that paint opaque leave a ragged region to fill; Qt hands an image drawn into one
    // taller than about a hundred rows to its thread pool, which costs more than the copy. An
    // unscaled copy on whole pixels is drawn in bands of rows, on this thread.
    if (QPointF(whole) != origin || painter.deviceTransform().type() > QTransform::TxTranslate) {
        painter.drawImage(origin, copy_);
        return;
    }
    const QRect area = event->rect() & QRect(whole, copy_.size());
    for (int y = area.top(); y <= area.bottom(); y += PAINT_BAND_ROWS) {
        const QRect band(area.left(), y, area.width(),
                         std::min(PAINT_BAND_ROWS, area.bottom() + 1 - y));
        painter.drawImage(band.topLeft(), copy_, band.translated(-whole));
    }
}

void TintedPicture::resizeEvent(QResizeEvent* event) {
    copy_ = QImage();
    update_opaque();
    QWidget::resizeEvent(event);
}

TintedPicture* TintedPicture::square(const QImage& image, int side, QWidget* parent) {
    auto* picture = new TintedPicture(parent);
    picture->set_image(image);
    picture->set_fit(Fit::KeepAspect);
    picture->setFixedSize(side, side);
    return picture;
}

void TintedPicture::hideEvent(QHideEvent* event) {
    // Back to the cache: made again, or found there, on the next paint.
    if (!copy_.isNull()) {
        copy_ = QImage();
        TextureCache::shared().trim();
    }
    QWidget::hideEvent(event);
}
