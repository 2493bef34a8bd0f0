/*
 * Checks the region map at two levels. The RegionMapPlacement tests fill a MapInput by hand, call
 * region_map::place and compare the rectangles it returns, with no widgets involved. The
 * RegionMapLayoutTest tests drive a MapTestView: they change its state or size, let a pass run,
 * turn the event loop so that the deferred clearance check can happen, and read widget geometry
 * back by name. Expected sizes are written out as sums of table values, so a change to the
 * layout's numbers has to be repeated here.
 */
#include "exploration/region_map_layout.h"
#include "exploration/map_route_line.h"
#include "exploration_screens/map_test_view.h"
#include "exploration_screens/screen_test_support.h"

#include "support/qt_print.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>

namespace {

using region_map::MapInput;
using region_map::MapLocation;

// Leaves the short name empty and the searched-out days at 0, so these locations have nothing
// special but position and danger.
MapLocation location(const QString& id, QPointF position, qint64 danger = 0) {
    return MapLocation{id, id + QStringLiteral("_name"), QString(), danger, 1.2, 0, position};
}

// The common starting point: a regular, not compact, layer with the dock closed. Tests change a
// few fields and place again. The hospital's danger of 4 sets it apart from the others.
MapInput portrait_input() {
    MapInput input;
    input.layer = QSizeF(1080, 1636);
    input.shelter_marker = QSizeF(150, 60);
    input.selected_location_id = QStringLiteral("supermarket");
    input.locations = {location("supermarket", {0.31, 0.7}), location("pharmacy", {0.43, 0.62}),
                       location("hospital", {0.23, 0.35}, 4)};
    return input;
}

// Returns a pointer into the placement's own list, so it is valid only while that placement lives.
// On a temporary it may be used within the same expression but not stored. Null means the location
// got no card.
const region_map::CardPlacement* card(const region_map::MapPlacement& placement, const char* id) {
    for (const region_map::CardPlacement& c : placement.cards)
        if (c.location_id == QLatin1String(id)) return &c;
    return nullptr;
}

// Pins the threshold from both sides: 839 is compact, 840 is not. A layer with a zero or invalid
// side yields no placement at all, so callers have to test the result before using it; a default
// QSizeF has sides of -1.
TEST(RegionMapPlacement, CompactBelow840AndNothingWithoutASize) {
    EXPECT_TRUE(region_map::is_compact(839));
    EXPECT_FALSE(region_map::is_compact(840));
    MapInput input = portrait_input();
    input.layer = QSizeF(839, 1636);
    EXPECT_TRUE(region_map::place(input)->compact);
    input.layer = QSizeF(840, 1636);
    EXPECT_FALSE(region_map::place(input)->compact);
    for (QSizeF empty : {QSizeF(0, 1636), QSizeF(1080, 0), QSizeF()}) {
        input.layer = empty;
        EXPECT_FALSE(region_map::place(input).has_value());
    }
}

// The dock height is a base for closed or open, plus 132 for a second row of residents and 90 for
// feedback on a regular layer, plus the learned clearance, limited to the layer height less 116.
// With three residents on a 1000 px layer, 980 + 132 = 1112 is cut to 884.
TEST(RegionMapPlacement, DockHeightsFollowTheTableTheLearnedClearanceAndTheCap) {
    struct Case {
        const char* what;
        double width, height;
        bool open, feedback;
        int cards;
        double learned, dock;
    };
    // The first row sets feedback on a closed dock and still expects 460, since feedback counts
    // just when the dock is open. Five residents would need three rows but get the height of two.
    const Case cases[] = {
        {"closed", 1080, 1636, false, true, 1, 0, 460},
        {"closed compact", 800, 1636, false, false, 1, 0, 350},
        {"open, one row", 1080, 1636, true, false, 1, 0, 980},
        {"open, no card still one row", 1080, 1636, true, false, 0, 0, 980},
        {"open, three residents", 1080, 1636, true, false, 3, 0, 980 + 132},
        {"open, five residents scroll in two rows", 1080, 1636, true, false, 5, 0, 980 + 132},
        {"open with feedback", 1080, 1636, true, true, 2, 0, 980 + 90},
        {"open compact, two rows and feedback", 800, 1636, true, true, 4, 0, 700 + 140 + 70},
        {"learned clearance", 1080, 1636, true, false, 1, 54, 1034},
        {"short screen caps it", 1080, 1000, true, false, 3, 0, 1000 - 116},
        {"cap wins over learning", 1080, 1000, false, false, 1, 900, 1000 - 116},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MapInput input = portrait_input();
        input.layer = QSizeF(c.width, c.height);
        input.dock_open = c.open;
        input.feedback_visible = c.feedback;
        input.shown_party_cards = c.cards;
        input.learned_clearance = c.learned;
        const auto placement = region_map::place(input);
        ASSERT_TRUE(placement);
        EXPECT_DOUBLE_EQ(placement->dock_height, c.dock);
        // The panel is 10 px shorter than the dock height and leaves that gap below it, with 14 px
        // at either side. Closed at 1080x1636 it starts at 1636 - 460 = 1176, is 450 high and ends
        // at 1626.
        EXPECT_EQ(placement->dock, QRectF(14, c.height - c.dock, c.width - 28, c.dock - 10));
    }
    // Takes rows, not residents: two rows are twice 132.
    EXPECT_DOUBLE_EQ(region_map::party_list_height(1, false), 132);
    EXPECT_DOUBLE_EQ(region_map::party_list_height(2, false), 264);
    EXPECT_DOUBLE_EQ(region_map::party_list_height(1, true), 111);
}

// On the open map the dock starts at 656, so the card's bottom goes to 644, far above its own spot
// centred at 1145.2. The unselected pharmacy is not moved, even though the dock covers it.
TEST(RegionMapPlacement, TheSelectedCardIsLiftedAboveTheDockAndTheOthersStay) {
    MapInput input = portrait_input();
    input.dock_open = true;
    const auto placement = region_map::place(input);
    ASSERT_TRUE(placement);
    const auto* selected = card(*placement, "supermarket");
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->rect.size(), QSizeF(176, 76));
    EXPECT_EQ(selected->text_size, 24);
    EXPECT_DOUBLE_EQ(selected->rect.bottom(), placement->dock.top() - 12);
    // Lifted into the marker's band, it steps the least way clear of the marker: to its right.
    EXPECT_DOUBLE_EQ(selected->rect.left(), placement->shelter_marker.right() + 12);
    // Behind the dock, where the map puts it.
    EXPECT_EQ(card(*placement, "pharmacy")->rect.center(), QPointF(1080 * 0.43, 1636 * 0.62));

    // The closed dock still reaches over 0.7 of the height; on a tall layer the card stays.
    input.dock_open = false;
    // The centre is the dock's top less half the card's 76 px height and the 12 px gap: 1126,
    // which is 19.2 px above the card's own spot at 1145.2.
    EXPECT_DOUBLE_EQ(card(*region_map::place(input), "supermarket")->rect.center().y(),
                     1636 - 460 - 38 - 12);
    // Here the dock starts at 2540 and the card, centred at 2100, ends at 2138, so no lift is
    // needed.
    input.layer = QSizeF(1080, 3000);
    EXPECT_EQ(card(*region_map::place(input), "supermarket")->rect.center(),
              QPointF(1080 * 0.31, 3000 * 0.7));
}

// The shipped map: every mark where it shows keeps clear of every other, in every state.
TEST(RegionMapPlacement, NoTwoMarksOverlapWhereTheyShowInAnyState) {
    const QList<std::pair<const char*, QPointF>> shipped = {
        {"supermarket", {0.31, 0.7}},     {"pharmacy", {0.43, 0.62}},
        {"hardware_store", {0.66, 0.69}}, {"apartment", {0.44, 0.49}},
        {"water_plant", {0.82, 0.42}},    {"hospital", {0.23, 0.35}},
        {"freight_depot", {0.68, 0.3}}};
    // A regular, a wide, a compact and a short layer; the last is where the height cap shrinks the
    // open dock.
    const QSizeF layers[] = {{1080, 1636}, {1440, 1636}, {800, 1636}, {1080, 1000}};
    // The table's card, the wider card of a long name, and large text's taller one.
    const QSizeF needs[] = {{}, {236, 76}, {250, 96}};
    // Runs 4 layers x 3 card sizes x 2 dock states x 7 selections, 168 placements. The trace
    // message below names the failing combination.
    for (const QSizeF layer : layers)
        for (const QSizeF need : needs)
            for (const bool open : {false, true})
                for (const auto& [selected, at] : shipped) {
                    MapInput input;
                    input.layer = layer;
                    input.dock_open = open;
                    input.shown_party_cards = 3;
                    input.shelter_marker = QSizeF(150, 60);
                    input.selected_location_id = QString::fromLatin1(selected);
                    for (const auto& [id, position] : shipped) {
                        input.locations.append(location(QString::fromLatin1(id), position));
                        input.locations.last().needed_size = need;
                    }
                    const auto placement = region_map::place(input);
                    ASSERT_TRUE(placement);
                    SCOPED_TRACE(testing::Message()
                                 << layer.width() << "x" << layer.height() << " need "
                                 << need.width() << " open " << open << " selected " << selected);
                    // Just the visible parts are compared. Cards hidden by the dock may overlap
                    // one another there, and a card with nothing showing is left out.
                    QList<std::pair<QString, QRectF>> shown{
                        {QStringLiteral("marker"),
                         region_map::shown_part(placement->shelter_marker, *placement)}};
                    for (const auto& c : placement->cards) {
                        // The table width is a minimum that a larger need can raise. The default
                        // need has a width of -1, so the maximum falls back to 136 or 176.
                        EXPECT_GE(c.rect.width(),
                                  std::max(need.width(), placement->compact ? 136.0 : 176.0));
                        if (c.location_id == input.selected_location_id) {
                            // The small allowance absorbs floating-point rounding.
                            EXPECT_LE(c.rect.bottom(), placement->dock.top() - 12 + 0.01);
                        }
                        const QRectF part = region_map::shown_part(c.rect, *placement);
                        if (!part.isEmpty()) shown.append({c.location_id, part});
                    }
                    // Starting j after i tests a pair once and never a mark with itself.
                    // QRectF::intersects is false for edges that merely touch.
                    for (int i = 0; i < shown.size(); ++i)
                        for (int j = i + 1; j < shown.size(); ++j)
                            EXPECT_FALSE(shown[i].second.intersects(shown[j].second))
                                << shown[i].first.toStdString() << " over "
                                << shown[j].first.toStdString();
                }
}

// At its own spot the hospital would be centred at 800 x 0.23 = 184 and start at 116, inside the
// marker that ends at 162. It is pushed sideways to a centre of 242 instead: 12 margin, 150
// marker, 12 gap and half of its 136 width. Its height on the map does not change.
TEST(RegionMapPlacement, OnACompactOpenMapTheSelectedCardClearsTheShelterMarker) {
    MapInput input = portrait_input();
    input.layer = QSizeF(800, 1636);
    input.dock_open = true;
    input.selected_location_id = QStringLiteral("hospital");
    const auto placement = region_map::place(input);
    const auto* hospital = card(*placement, "hospital");
    EXPECT_EQ(hospital->rect.size(), QSizeF(136, 64));
    EXPECT_EQ(hospital->text_size, 20);
    EXPECT_DOUBLE_EQ(hospital->rect.center().x(), 150 + 12 + 12 + 68);
    EXPECT_GE(hospital->rect.left(), placement->shelter_marker.right() + 12);
    EXPECT_DOUBLE_EQ(hospital->rect.center().y(), 1636 * 0.35);

    // Closed or regular: no push.
    input.dock_open = false;
    EXPECT_DOUBLE_EQ(card(*region_map::place(input), "hospital")->rect.center().x(), 800 * 0.23);
}

TEST(RegionMapPlacement, TheShelterMarkerStaysAboveTheDockAndNearTheLeftOnACompactMap) {
    MapInput input = portrait_input();
    auto placement = region_map::place(input);
    // Closed dock: 0.74 of the height would sit behind it.
    EXPECT_DOUBLE_EQ(placement->shelter_point.x(), 1080 * 0.18);
    // Half the marker's height and the 12 px gap above the dock give 1134, higher up than the
    // 1210.64 that 0.74 of the height would give.
    EXPECT_DOUBLE_EQ(placement->shelter_point.y(), 1636 - 460 - 30 - 12);
    EXPECT_DOUBLE_EQ(placement->shelter_marker.bottom(), placement->dock.top() - 12);

    input.layer = QSizeF(1080, 3000);  // a tall layer leaves it at its own spot
    placement = region_map::place(input);
    EXPECT_EQ(placement->shelter_point, QPointF(1080 * 0.18, 3000 * 0.74));

    input.layer = QSizeF(500, 3000);
    placement = region_map::place(input);
    // A compact map limits the centre to half the marker's width plus 12, which is 87. The
    // fraction gives 90 at 500 px and 126 at 700, so the limit wins in both cases.
    EXPECT_DOUBLE_EQ(placement->shelter_point.x(), std::min(500 * 0.18, 75.0 + 12.0));
    input.layer = QSizeF(700, 3000);
    EXPECT_DOUBLE_EQ(region_map::place(input)->shelter_point.x(), 87);
}

// Danger 4 gets the triangle and 3 the diamond. The compact flag picks the short name, or the full
// one if the short name is empty. Days left as searched out replace the distance.
TEST(RegionMapPlacement, CardTextsAndTheRouteLine) {
    MapLocation hospital{"hospital", "区立医院", "医院", 4, 3.2, 0, QPointF(0.23, 0.35)};
    MapLocation market{"supermarket", "社区小超市", "小超市", 0, 1.2, 2, QPointF(0.31, 0.7)};
    MapLocation nameless{"freight_depot", "货运站", QString(), 3, 4.05, 0, QPointF(0.68, 0.3)};
    EXPECT_EQ(region_map::card_text(hospital, false), QStringLiteral("▲  区立医院\n3.2 km"));
    EXPECT_EQ(region_map::card_text(hospital, true), QStringLiteral("▲  医院\n3.2 km"));
    EXPECT_EQ(region_map::card_text(market, true), QStringLiteral("◆  小超市\n搜空 · 2天"));
    // The distance has one decimal; 4.05 is stored as slightly less than that, so it prints as
    // 4.0.
    EXPECT_EQ(region_map::card_text(nameless, true), QStringLiteral("◆  货运站\n4.0 km"));

    MapInput input = portrait_input();
    input.dock_open = true;
    auto placement = region_map::place(input);
    ASSERT_TRUE(placement->show_route);
    EXPECT_EQ(placement->route.p1(), placement->shelter_point);
    // The route ends at the lifted card's centre, not at the location's spot on the map, so the
    // line still meets the card after a lift.
    EXPECT_EQ(placement->route.p2(), card(*placement, "supermarket")->rect.center());

    // A location off the position table stands at the default spot and draws no route.
    input.locations.append(MapLocation{"lost", "失联点", {}, 1, 9.0, 0, std::nullopt});
    input.selected_location_id = QStringLiteral("lost");
    placement = region_map::place(input);
    EXPECT_FALSE(placement->show_route);
    EXPECT_DOUBLE_EQ(card(*placement, "lost")->rect.center().x(), 1080 * 0.5);

    // A location without a card: the route runs to its map spot.
    input.locations.last() = location("pharmacy_far", {0.9, 0.1});
    input.locations.last().has_card = false;
    input.selected_location_id = QStringLiteral("pharmacy_far");
    placement = region_map::place(input);
    ASSERT_TRUE(placement->show_route);
    EXPECT_EQ(placement->route.p2(), QPointF(1080 * 0.9, 1636 * 0.1));
    EXPECT_EQ(card(*placement, "pharmacy_far"), nullptr);
}

// Growth is what it takes to leave 24 px between the row's end and the dock's bottom: 1656 + 24 -
// 1626 = 54.
TEST(RegionMapPlacement, ClearanceGrowthCoversTheOverflowWithinTheCap) {
    // The start row ends 30 px below the dock's bottom, which sits at the safe bottom.
    EXPECT_DOUBLE_EQ(region_map::clearance_growth(1636, 1626, 1656, 1636, 980), 54);
    // The cap is 1636 - 116 = 1520. A dock already at 1500 can take just 20 of the 54, and one at
    // the cap takes nothing.
    EXPECT_DOUBLE_EQ(region_map::clearance_growth(1636, 1626, 1656, 1636, 1636 - 116 - 20), 20);
    EXPECT_DOUBLE_EQ(region_map::clearance_growth(1636, 1626, 1656, 1636, 1636 - 116), 0);
    // A row may end up to 12 px above the dock's bottom, at 1614, and 1 px beyond that is
    // tolerated. From 2 px on, the full 24 px gap is restored, so the result jumps from 0 to 14
    // rather than growing by single pixels.
    EXPECT_DOUBLE_EQ(region_map::clearance_growth(1636, 1626, 1614, 1636, 980), 0);   // fits
    EXPECT_DOUBLE_EQ(region_map::clearance_growth(1636, 1626, 1615, 1636, 980), 0);   // 1 px
    EXPECT_DOUBLE_EQ(region_map::clearance_growth(1636, 1626, 1616, 1636, 980), 14);  // 2 px
}

// The layout applied to a live layer.
class RegionMapLayoutTest : public ::testing::Test {
protected:
    // The size is set before showing, so the first visible layout already works at the test size.
    // Later resizes then act on a visible layer and run the pass at once.
    void SetUp() override {
        view.layer.resize(1080, 1636);
        view.layer.show();
        QCoreApplication::processEvents();
    }
    // A clearance check is deferred, and the growth it finds leads to another pass with further
    // events, so one turn of the event loop may not be enough.
    static void settle() {
        for (int frame = 0; frame < 8; ++frame) QCoreApplication::processEvents();
    }

    // Three residents, so the open dock here has two rows. Tests that need the one-row height
    // build their own view. A QApplication has to exist before the fixture is constructed, because
    // the view holds widgets.
    MapTestView view{{QStringLiteral("lin"), QStringLiteral("chen"), QStringLiteral("yun")}};
};

TEST_F(RegionMapLayoutTest, APassPlacesTheNamedWidgetsAndSchedulesOneCheckPerFrame) {
    view.layout->schedule_first_pass();
    settle();
    // Counted after settling and compared as a difference, because showing the view can already
    // have run checks. The two passes that follow fall in the same turn and must share one check.
    const int checks = view.layout->clearance_checks_run();
    view.pass();
    view.pass();
    EXPECT_TRUE(view.layout->clearance_check_pending());
    settle();
    EXPECT_EQ(view.layout->clearance_checks_run(), checks + 1);
    EXPECT_FALSE(view.layout->clearance_check_pending());

    EXPECT_EQ(view.rect_in_layer("MapMissionDock"), QRect(14, 1636 - 460, 1080 - 28, 450));
    auto* market = qobject_cast<QAbstractButton*>(view.named("LocationCard_supermarket"));
    EXPECT_EQ(market->text(), QStringLiteral("◆  社区小超市\n1.2 km"));
    EXPECT_EQ(market->font().pixelSize(), 24);
    EXPECT_EQ(market->size(), QSize(176, 76));
    // The property holds the size before text scaling, here equal to the font because the scale is
    // 1.
    EXPECT_EQ(market->property("mobile_base_font_size").toInt(), 24);
    EXPECT_EQ(qobject_cast<QAbstractButton*>(view.named("LocationCard_hospital"))->text(),
              QStringLiteral("▲  区立医院\n3.2 km"));
    EXPECT_LE(view.rect_in_layer("ShelterMapMarker").bottom() + 1,
              view.rect_in_layer("MapMissionDock").top() - 12);
    auto* route = qobject_cast<MapRouteLine*>(view.named("SelectedLocationRoute"));
    EXPECT_FALSE(route->isHidden());
    // Converted to QRectF first, since QRect::center() rounds to whole pixels. Widgets sit on
    // whole pixels while the route may not, hence the half-pixel tolerance.
    const QPointF card_centre = QRectF(view.rect_in_layer("LocationCard_supermarket")).center();
    EXPECT_NEAR(route->route().p2().x(), card_centre.x(), 0.5);
    EXPECT_NEAR(route->route().p2().y(), card_centre.y(), 0.5);
    EXPECT_EQ(view.named("MapMissionDockToggle")->height(), 76);

    // Three residents: two rows in the open dock.
    view.set_dock_open(true);
    // 1102 px: the open base, the second row of residents and less the 10 px gap below. The scroll
    // area's 264 is those two rows.
    EXPECT_EQ(view.rect_in_layer("MapMissionDock").height(), 980 + 132 - 10);
    EXPECT_EQ(view.named("DeparturePartyScroll")->height(), 264);
    EXPECT_EQ(view.named("DepartureActionRow")->height(), 96);
    EXPECT_EQ(view.named("StartExplorationButton")->font().pixelSize(), 30);
    EXPECT_FALSE(view.named("MapPageTitle")->isHidden());
    EXPECT_FALSE(view.named("LocationMissionEyebrow")->isHidden());
    EXPECT_LE(view.rect_in_layer("LocationCard_supermarket").bottom() + 1,
              view.rect_in_layer("MapMissionDock").top() - 12);
}

// Scaled sizes are rounded to the nearest pixel: 27.84 becomes 28 and 32.48 becomes 32. The
// property keeps the unscaled 24, so repeated passes start from it again and do not multiply the
// scale, and returning to 1.0 restores 24.
TEST_F(RegionMapLayoutTest, LargeTextScalesTheSizesThePassSetsFromTheTable) {
    view.state.text_scale = 1.16;
    view.pass();
    auto* market = view.named("LocationCard_supermarket");
    EXPECT_EQ(market->font().pixelSize(), 28);  // 24 x 1.16
    EXPECT_EQ(market->property("mobile_base_font_size").toInt(), 24);
    EXPECT_EQ(view.named("MapMissionDockToggle")->font().pixelSize(), 32);  // 28 x 1.16
    EXPECT_EQ(view.named("MapMissionDockToggle")->height(), 76);            // heights do not scale
    view.state.text_scale = 1.0;
    view.pass();
    EXPECT_EQ(market->font().pixelSize(), 24);
}

// Calls apply() directly because Qt holds back the resize event of a widget that is not yet shown.
// Without a placement there is nothing to measure, so no check may be left pending.
TEST_F(RegionMapLayoutTest, ALayerWithoutASizeChangesNothingAndSchedulesNoCheck) {
    MapTestView hidden;
    hidden.layer.resize(0, 1636);
    const int before = hidden.layout->clearance_checks_run();
    EXPECT_FALSE(hidden.layout->apply(hidden.state));
    EXPECT_FALSE(hidden.layout->last_placement().has_value());
    EXPECT_FALSE(hidden.layout->clearance_check_pending());
    QCoreApplication::processEvents();
    EXPECT_EQ(hidden.layout->clearance_checks_run(), before);
}

// Nothing turns the event loop between a resize and its expectations: a visible widget gets its
// resize event inside resize(), so the new look has to be in place when that call returns.
TEST_F(RegionMapLayoutTest, ResizingAcrossTheThresholdSwitchesTheCompactLook) {
    view.set_dock_open(true);
    const int passes = view.passes;
    view.layer.resize(839, 1636);
    EXPECT_GT(view.passes, passes);  // the layer's resize runs the pass
    auto* market = qobject_cast<QAbstractButton*>(view.named("LocationCard_supermarket"));
    EXPECT_EQ(market->text(), QStringLiteral("◆  小超市\n1.2 km"));
    EXPECT_EQ(market->size(), QSize(136, 64));
    EXPECT_TRUE(view.named("MapPageTitle")->isHidden());
    EXPECT_TRUE(view.named("LocationMissionEyebrow")->isHidden());
    EXPECT_EQ(view.named("DepartureActionRow")->height(), 72);
    EXPECT_EQ(view.named("LocationPreviewImage")->size(), QSize(82, 66));

    // Going back to 840 has to undo the compact look, including the widgets it had hidden.
    view.layer.resize(840, 1636);
    EXPECT_EQ(market->text(), QStringLiteral("◆  社区小超市\n1.2 km"));
    EXPECT_FALSE(view.named("MapPageTitle")->isHidden());
    view.set_dock_open(false);
    view.layer.resize(839, 1636);
    EXPECT_FALSE(view.named("MapPageTitle")->isHidden());  // compact but closed
}

TEST_F(RegionMapLayoutTest, AnOverflowingStartRowGrowsTheOpenDockOnceAndTheGrowthIsKept) {
    MapTestView one_row;  // one resident: the open dock asks for 980
    one_row.layer.resize(1080, 1636);
    one_row.layer.show();
    one_row.set_dock_open(true);
    settle();
    // The baseline has to be zero, otherwise the 54 expected later could include growth from the
    // ordinary content.
    ASSERT_EQ(one_row.layout->learned_clearance(true), 0.0);

    // Make the start row end 30 px below the dock's bottom edge.
    const QRect dock = one_row.rect_in_layer("MapMissionDock");
    const QRect row = one_row.rect_in_layer("DepartureActionRow");
    // The filler takes the distance from the row's present end to a point 30 px below the dock.
    // The ends are computed as y + height because QRect::bottom() is one less. No pass runs here,
    // so the dock stays as it was and the overflow is real.
    one_row.set_filler_height(dock.y() + dock.height() + 30 - (row.y() + row.height()));
    ASSERT_EQ(one_row.rect_in_layer("DepartureActionRow").bottom() + 1, dock.bottom() + 1 + 30);
    // This pass schedules the check; settling lets it measure the overflow and grow the dock. Open
    // and closed docks learn separately, so the closed value stays at 0.
    one_row.pass();
    settle();
    EXPECT_DOUBLE_EQ(one_row.layout->learned_clearance(true), 54);
    EXPECT_DOUBLE_EQ(one_row.layout->learned_clearance(false), 0);
    const QRect grown = one_row.rect_in_layer("MapMissionDock");
    EXPECT_EQ(grown.height(), 980 + 54 - 10);
    // The dock's bottom stays put while its top rises by 54 and takes the content along, turning a
    // 30 px overflow into a 24 px gap.
    EXPECT_EQ(grown.bottom() - one_row.rect_in_layer("DepartureActionRow").bottom(), 24);

    // Closing uses the closed dock's own height. Reopening starts from the learned 54, and since
    // the row now fits, the check adds nothing more.
    one_row.set_dock_open(false);
    settle();
    EXPECT_EQ(one_row.rect_in_layer("MapMissionDock").height(), 450);
    one_row.set_dock_open(true);
    settle();
    EXPECT_EQ(one_row.rect_in_layer("MapMissionDock").height(), 980 + 54 - 10);
    EXPECT_DOUBLE_EQ(one_row.layout->learned_clearance(true), 54);
}

// Saves eight pictures, four views at normal and large text, and asserts just that a file name
// came back; the look itself is not compared.
TEST_F(RegionMapLayoutTest, Screenshots) {
    struct Shot {
        const char* name;
        QSize size;
        bool open;
        QString selected;
    };
    const Shot shots[] = {
        {"map_closed_1080x1636", {1080, 1636}, false, "supermarket"},
        {"map_open_party_1080x1636", {1080, 1636}, true, "supermarket"},
        {"map_open_party_wide_1600x1636", {1600, 1636}, true, "pharmacy"},
        {"map_open_compact_800x1636", {800, 1636}, true, "hospital"},
    };
    for (const bool large : {false, true}) {
        for (const Shot& shot : shots) {
            // A fresh view per picture keeps clearance learned in one shot from changing the next.
            MapTestView map{{QStringLiteral("lin"), QStringLiteral("chen"), QStringLiteral("yun")}};
            screen_test::apply_readability(&map.layer, large);
            // The layout scales fonts from its own state, so the factor is set here as well as
            // applying readability to the layer. Scale and selection come before the resize and
            // the dock change, so those passes already use them.
            map.state.text_scale = large ? 1.16 : 1.0;
            map.state.selected_location_id = shot.selected;
            map.layer.resize(shot.size);
            map.layer.show();
            map.set_dock_open(shot.open);
            settle();
            EXPECT_FALSE(screen_test::save_grab(&map.layer,
                                                QLatin1String(shot.name) + (large ? "_large" : ""))
                             .isEmpty());
        }
    }
}

}  // namespace
