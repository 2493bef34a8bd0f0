#include "shelter/resident_actor.h"

#include "common/game_data.h"
#include "ui/layers.h"
#include "ui/texture_cache.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPolygonF>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kMinDepthScale = 0.78;
constexpr double kDepthScaleRange = 0.22;
constexpr int kShadowRings = 8;
constexpr int kShadowPoints = 24;
const QColor kShadowColor = QColor::fromRgbF(0.06f, 0.05f, 0.045f);
const QColor kTagFill = QColor::fromRgbF(0.025f, 0.035f, 0.04f, 0.82f);
const QColor kTagText = QColor::fromRgbF(0.94f, 0.92f, 0.84f);
const QColor kDefaultAccent = QColor::fromRgbF(0.74f, 0.62f, 0.43f);

QPolygonF ellipse_polygon(double rx, double ry) {
    QPolygonF points;
    points.reserve(kShadowPoints);
    for (int i = 0; i < kShadowPoints; ++i) {
        const double angle = 2.0 * M_PI * double(i) / double(kShadowPoints);
        points << QPointF(std::cos(angle) * rx, std::sin(angle) * ry);
    }
    return points;
}

// The used rectangle of each figure picture by its path under the data root, measured once per
// run: a figure lets its pictures go while hidden and reads them again on every show.
QRect used_rect_for(const QString& path, const QImage& image) {
    static QHash<QString, QRect> measured;
    if (path.isEmpty() || image.isNull()) return ResidentActor::used_rect_of(image);
    const QString key = GameData::root() + QLatin1Char('\n') + path;
    const auto found = measured.constFind(key);
    if (found != measured.constEnd()) return *found;
    const QRect used = ResidentActor::used_rect_of(image);
    measured.insert(key, used);
    return used;
}

}  // namespace

ResidentActor::ResidentActor(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void ResidentActor::enter_scene(const ResidentPost& settings) {
    standing_ = QImage();
    lying_ = QImage();
    pictures_loaded_ = false;
    by_path_ = true;
    _enter(settings);
}

void ResidentActor::enter_scene(const ResidentPost& settings, const QImage& standing,
                                const QImage& lying) {
    standing_ = standing;
    lying_ = lying;
    // Read the pixels once here, never while drawing.
    standing_used_rect_ = used_rect_of(standing_);
    lying_used_rect_ = used_rect_of(lying_);
    pictures_loaded_ = true;
    by_path_ = false;
    _enter(settings);
}

void ResidentActor::_enter(const ResidentPost& settings) {
    _drop_sprite();
    post_ = settings;
    post_.position_normalized = settings.initial_position_normalized;
    if (!watching_layer_ && parentWidget()) {
        parentWidget()->installEventFilter(this);
        watching_layer_ = true;
    }
    place();
    _apply_shown();
}

void ResidentActor::apply_post(const ResidentPost& post) {
    // Settings and pictures stay as they entered the scene; the board writes the rest.
    post_.task_id = post.task_id;
    post_.task_label = post.task_label;
    post_.room_id = post.room_id;
    post_.pose_id = post.pose_id;
    post_.slot_id = post.slot_id;
    post_.position_normalized = post.position_normalized;
    post_.sleep_anchor_in_visible_rect = post.sleep_anchor_in_visible_rect;
    post_.viewed_room_id = post.viewed_room_id;
    post_.externally_hidden = post.externally_hidden;
    sprite_stale_ = true;
    place();
    _apply_shown();
}

void ResidentActor::set_bottom_ui_safe_margin(double pixels) {
    bottom_ui_safe_margin_ = std::max(pixels, 0.0);
    place();
}

void ResidentActor::_load_pictures() const {
    if (pictures_loaded_) return;
    pictures_loaded_ = true;
    standing_ = TextureCache::shared().load(post_.static_texture);
    lying_ = TextureCache::shared().load(post_.sleep_texture);
    // Read the pixels once here, never while drawing.
    standing_used_rect_ = used_rect_for(post_.static_texture, standing_);
    lying_used_rect_ = used_rect_for(post_.sleep_texture, lying_);
}

QRect ResidentActor::standing_used_rect() const {
    _load_pictures();
    return standing_used_rect_;
}

QRect ResidentActor::lying_used_rect() const {
    _load_pictures();
    return lying_used_rect_;
}

bool ResidentActor::has_standing_picture() const {
    _load_pictures();
    return !standing_.isNull();
}

bool ResidentActor::is_sleeping() const {
    if (post_.pose_id != ResidentTaskController::POSE_SLEEPING) return false;
    _load_pictures();
    return !lying_.isNull();
}

QColor ResidentActor::accent_color() const {
    const QColor color(post_.accent_color);
    return color.isValid() ? color : kDefaultAccent;
}

QRect ResidentActor::used_rect_of(const QImage& image) {
    if (image.isNull()) return {};
    const QRect whole(0, 0, image.width(), image.height());
    if (!image.hasAlphaChannel()) return whole;
    // The shipped art is indexed: its rows are read through the palette, without a copy.
    const bool indexed = image.format() == QImage::Format_Indexed8;
    const QImage pixels = indexed ? image : image.convertToFormat(QImage::Format_ARGB32);
    if (pixels.isNull()) return whole;
    QList<bool> clear_index(256, true);
    const QList<QRgb> palette = pixels.colorTable();
    for (qsizetype i = 0; i < palette.size() && i < 256; ++i)
        clear_index[i] = qAlpha(palette[i]) == 0;
    const int width = pixels.width(), height = pixels.height();
    int left = width, top = height, right = -1, bottom = -1;
    for (int y = 0; y < height; ++y) {
        const uchar* bytes = pixels.constScanLine(y);
        const auto* row = reinterpret_cast<const QRgb*>(bytes);
        const auto clear = [&](int x) {
            return indexed ? clear_index[bytes[x]] : qAlpha(row[x]) == 0;
        };
        int first = 0;
        while (first < width && clear(first)) ++first;
        if (first == width) continue;
        int last = width - 1;
        while (last > first && clear(last)) --last;
        left = std::min(left, first);
        right = std::max(right, last);
        top = std::min(top, y);
        bottom = y;
    }
    if (right < 0) return whole;  // entirely transparent
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

int ResidentActor::depth_layer_for(double normalized_y) {
    // Slot positions are single precision; widening before multiplying keeps 0.7 in layer 6.
    const double widened = double(float(normalized_y));
    return int(std::trunc(widened * 10.0));  // the integer part
}

double ResidentActor::depth_scale_for(double normalized_y) {
    const double depth = std::clamp((normalized_y - 0.5) / 0.3, 0.0, 1.0);
    return kMinDepthScale + kDepthScaleRange * depth;
}

int ResidentActor::depth_layer() const { return depth_layer_for(post_.position_normalized.y()); }

double ResidentActor::depth_scale() const { return depth_scale_for(post_.position_normalized.y()); }

QSizeF ResidentActor::_layer_size() const {
    return parentWidget() ? QSizeF(parentWidget()->size()) : QSizeF();
}

double ResidentActor::display_height() const {
    if (!parentWidget()) return 0.0;
    const double ratio = is_sleeping() ? post_.sleep_height_screen_width_ratio
                                       : post_.character_height_screen_width_ratio;
    return _layer_size().width() * ratio;
}

const QImage& ResidentActor::_current_picture() const { return is_sleeping() ? lying_ : standing_; }

QRect ResidentActor::_current_used_rect() const {
    return is_sleeping() ? lying_used_rect_ : standing_used_rect_;
}

QPointF ResidentActor::_current_anchor() const {
    return is_sleeping() ? post_.sleep_anchor_in_visible_rect : post_.static_anchor_in_visible_rect;
}

QRectF ResidentActor::pose_rect() const {
    _load_pictures();
    const QRect used = _current_used_rect();
    if (used.width() <= 0 || used.height() <= 0) return QRectF();
    const double height = display_height();
    const double width = height * double(used.width()) / double(used.height());
    const QPointF anchor = _current_anchor();
    return QRectF(-width * anchor.x(), -height * anchor.y(), width, height);
}

QString ResidentActor::name_tag_text() const {
    return QStringLiteral("%1 · %2").arg(post_.display_name, post_.task_label);
}

QRectF ResidentActor::_name_tag_rect(double top) const {
    QFont tag_font = font();
    tag_font.setPixelSize(NAME_TAG_FONT_SIZE);
    const double text_width = QFontMetricsF(tag_font).horizontalAdvance(name_tag_text());
    return QRectF(-text_width / 2.0 - 7.0, top - 31.0, text_width + 14.0, 23.0);
}

// Everything the figure draws, around the slot point and before the depth scale.
QRectF ResidentActor::_drawing_bounds() const {
    const QRectF pose = pose_rect();
    QRectF bounds = pose.isEmpty() ? QRectF(0, 0, 0, 0) : pose;
    if (!is_sleeping()) {
        const double h = display_height();
        const double rx = 0.09 * h * 1.05;
        const double ry = 0.016 * h * 1.05;
        bounds = bounds.united(QRectF(-rx, -ry, 2 * rx, 2 * ry));
    }
    bounds = bounds.united(_name_tag_rect(pose.isEmpty() ? 0.0 : pose.top()));
    return bounds.adjusted(-2, -2, 2, 2);  // the smoothed underline and edges
}

void ResidentActor::place() {
    // The draw order follows the slot alone, so it holds before the layer has a size.
    const int layer_number = depth_layer();
    if (layer_number != stacked_layer_) {
        stacked_layer_ = layer_number;
        set_draw_layer(this, layer_number);
    }
    const QSizeF layer = _layer_size();
    if (layer.width() <= 0 || layer.height() <= 0) return;
    const QPointF n = post_.position_normalized;
    const double x = n.x() * layer.width();
    // Only the position is clamped: the depth keeps the slot's own y.
    const double y = std::min(n.y() * layer.height(), layer.height() - bottom_ui_safe_margin_);
    placed_position_ = QPointF(x, y);
    // Sized by its picture once that is read: when the figure first shows (showEvent).
    sized_ = pictures_loaded_;
    if (!sized_) return;

    const double scale = depth_scale();
    const QRectF local = _drawing_bounds();
    const QRectF in_layer(placed_position_ + local.topLeft() * scale, local.size() * scale);
    const QRect box = in_layer.toAlignedRect();
    origin_in_widget_ = placed_position_ - QPointF(box.topLeft());
    setGeometry(box);
    sprite_stale_ = true;
    update();
}

void ResidentActor::_apply_shown() { setVisible(is_shown()); }

// Shown for real, not merely marked: a figure passing through the hall while a save is restored
// behind a hidden window reads nothing.
// Most figures stand in rooms not in view: pictures the cache can give again are let go while
// hidden, and read again when next needed.
void ResidentActor::hideEvent(QHideEvent* event) {
    if (by_path_ && pictures_loaded_ && !(standing_.isNull() && lying_.isNull())) {
        standing_ = QImage();
        lying_ = QImage();
        pictures_loaded_ = false;
        TextureCache::shared().trim();
    }
    // Hidden with its tab, the figure comes back as it was: its drawing is kept. Hidden itself
    // (another room, away, dead), it lets that go too.
    if (isHidden()) _drop_sprite();
    QWidget::hideEvent(event);
}

void ResidentActor::showEvent(QShowEvent* event) {
    if (!sized_) {
        _load_pictures();
        place();
    }
    QWidget::showEvent(event);
}

bool ResidentActor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) place();
    return QWidget::eventFilter(watched, event);
}

void ResidentActor::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) sprite_stale_ = true;
    QWidget::changeEvent(event);
}

void ResidentActor::_drop_sprite() {
    sprite_ = QImage();
    sprite_stale_ = true;
}

void ResidentActor::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QTransform device = painter.deviceTransform();
    const double scale = device.m11();
    // A rotated or unevenly scaled painter (never in the game) draws the figure directly.
    if (device.type() > QTransform::TxScale || scale <= 0.0 || device.m22() != scale) {
        _draw_figure(painter);
        return;
    }
    if (sprite_stale_ || sprite_scale_ != scale || sprite_.isNull()) {
        // In the painter's own pixels, so that at the game's size it is copied pixel for pixel.
        const QSize pixels(std::max(1, int(std::ceil(width() * scale))),
                           std::max(1, int(std::ceil(height() * scale))));
        if (sprite_.size() != pixels)
            sprite_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        sprite_.fill(Qt::transparent);
        QPainter sprite_painter(&sprite_);
        sprite_painter.scale(scale, scale);
        sprite_painter.setFont(font());
        _draw_figure(sprite_painter);
        sprite_scale_ = scale;
        sprite_stale_ = false;
    }
    painter.drawImage(QRectF(0, 0, sprite_.width() / scale, sprite_.height() / scale), sprite_);
}

void ResidentActor::_draw_figure(QPainter& painter) const {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(origin_in_widget_);
    const double scale = depth_scale();
    painter.scale(scale, scale);

    const double h = display_height();
    if (!is_sleeping()) {
        painter.setPen(Qt::NoPen);
        for (int i = 0; i < kShadowRings; ++i) {
            const double t = double(i) / double(kShadowRings - 1);
            const double factor = 1.05 + (0.4 - 1.05) * t;
            QColor color = kShadowColor;
            color.setAlphaF(float(0.18 * (1.0 - t) * (1.0 - t)));
            painter.setBrush(color);
            painter.drawPolygon(ellipse_polygon(0.09 * h * factor, 0.016 * h * factor));
        }
    }

    const QRectF pose = pose_rect();
    const QImage& picture = _current_picture();
    if (!picture.isNull() && !pose.isEmpty()) {
        painter.drawImage(pose, picture, QRectF(_current_used_rect()));
    }

    const double top = pose.isEmpty() ? 0.0 : pose.top();
    const QRectF tag = _name_tag_rect(top);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kTagFill);
    painter.drawRect(tag);
    QPen underline(accent_color(), 2.0);
    underline.setCapStyle(Qt::FlatCap);
    painter.setPen(underline);
    painter.drawLine(QPointF(tag.left(), tag.bottom()), QPointF(tag.right(), tag.bottom()));
    QFont tag_font = font();
    tag_font.setPixelSize(NAME_TAG_FONT_SIZE);
    painter.setFont(tag_font);
    painter.setPen(kTagText);
    painter.drawText(QPointF(tag.left() + 7.0, top - 14.0), name_tag_text());
}
