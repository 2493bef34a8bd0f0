#include "ui/tinted_picture.h"

#include <QPainter>
#include <QtMath>

#include <array>

TintedPicture::TintedPicture(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TintedPicture::set_image(const QImage& image) {
    image_ = image;
    cache_ = QPixmap();
    update();
}

void TintedPicture::set_tint(const QColor& tint) {
    const QColor next = tint.isValid() ? tint : QColor(Qt::white);
    if (next == tint_) return;
    tint_ = next;
    cache_ = QPixmap();
    update();
}

void TintedPicture::set_fit(Fit fit) {
    if (fit == fit_) return;
    fit_ = fit;
    cache_ = QPixmap();
    update();
}

QRectF TintedPicture::picture_rect() const {
    const QRectF area = rect();
    if (image_.isNull() || area.isEmpty()) return {};
    const QSizeF source = image_.size();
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
    if (image.isNull()) return {};
    QImage out = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (tint.red() == 255 && tint.green() == 255 && tint.blue() == 255) return out;
    // One table per channel: a backdrop is remade on every show, so the loop stays cheap.
    // Premultiplied channels stay premultiplied when scaled by a factor <= 1.
    std::array<uchar, 256> red{}, green{}, blue{};
    for (int v = 0; v < 256; ++v) {
        red[v] = uchar(v * tint.red() / 255);
        green[v] = uchar(v * tint.green() / 255);
        blue[v] = uchar(v * tint.blue() / 255);
    }
    const int width = out.width(), height = out.height();
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb p = line[x];
            line[x] = qRgba(red[qRed(p)], green[qGreen(p)], blue[qBlue(p)], qAlpha(p));
        }
    }
    return out;
}

void TintedPicture::paintEvent(QPaintEvent*) {
    if (image_.isNull() || tint_.alpha() == 0) return;
    const QRectF target = picture_rect();
    if (target.isEmpty()) return;
    const QSize pixels = target.size().toSize();
    if (cache_.isNull() || cache_pixels_ != pixels) {
        const QImage scaled =
            image_.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // Only the part inside the widget is kept (with a pixel to spare for rounding): a
        // covering backdrop on a short card would otherwise hold many times the card's size.
        const QPoint at(qFloor(target.left()), qFloor(target.top()));
        const QRect kept = rect().translated(-at).adjusted(-1, -1, 1, 1) & scaled.rect();
        cache_ =
            QPixmap::fromImage(tinted(kept == scaled.rect() ? scaled : scaled.copy(kept), tint_));
        cache_pixels_ = pixels;
        cache_offset_ = kept.topLeft();
    }
    QPainter painter(this);
    painter.setClipRect(rect());
    painter.setOpacity(tint_.alphaF());
    painter.drawPixmap(target.topLeft() + QPointF(cache_offset_), cache_);
}

void TintedPicture::resizeEvent(QResizeEvent* event) {
    cache_ = QPixmap();
    QWidget::resizeEvent(event);
}

TintedPicture* TintedPicture::square(const QImage& image, int side, QWidget* parent) {
    auto* picture = new TintedPicture(parent);
    picture->set_image(image);
    picture->set_fit(Fit::KeepAspect);
    picture->setFixedSize(side, side);
    return picture;
}
