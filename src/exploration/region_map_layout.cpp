/*
 * Computes where the parts of the region map go, then applies the result to the widgets. The
 * region_map functions work on plain values: place turns a MapInput into rectangles and touches no
 * widget. RegionMapLayout::apply fills that input from child widgets found by name, calls place
 * and sets sizes and positions. It also queues ensure_dock_clearance, which measures the dock once
 * the event loop runs again; if the dock reaches too low, the extra height is stored as a property
 * on the dock and the pass callback runs again, so the next placement can include it.
 */
#include "exploration/region_map_layout.h"

#include "exploration/map_route_line.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace region_map {

namespace {

constexpr double CLOSED_HEIGHT[2] = {460.0, 350.0};  // regular, compact
constexpr double OPEN_HEIGHT[2] = {980.0, 700.0};
constexpr double EXTRA_ROW_HEIGHT[2] = {132.0, 140.0};
constexpr double FEEDBACK_HEIGHT[2] = {90.0, 70.0};
constexpr double LIST_CARD_HEIGHT[2] = {124.0, 103.0};
constexpr QSizeF CARD_SIZE[2] = {{176.0, 76.0}, {136.0, 64.0}};
constexpr int CARD_TEXT[2] = {24, 20};

int mode(bool compact) { return compact ? 1 : 0; }

// The centre kept so the whole extent stays inside [0, limit] where it can.
double keep_within(double centre, double extent, double limit) {
    // When the extent is larger than the limit, the upper bound collapses onto the lower one,
    // which keeps std::clamp valid and favours the near edge. With extent 76 and limit 800 the
    // centre stays within 38 to 762, so 10 becomes 38.
    const double low = extent / 2.0;
    const double high = std::max(low, limit - extent / 2.0);
    return std::clamp(centre, low, high);
}

// The part of a mark that the dock does not cover. With the dock top at 540, a mark from 500 to
// 576 counts as 500 to 540, and one starting at 540 or lower gives an empty rectangle.
QRectF shown_above(const QRectF& mark, double dock_top) {
    if (mark.top() >= dock_top) return {};
    QRectF shown = mark;
    shown.setBottom(std::min(mark.bottom(), dock_top));
    return shown;
}

// A mark already placed, with the room it keeps around itself.
struct Placed {
    QRectF shown;
    double gap;
};

// Moves a card the least way clear of every mark placed before it, where both show: first
// where it stands, then just beside each mark it touches (above, below, left, right), then
// beside what those touch. It stays inside `bounds`; the selected card also stays above the
// dock. A card that cannot show anywhere clear stays where it is.
QRectF clear_of(const QRectF& card, const QList<Placed>& placed, const QRectF& bounds,
                double dock_top, bool selected) {
    // The inner max keeps the clamp range valid for a rectangle larger than the bounds; its left
    // or top edge then wins.
    auto fitted = [&](QRectF r) {
        r.moveLeft(std::clamp(r.left(), bounds.left(),
                              std::max(bounds.left(), bounds.right() - r.width())));
        r.moveTop(std::clamp(r.top(), bounds.top(),
                             std::max(bounds.top(), bounds.bottom() - r.height())));
        return r;
    };
    // A mark counts as touched when it lies nearer than its own gap. Only the visible parts are
    // compared, so a card wholly behind the dock touches nothing.
    auto touching = [&](const QRectF& r) {
        QList<Placed> hits;
        const QRectF shown = shown_above(r, dock_top);
        if (shown.isEmpty()) return hits;
        for (const Placed& mark : placed)
            if (shown.adjusted(-mark.gap, -mark.gap, mark.gap, mark.gap).intersects(mark.shown))
                hits.append(mark);
        return hits;
    };
    const bool was_shown = !shown_above(card, dock_top).isEmpty();
    auto valid = [&](const QRectF& r) {
        // The small tolerance lets a card that sits exactly on the limit pass in spite of
        // floating-point rounding.
        if (selected && r.bottom() > dock_top - MARKER_MARGIN + 0.01) return false;
        return touching(r).isEmpty();
    };
    auto cost = [&](const QRectF& r) {
        // Sideways and vertical travel are simply added. The large penalty outweighs an ordinary
        // move, so a position behind the dock wins only if no visible one qualifies.
        const QPointF moved = r.topLeft() - card.topLeft();
        // Hidden behind the dock only when nothing else will do.
        const bool hidden = was_shown && shown_above(r, dock_top).isEmpty();
        return std::abs(moved.x()) + std::abs(moved.y()) + (hidden ? 1e6 : 0.0);
    };

    std::optional<QRectF> best;
    // Breadth-first search over at most three levels: the card where it stands, then positions one
    // move away, then two moves away. A refused position contributes four new ones for each mark
    // it touches; one refused only for reaching too low contributes none.
    QList<QRectF> level{card};
    for (int depth = 0; depth < 3 && !level.isEmpty(); ++depth) {
        QList<QRectF> next;
        for (const QRectF& r : level) {
            if (valid(r)) {
                // The strict comparison keeps the earlier candidate on a tie, so above is
                // preferred to below, then left, then right.
                if (!best || cost(r) < cost(*best)) best = r;
                continue;
            }
            for (const Placed& mark : touching(r)) {
                const QRectF& o = mark.shown;
                const double g = mark.gap;
                // Each shift leaves exactly the gap. For a mark with top 200 and gap 12, a card
                // whose bottom is at 230 moves by 200 - 12 - 230 = -42 and ends at 188. Fitting to
                // the bounds can push it back onto a mark, so the result is tested again on the
                // next level.
                next << fitted(r.translated(0, o.top() - g - r.bottom()))
                     << fitted(r.translated(0, o.bottom() + g - r.top()))
                     << fitted(r.translated(o.left() - g - r.right(), 0))
                     << fitted(r.translated(o.right() + g - r.left(), 0));
            }
        }
        if (best) break;  // a deeper move is never the shorter one
        level = next;
    }
    return best.value_or(card);
}

}  // namespace

// Both tables are static, so the returned reference stays valid for as long as the program runs.
const DockSizes& DockSizes::for_map(bool compact) {
    // clang-format off
    static const DockSizes regular{
        .hero_height = 132, .hero_row_height = 108, .hero_picture = {148, 104},
        .title_text = 36, .state_text = 24, .weather_text = 22, .eyebrow_text = 20,
        .resource_heading_text = 26,
        .preview_slot_height = 100, .preview_icon_height = 48, .preview_name_text = 22,
        .preview_tier_text = 16,
        .toggle_height = 76, .toggle_text = 28, .party_heading_text = 28,
        .party_card_height = 124, .party_portrait_width = 76, .party_card_text = 26,
        .forecast_cell_height = 88, .forecast_value_text = 28, .forecast_caption_text = 20,
        .weapon_height = 54, .weapon_text = 22, .feedback_height = 76, .feedback_text = 24,
        .action_row_height = 96, .rest_text = 26, .start_text = 30};
    static const DockSizes narrow{
        .hero_height = 90, .hero_row_height = 72, .hero_picture = {82, 66},
        .title_text = 28, .state_text = 20, .weather_text = 18, .eyebrow_text = 16,
        .resource_heading_text = 22,
        .preview_slot_height = 68, .preview_icon_height = 30, .preview_name_text = 18,
        .preview_tier_text = 14,
        .toggle_height = 58, .toggle_text = 22, .party_heading_text = 22,
        .party_card_height = 86, .party_portrait_width = 52, .party_card_text = 20,
        .forecast_cell_height = 64, .forecast_value_text = 22, .forecast_caption_text = 16,
        .weapon_height = 42, .weapon_text = 18, .feedback_height = 60, .feedback_text = 20,
        .action_row_height = 72, .rest_text = 22, .start_text = 24};
    // clang-format on
    return compact ? narrow : regular;
}

bool is_compact(double layer_width) { return layer_width < COMPACT_WIDTH; }

int card_text_size(bool compact) { return CARD_TEXT[mode(compact)]; }

// Two cards share a row, and the list shows one row at least and two at most: 0 to 2 cards give 1,
// while 3 or more give 2.
int party_rows(int shown_cards) { return std::clamp((std::max(shown_cards, 0) + 1) / 2, 1, 2); }

double party_list_height(int rows, bool compact) {
    // Two regular rows take 124 * 2 + 8 + 8 = 264, one compact row 103 + 8 = 111.
    return LIST_CARD_HEIGHT[mode(compact)] * rows + (rows == 2 ? 8.0 : 0.0) + 8.0;
}

// A folded dock ignores the rows and the feedback. Open on a regular map with two rows and
// feedback it is 980 + 132 + 90 = 1202 high.
double dock_table_height(bool compact, bool open, int rows, bool feedback_visible) {
    const int m = mode(compact);
    if (!open) return CLOSED_HEIGHT[m];
    double height = OPEN_HEIGHT[m] + EXTRA_ROW_HEIGHT[m] * std::max(rows - 1, 0);
    if (feedback_visible) height += FEEDBACK_HEIGHT[m];
    return height;
}

// apply measures this text before placement and place builds it again for the result, so both must
// use this function for the measured room to fit. A location with refresh days left shows those
// days in place of its distance.
QString card_text(const MapLocation& location, bool compact) {
    const QString marker = location.danger >= 4 ? QStringLiteral("▲") : QStringLiteral("◆");
    const QString name =
        compact && !location.short_name.isEmpty() ? location.short_name : location.display_name;
    const QString detail = location.refresh_days > 0
                               ? QStringLiteral("搜空 · %1天").arg(location.refresh_days)
                               : QString::asprintf("%.1f km", location.distance_km);
    return marker + QStringLiteral("  ") + name + QLatin1Char('\n') + detail;
}

std::optional<MapPlacement> place(const MapInput& input) {
    const double width = input.layer.width();
    const double height = input.layer.height();
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // sizes.
    if (!(width > 0.0) || !(height > 0.0)) return std::nullopt;

    MapPlacement out;
    out.compact = is_compact(width);
    const int m = mode(out.compact);
    out.show_page_title = !(out.compact && input.dock_open);
    out.show_eyebrow = !out.compact;
    out.party_rows = party_rows(input.shown_party_cards);
    out.party_list_height = party_list_height(out.party_rows, out.compact);

    double dock =
        dock_table_height(out.compact, input.dock_open, out.party_rows, input.feedback_visible) +
        std::max(input.learned_clearance, 0.0);
    // However much clearance has been learned, the dock leaves DOCK_TOP_RESERVE free above it; on
    // a layer shorter than that its height becomes 0.
    dock = std::min(dock, std::max(height - DOCK_TOP_RESERVE, 0.0));
    out.dock_height = dock;
    // The drawn rectangle is shorter than the reserved height by the bottom gap, while both start
    // at the same top. dock_height keeps the full reserve, which the clearance check needs later.
    out.dock = QRectF(DOCK_SIDE_INSET, height - dock, std::max(width - 2 * DOCK_SIDE_INSET, 0.0),
                      std::max(dock - DOCK_BOTTOM_GAP, 0.0));
    const double dock_top = height - dock;

    // The shelter first: on a compact map the selected card keeps clear of it.
    const QSizeF marker = input.shelter_marker;
    // Positions are fractions of the layer: 0.25 on a layer 800 wide is x = 200. The marker is
    // then raised if needed, so that its lower edge plus a margin stays above the dock.
    QPointF shelter(width * input.shelter_position.x(), height * input.shelter_position.y());
    shelter.setY(std::min(shelter.y(), dock_top - marker.height() / 2.0 - MARKER_MARGIN));
    if (out.compact) shelter.setX(std::min(shelter.x(), marker.width() / 2.0 + MARKER_MARGIN));
    out.shelter_point = shelter;
    out.shelter_marker =
        QRectF(shelter.x() - marker.width() / 2.0, shelter.y() - marker.height() / 2.0,
               marker.width(), marker.height());

    const QSizeF table_card = CARD_SIZE[m];
    // A selected location without a card ends the route at its map point. With a card, the end has
    // to wait until the cards have been moved apart. Without a map position no route is drawn,
    // even though the card itself stands at the default position.
    std::optional<QPointF> route_end;
    bool route_to_card = false;
    int selected_index = -1;
    for (const MapLocation& location : input.locations) {
        const bool selected = location.location_id == input.selected_location_id;
        const QPointF fraction = location.map_position.value_or(DEFAULT_MAP_POSITION);
        QPointF centre(width * fraction.x(), height * fraction.y());
        if (!location.has_card) {
            if (selected && location.map_position) route_end = centre;
            continue;
        }
        const QSizeF card = table_card.expandedTo(location.needed_size);
        // A taller card grows upward from the table card's bottom edge.
        const double bottom_drop = table_card.height() / 2.0;
        if (selected) {
            // The card is first lifted above the dock and then held inside the layer; done the
            // other way round, the lift could push it past the top edge.
            centre.setY(
                keep_within(std::min(centre.y(), height - dock - bottom_drop - MARKER_MARGIN),
                            table_card.height(), height));
            if (out.compact && input.dock_open) {
                // The shelter marker was pulled to the left side above, so its width plus a margin
                // on either side is the room the card must leave.
                centre.setX(
                    std::max(centre.x(), marker.width() + 2 * MARKER_MARGIN + card.width() / 2.0));
            }
            if (location.map_position) route_to_card = true;
            // Taken before the append, so it is the index the card is about to get. It can differ
            // from the location's own index, since locations without a card are skipped.
            selected_index = int(out.cards.size());
        }
        const double left =
            std::clamp(centre.x() - card.width() / 2.0, 0.0, std::max(0.0, width - card.width()));
        // The centre belongs to the table-sized card. With table height 76 and centre 300 the
        // bottom is 338, and a card that needs 90 spans 248 to 338.
        const double bottom = centre.y() + bottom_drop;
        QRectF rect(left, std::max(0.0, bottom - card.height()), card.width(), card.height());
        out.cards.append(
            {location.location_id, card_text(location, out.compact), rect, CARD_TEXT[m]});
    }

    // Keep every mark clear of the others where they show: the shelter marker stands, the
    // selected card keeps its place if it can, and the other cards give way in load order.
    QList<Placed> placed{{shown_above(out.shelter_marker, dock_top), MARKER_MARGIN}};
    // Holds indices because the cards must stay in load order in the result while being placed
    // selected card first.
    QList<int> order;
    if (selected_index >= 0) order << selected_index;
    for (int i = 0; i < out.cards.size(); ++i)
        if (i != selected_index) order << i;
    for (const int i : order) {
        CardPlacement& card = out.cards[i];
        // The top bound is the reserve or the card's own top, whichever is higher up, so a card
        // already standing above the reserve is not pushed down by the fitting. The bottom bound
        // works out to the layer's height in either case.
        const QRectF bounds(0.0, std::min(DOCK_TOP_RESERVE, card.rect.top()), width,
                            height - std::min(DOCK_TOP_RESERVE, card.rect.top()));
        card.rect = clear_of(card.rect, placed, bounds, dock_top, i == selected_index);
        // A card hidden behind the dock is left out, so it cannot push later cards away from a
        // place that looks empty.
        if (const QRectF shown = shown_above(card.rect, dock_top); !shown.isEmpty())
            placed.append({shown, CARD_GAP});
    }
    // Read after the loop, because clear_of may have moved the selected card; an earlier value
    // would leave the line pointing beside it.
    if (route_to_card && selected_index >= 0) route_end = out.cards[selected_index].rect.center();

    out.show_route = route_end.has_value();
    if (route_end) out.route = QLineF(shelter, *route_end);
    return out;
}

QRectF shown_part(const QRectF& mark, const MapPlacement& placement) {
    return shown_above(mark, placement.dock.top());
}

// Returns how much higher the dock must become, or 0 when it fits. An overflow up to one pixel is
// ignored as rounding. An overflow of 20 asks for 20 plus DOCK_ACTION_GAP, cut down to the room
// left under the top reserve; once that room is used up the answer is 0, which also ends the
// repeat passes.
double clearance_growth(double layer_bottom, double dock_bottom, double required_row_bottom,
                        double layer_height, double dock_height) {
    const double safe_bottom = layer_bottom - DOCK_BOTTOM_GAP;
    const double drawn_bottom = std::max(dock_bottom, required_row_bottom + DOCK_ACTION_GAP);
    const double overflow = drawn_bottom - safe_bottom;
    if (overflow <= 1.0) return 0.0;
    const double growth =
        std::min(overflow + DOCK_ACTION_GAP, layer_height - DOCK_TOP_RESERVE - dock_height);
    return growth <= 1.0 ? 0.0 : growth;
}

}  // namespace region_map

namespace {

// The size is rounded apart from the position, so cards of equal size get equal pixel sizes
// wherever they stand.
QRect to_pixels(const QRectF& rect) {
    return QRect(qRound(rect.x()), qRound(rect.y()), qRound(rect.width()), qRound(rect.height()));
}

// Measured in the layer's own pixels: the window's scaler maps screen coordinates at its own
// scale, so a gap measured on screen is not a gap in the layout.
double bottom_in_layer(const QWidget* layer, const QWidget* widget) {
    if (widget == layer) return layer->height();
    return widget->mapTo(layer, QPoint(0, widget->height())).y();
}

// The readability passes scale a control's text from this base, so a later switch of large text
// starts from the map's own size.
constexpr char BASE_TEXT_SIZE[] = "mobile_base_font_size";

void set_pixel_size(QWidget* widget, int pixels) {
    if (!widget) return;
    QFont font = widget->font();
    // Skips the font change, and the relayout it would cause, when the size already matches. A
    // font set in points reports -1 here and so gets its pixel size.
    if (font.pixelSize() == pixels) return;
    font.setPixelSize(pixels);
    widget->setFont(font);
}

void set_height(QWidget* widget, int height) {
    if (widget) widget->setFixedHeight(height);
}

}  // namespace

// The layer becomes the QObject parent, so this object is deleted together with it.
RegionMapLayout::RegionMapLayout(QWidget* map_layer, std::function<void()> pass)
    : QObject(map_layer), layer_(map_layer), pass_(std::move(pass)) {
    setObjectName(QStringLiteral("RegionMapLayout"));
    if (map_layer) map_layer->installEventFilter(this);
}

// Only a resize of the layer itself starts a pass. The event is then handed on, so the layer still
// handles it as usual.
bool RegionMapLayout::eventFilter(QObject* watched, QEvent* event) {
    if (watched == layer_ && event->type() == QEvent::Resize && pass_) pass_();
    return QObject::eventFilter(watched, event);
}

void RegionMapLayout::schedule_first_pass() {
    // A zero delay runs the pass when control returns to the event loop. With this object as
    // context, the call is dropped if the object is destroyed first.
    QTimer::singleShot(0, this, [this] {
        if (pass_) pass_();
    });
}

// Searches all descendants, not just direct children, and returns null for an unknown name;
// callers must test the result or use a helper that accepts null.
QWidget* RegionMapLayout::find(const QString& name) const {
    return layer_ ? layer_->findChild<QWidget*>(name) : nullptr;
}

int RegionMapLayout::shown_party_cards() const {
    int shown = 0;
    if (!layer_) return 0;
    for (const QWidget* card : layer_->findChildren<QWidget*>()) {
        // isHidden looks at the card's own state, so cards still count while one of their parents
        // is not on screen.
        if (card->objectName().startsWith(QLatin1String("ExplorerCard_")) && !card->isHidden())
            ++shown;
    }
    return shown;
}

void RegionMapLayout::set_text_size(QWidget* widget, int pixels) const {
    if (!widget) return;
    // The property keeps the unscaled size: 24 at a scale of 1.25 is drawn at 30, while 24 stays
    // stored as the base.
    widget->setProperty(BASE_TEXT_SIZE, pixels);
    set_pixel_size(widget, static_cast<int>(std::lround(pixels * text_scale_)));
}

bool RegionMapLayout::clearance_check_pending() const {
    const QWidget* dock = find(QStringLiteral("MapMissionDock"));
    return dock && dock->property(region_map::CLEARANCE_PENDING).toBool();
}

double RegionMapLayout::learned_clearance(bool open) const {
    const QWidget* dock = find(QStringLiteral("MapMissionDock"));
    if (!dock) return 0.0;
    // The open and the folded dock learn separately. A property not set yet reads as 0.
    return dock->property(open ? region_map::EXPANDED_CLEARANCE : region_map::COLLAPSED_CLEARANCE)
        .toDouble();
}

// Carries out one layout pass, and its order matters: texts and fonts go onto the cards first so
// their needs can be measured, then everything is placed, then the geometry is set, and the
// clearance check is left for later. Returns false, with no widget changed, while the layer has no
// size.
bool RegionMapLayout::apply(const State& state) {
    if (!layer_ || layer_->width() <= 0 || layer_->height() <= 0) return false;
    QWidget* dock = find(QStringLiteral("MapMissionDock"));
    QWidget* marker = find(QStringLiteral("ShelterMapMarker"));
    const QWidget* feedback = find(QStringLiteral("DepartureFeedbackLabel"));

    region_map::MapInput input;
    input.layer = layer_->size();
    input.dock_open = state.dock_open;
    input.feedback_visible = feedback && !feedback->isHidden();
    input.shown_party_cards = shown_party_cards();
    input.learned_clearance = learned_clearance(state.dock_open);
    // The marker is sized to its text, so a readability pass never cuts it.
    if (marker) input.shelter_marker = marker->sizeHint().expandedTo(marker->minimumSize());
    input.shelter_position = state.shelter_position;
    input.selected_location_id = state.selected_location_id;
    input.locations = state.locations;
    // Must be set before the card loop, because set_text_size multiplies by it. Zero or a negative
    // scale falls back to 1.
    text_scale_ = state.text_scale > 0.0 ? state.text_scale : 1.0;
    // Each card carries its text first, so the placement knows the room the text needs and can
    // keep the cards apart at their real sizes.
    const bool compact = region_map::is_compact(layer_->width());
    const int card_text_size = region_map::card_text_size(compact);
    for (region_map::MapLocation& location : input.locations) {
        QWidget* widget = find(QStringLiteral("LocationCard_") + location.location_id);
        // Replaces whatever the caller supplied, so the placement yields rectangles only for cards
        // that exist as widgets.
        location.has_card = widget != nullptr;
        if (!widget) continue;
        const QString text = region_map::card_text(location, compact);
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) button->setText(text);
        set_text_size(widget, card_text_size);
        // The height comes from measuring the two-line text in the font just set, plus 4 pixels;
        // the width is the widget's own hint.
        location.needed_size =
            QSizeF(widget->sizeHint().width(), widget->fontMetrics().size(0, text).height() + 4);
    }
    const std::optional<region_map::MapPlacement> placement = region_map::place(input);
    if (!placement) return false;
    last_ = placement;
    last_dock_open_ = state.dock_open;

    if (QWidget* title = find(QStringLiteral("MapPageTitle")))
        title->setVisible(placement->show_page_title);
    apply_dock_sizes(placement->compact, *placement);
    if (dock) dock->setGeometry(to_pixels(placement->dock));

    for (const region_map::CardPlacement& card : placement->cards) {
        // Not tested for null, because place returns only locations whose widget was found a
        // moment ago.
        QWidget* widget = find(QStringLiteral("LocationCard_") + card.location_id);
        const QRect rect = to_pixels(card.rect);
        // Fixing the size first replaces limits left from an earlier pass, which could otherwise
        // hold the card at its old size.
        widget->setFixedSize(rect.size());
        widget->move(rect.topLeft());
    }
    if (QWidget* description = find(QStringLiteral("LocationDescription"))) description->hide();
    if (QWidget* weather = find(QStringLiteral("LocationWeatherPlan"))) weather->show();
    if (QWidget* heading = find(QStringLiteral("LocationResourceLabel"))) heading->show();
    if (marker) marker->setGeometry(to_pixels(placement->shelter_marker));

    // The flag keeps it to one queued check however many passes run before the event loop turns.
    // The delay gives the child layouts time to settle, so the check measures the new sizes.
    if (dock && !dock->property(region_map::CLEARANCE_PENDING).toBool()) {
        dock->setProperty(region_map::CLEARANCE_PENDING, true);
        QTimer::singleShot(0, this, &RegionMapLayout::ensure_dock_clearance);
    }

    if (auto* route = qobject_cast<MapRouteLine*>(find(QStringLiteral("SelectedLocationRoute")))) {
        // Sized on each pass, because set_route returns early when the ends are unchanged and
        // would then leave an old size in place.
        route->setGeometry(layer_->rect());
        if (placement->show_route) route->set_route(placement->route);
        route->setVisible(placement->show_route);
    }
    return true;
}

// Gives the dock's contents the sizes for the current mode. Widgets are looked up by name, and a
// missing one is skipped.
void RegionMapLayout::apply_dock_sizes(bool compact, const region_map::MapPlacement& placement) {
    const region_map::DockSizes& s = region_map::DockSizes::for_map(compact);
    auto named = [this](const char* name) { return find(QLatin1String(name)); };

    // The hero's heights are floors: its four text lines need more than the row at some sizes.
    for (const auto& [name, height] : {std::pair{"LocationMissionHero", s.hero_height},
                                       std::pair{"LocationMissionHeroRow", s.hero_row_height}}) {
        if (QWidget* widget = named(name)) {
            widget->setMinimumHeight(height);
            // Lifts a limit that a fixed height may have set, so the row can grow beyond its
            // floor.
            widget->setMaximumHeight(QWIDGETSIZE_MAX);
        }
    }
    if (QWidget* picture = named("LocationPreviewImage")) picture->setFixedSize(s.hero_picture);
    set_text_size(named("LocationTitle"), s.title_text);
    set_text_size(named("LocationState"), s.state_text);
    set_text_size(named("LocationWeatherPlan"), s.weather_text);
    if (QWidget* eyebrow = named("LocationMissionEyebrow")) {
        set_text_size(eyebrow, s.eyebrow_text);
        eyebrow->setVisible(placement.show_eyebrow);
    }
    set_text_size(named("LocationResourceLabel"), s.resource_heading_text);
    for (int i = 0; i < 4; ++i) {
        QWidget* slot = find(QStringLiteral("ResourcePreviewSlot_%1").arg(i));
        if (!slot) continue;
        slot->setFixedHeight(s.preview_slot_height);
        set_height(slot->findChild<QWidget*>(QStringLiteral("ResourcePreviewIcon")),
                   s.preview_icon_height);
        set_text_size(slot->findChild<QWidget*>(QStringLiteral("ResourcePreviewName")),
                      s.preview_name_text);
        set_text_size(slot->findChild<QWidget*>(QStringLiteral("ResourcePreviewTier")),
                      s.preview_tier_text);
    }
    if (QWidget* toggle = named("MapMissionDockToggle")) {
        toggle->setFixedHeight(s.toggle_height);
        set_text_size(toggle, s.toggle_text);
    }
    set_text_size(named("DeparturePartyHeading"), s.party_heading_text);
    // A card's three lines of Chinese in large text outgrow the table's card even into its
    // padding; the cards and the list then grow alike, and the clearance check grows the dock.
    QList<QWidget*> cards;
    // Starts at the table's height and only grows: the tallest text sets the height for all cards,
    // hidden ones included, so the rows stay even.
    int card_height = s.party_card_height;
    for (QWidget* card : layer_->findChildren<QWidget*>()) {
        if (!card->objectName().startsWith(QLatin1String("ExplorerCard_"))) continue;
        cards << card;
        // The font has to be set before the text is measured below, or the height would belong to
        // the old size.
        set_text_size(card, s.party_card_text);
        if (auto* button = qobject_cast<QAbstractButton*>(card))
            card_height = std::max(
                card_height, button->fontMetrics().size(0, button->text()).height() + 4);
    }
    for (QWidget* card : cards) {
        card->setFixedHeight(card_height);
        // The portrait follows the table height, not the grown one: 124 - 16 = 108 on a regular
        // map.
        if (auto* button = qobject_cast<QAbstractButton*>(card))
            button->setIconSize(QSize(s.party_portrait_width, s.party_card_height - 16));
    }
    // The list grows by the same amount per row as the cards. Two compact rows start at 103 * 2 +
    // 16 = 222; if the cards grow from 86 to 100, the list becomes 222 + 2 * 14 = 250.
    set_height(named("DeparturePartyScroll"),
               qRound(placement.party_list_height) +
                   placement.party_rows * (card_height - s.party_card_height));
    if (QWidget* forecast = named("DepartureForecast")) {
        forecast->setFixedHeight(s.forecast_cell_height);
        for (QLabel* label : forecast->findChildren<QLabel*>()) {
            // The object name decides the size: labels whose name ends in "Value" get the larger
            // figure size, the others the caption size.
            const bool value = label->objectName().endsWith(QLatin1String("Value"));
            set_text_size(label, value ? s.forecast_value_text : s.forecast_caption_text);
        }
    }
    if (QWidget* weapons = named("DepartureWeaponLabel")) {
        weapons->setFixedHeight(s.weapon_height);
        set_text_size(weapons, s.weapon_text);
    }
    if (QWidget* feedback = named("DepartureFeedbackLabel")) {
        feedback->setFixedHeight(s.feedback_height);
        set_text_size(feedback, s.feedback_text);
    }
    set_height(named("DepartureActionRow"), s.action_row_height);
    if (QWidget* rest = named("StayHomeButton")) {
        rest->setFixedHeight(s.action_row_height);
        set_text_size(rest, s.rest_text);
    }
    if (QWidget* start = named("StartExplorationButton")) {
        start->setFixedHeight(s.action_row_height);
        set_text_size(start, s.start_text);
    }
}

void RegionMapLayout::ensure_dock_clearance() {
    ++checks_run_;
    QWidget* dock = find(QStringLiteral("MapMissionDock"));
    // Cleared before the early returns; left set, it would stop apply from queuing another check.
    if (dock) dock->setProperty(region_map::CLEARANCE_PENDING, false);
    if (!layer_ || !dock || !last_) return;
    // Uses the state of the last applied pass, since that is the one the measured geometry belongs
    // to.
    const bool open = last_dock_open_;
    // The row that has to stay reachable: the action buttons when open, the toggle when folded.
    const QWidget* row =
        find(open ? QStringLiteral("DepartureActionRow") : QStringLiteral("MapMissionDockToggle"));
    // Unlike the card count, this needs the row to be really on screen, as its measured position
    // means little otherwise.
    if (!row || !row->isVisible()) return;
    const double growth =
        region_map::clearance_growth(bottom_in_layer(layer_, layer_), bottom_in_layer(layer_, dock),
                                     bottom_in_layer(layer_, row), layer_->height(),
                                     last_->dock_height);
    if (growth <= 0.0) return;
    const char* key = open ? region_map::EXPANDED_CLEARANCE : region_map::COLLAPSED_CLEARANCE;
    // Growth is added to what was learned before: 24 and then 6 make 30. place adds the sum to the
    // table height, and nothing here lowers it again.
    dock->setProperty(key, dock->property(key).toDouble() + growth);
    // Runs after the property is stored, so the new pass can read the larger value. That pass may
    // queue another check, and the cycle stops when no growth is needed.
    if (pass_) pass_();
}
