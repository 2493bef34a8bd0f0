#pragma once
// Where the explore tab's map puts things on any screen: the mission dock along the bottom, the
// location cards at their map positions, the shelter marker and the route line. Three promises:
// the selected card is never under the dock, the shelter marker stays in view, and the dock's
// last row is never cut off (a measure after each pass grows the dock when it did not fit).
// And no two of the marks overlap where they show: a card that would land on the marker or on
// another card moves the least way clear of it.
//
// `region_map::place` is the arithmetic, with no widgets. `RegionMapLayout` applies it to the
// named widgets of a map layer and runs the clearance measure once on the frame after a pass.

#include <QLineF>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace region_map {

inline constexpr double COMPACT_WIDTH = 840.0;  // narrower is compact
inline constexpr double DOCK_BOTTOM_GAP = 10.0;
inline constexpr double DOCK_ACTION_GAP = 12.0;
inline constexpr double DOCK_TOP_RESERVE = 116.0;  // the dock never covers the map header
inline constexpr double DOCK_SIDE_INSET = 14.0;
inline constexpr double MARKER_MARGIN = 12.0;
inline constexpr double CARD_GAP = 8.0;  // kept between two cards where both show
inline const QPointF DEFAULT_MAP_POSITION{0.5, 0.3};

// Names of the values kept on the dock widget for as long as the view lives.
inline constexpr char EXPANDED_CLEARANCE[] = "departure_expanded_runtime_clearance";
inline constexpr char COLLAPSED_CLEARANCE[] = "departure_collapsed_runtime_clearance";
inline constexpr char CLEARANCE_PENDING[] = "departure_clearance_pending";

// The dock's widgets, sized outright by every pass (px; text sizes are pixel sizes).
struct DockSizes {
    int hero_height, hero_row_height;
    QSize hero_picture;
    int title_text, state_text, weather_text, eyebrow_text, resource_heading_text;
    int preview_slot_height, preview_icon_height, preview_name_text, preview_tier_text;
    int toggle_height, toggle_text, party_heading_text;
    int party_card_height, party_portrait_width, party_card_text;
    int forecast_cell_height, forecast_value_text, forecast_caption_text;
    int weapon_height, weapon_text, feedback_height, feedback_text;
    int action_row_height, rest_text, start_text;

    static const DockSizes& for_map(bool compact);
};

bool is_compact(double layer_width);
// The location cards' text size before large text.
int card_text_size(bool compact);
// ceil(cards / 2), kept to 1..2; more than four residents scroll.
int party_rows(int shown_cards);
// The party list's height for that many rows.
double party_list_height(int rows, bool compact);
// The dock's height from its table, before learned clearance and the cap.
double dock_table_height(bool compact, bool open, int rows, bool feedback_visible);

struct MapLocation {
    QString location_id;
    QString display_name;
    QString short_name;  // empty: the display name is used on a compact map too
    qint64 danger = 0;
    double distance_km = 0.0;
    qint64 refresh_days = 0;              // above 0 while the location refreshes
    std::optional<QPointF> map_position;  // fractions of the layer; none: not on the table
    bool has_card = true;
    // What the card's text needs (empty: the table's size is enough). A wider card grows about
    // its centre, a taller one upward, so its bottom keeps its distance from the dock.
    QSizeF needed_size = QSizeF();
};

// "◆  社区小超市\n1.2 km"; "▲" from danger 4, the short name on a compact map, the days left
// while refreshing.
QString card_text(const MapLocation& location, bool compact);

struct MapInput {
    QSizeF layer;
    bool dock_open = false;
    bool feedback_visible = false;
    int shown_party_cards = 0;
    double learned_clearance = 0.0;  // of the current dock state
    QSizeF shelter_marker;
    QPointF shelter_position{0.18, 0.74};
    QString selected_location_id;
    QList<MapLocation> locations;  // load order
};

struct CardPlacement {
    QString location_id;
    QString text;
    QRectF rect;
    int text_size = 0;
};

struct MapPlacement {
    bool compact = false;
    bool show_page_title = true;
    bool show_eyebrow = true;
    int party_rows = 1;
    double party_list_height = 0.0;
    double dock_height = 0.0;
    QRectF dock;  // the dock widget's rectangle (its bottom sits DOCK_BOTTOM_GAP above the layer's)
    QList<CardPlacement> cards;
    QPointF shelter_point;
    QRectF shelter_marker;
    bool show_route = false;
    QLineF route;
};

// Nothing for a layer without width or height.
std::optional<MapPlacement> place(const MapInput& input);

// The part of a mark the dock leaves in view (empty when it is all behind the dock).
QRectF shown_part(const QRectF& mark, const MapPlacement& placement);

// How much the dock must grow so its required row ends DOCK_ACTION_GAP above the safe bottom,
// limited by the cap; 0 when it fits (within 1 px) or cannot grow. Screen coordinates.
double clearance_growth(double layer_bottom, double dock_bottom, double required_row_bottom,
                        double layer_height, double dock_height);

}  // namespace region_map

// Applies the placement to a map layer built with the explore tab's node names
// ("MapPageTitle", "MapMissionDock", "LocationCard_<id>", "ShelterMapMarker",
// "SelectedLocationRoute", "DepartureActionRow", "MapMissionDockToggle" and the dock's content),
// and measures the dock once on the frame after each pass. The owner's pass, given at creation,
// gathers the state and calls `apply`; it runs again on every resize of the layer and after
// every growth of a learned clearance.
class RegionMapLayout : public QObject {
    Q_OBJECT
public:
    struct State {
        QString selected_location_id;
        bool dock_open = false;
        QPointF shelter_position{0.18, 0.74};
        QList<region_map::MapLocation> locations;
        // Large text multiplies the sizes the pass sets, so a pass never undoes it.
        double text_scale = 1.0;
    };

    RegionMapLayout(QWidget* map_layer, std::function<void()> pass);

    QWidget* map_layer() const { return layer_; }
    // The pass once at the end of this frame (the view was just built).
    void schedule_first_pass();
    // One layout pass; false (and nothing changed or scheduled) while the layer has no size.
    bool apply(const State& state);
    // The clearance measure; runs by itself on the frame after a pass.
    void ensure_dock_clearance();

    // What the last pass placed.
    const std::optional<region_map::MapPlacement>& last_placement() const { return last_; }
    bool clearance_check_pending() const;
    int clearance_checks_run() const { return checks_run_; }
    double learned_clearance(bool open) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* find(const QString& name) const;
    void apply_dock_sizes(bool compact, const region_map::MapPlacement& placement);
    int shown_party_cards() const;
    void set_text_size(QWidget* widget, int pixels) const;

    QPointer<QWidget> layer_;
    std::function<void()> pass_;
    std::optional<region_map::MapPlacement> last_;
    bool last_dock_open_ = false;
    double text_scale_ = 1.0;
    int checks_run_ = 0;
};
