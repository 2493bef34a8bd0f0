/*
 * A test first gets its services from SetUp, then builds the screen with start_new_game or
 * build_view, pushes Hub records through the screen's setters, and reads the result back by
 * searching the host's widget tree by object name. The lookup and click helpers need a built view,
 * because host and screen stay null until then. The service registry and the GameData root are
 * process-wide state, so TearDown clears the first and ArtRoot's destructor puts back the second,
 * which keeps one test's setup out of the next.
 */
#pragma once
// The shelter view on its own, as the main screen will hold it: the main game scene put on a
// host widget, the two process-wide services registered, and the records the hub pushes built
// the way the hub builds them.

#include "common/game_data.h"
#include "common/service_registry.h"
#include "shelter/main_scene.h"
#include "shelter/resident_actor.h"
#include "shelter/shelter_screen.h"
#include "support/test_paths.h"
#include "time/calendar_manager.h"
#include "weather/weather_sequence_manager.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace shelter_view_test {

// Records as the main screen builds them.
struct Hub {
    // A RoomFunctionState per room, from the counts on the board.
    static Record room_function_states(int guards, int cooks, int builders, int resting,
                                       int living = 2, int beds = 2, int food = 12) {
        Record states = Record::object();
        // The metric and progress are capped at one guard while the status shows the real count:
        // guards = 3 gives "3人值守入口" beside "1/1".
        states["hall"] = {{"title", "大厅警戒"},
                          {"status", to_std((guards > 0 ? QStringLiteral("%1人值守入口").arg(guards)
                                                        : QStringLiteral("尚未安排值守")) +
                                            QStringLiteral(" · 大门100/100"))},
                          {"metric", to_std(QStringLiteral("%1/1").arg(std::min(guards, 1)))},
                          {"progress_current", std::min(guards, 1)},
                          {"progress_total", 1}};
        // Each arg() binds to its own literal before the + joins them, so the head count and the
        // saving fill separate %1 markers. The saving is a flag rather than a multiple: two cooks
        // still give 1, no cooks give 0.
        states["kitchen"] = {
            {"title", "厨房值班"},
            {"status", to_std((cooks > 0 ? QStringLiteral("%1人正在做饭").arg(cooks)
                                         : QStringLiteral("尚未安排做饭")) +
                              QStringLiteral(" · 每日节省%1份").arg(cooks > 0 ? 1 : 0))},
            {"metric", to_std(QStringLiteral("食物%1").arg(food))},
            {"progress_current", std::min(cooks, 1)},
            {"progress_total", 1}};
        // From here on the rooms carry no progress_current or progress_total, unlike the hall and
        // kitchen.
        states["workshop"] = {
            {"title", "工坊建设"},
            {"status",
             to_std(QStringLiteral("暂无工程 · 点击查看升级 · 建设人员%1人").arg(builders))},
            {"metric", "打开"}};
        // The bed metric comes from living and beds, while resting feeds only the status, so the
        // two can be varied independently.
        states["bedroom"] = {
            {"title", "卧室恢复"},
            {"status", to_std(QStringLiteral("休息%1人 · 每小时恢复4精力").arg(resting))},
            {"metric", to_std(QStringLiteral("床位%1/%2").arg(living).arg(beds))}};
        states["warehouse"] = {
            {"title", "仓库物资"}, {"status", "6类物资 · 6组堆叠"}, {"metric", "9.5kg"}};
        return states;
    }

    // broken is not worked out from durability: gate(0.0) still says broken is false, so a test
    // for a broken gate passes both arguments.
    static Record gate(double durability = 100.0, bool broken = false) {
        return {{"level", 1},    {"current_durability", durability}, {"max_durability", 100.0},
                {"defense", 10}, {"damage_reduction", 0.1},          {"broken", broken}};
    }

    // missing is clamped at zero so a surplus never turns negative: owned 1 of 3 gives 2, owned 5
    // of 3 gives 0.
    static Record material(const char* item_id, const char* name, int owned, int required) {
        return {{"item_id", item_id},
                {"display_name", name},
                {"owned", owned},
                {"required", required},
                {"missing", std::max(required - owned, 0)}};
    }

    // A BuildingProjectCard with the keys the view reads.
    static Record project(const char* building_id, const char* room_id, const char* name) {
        // The flags are plain starting values and none follows from another. Of the three
        // readiness flags only material_ready starts false, and can_build is false with it, so a
        // test that wants a buildable card must change both.
        return {{"building_id", building_id},
                {"display_name", name},
                {"description", "让厨房的炉灶更省柴"},
                {"room_id", room_id},
                {"completed", false},
                {"in_progress", false},
                {"can_build", false},
                {"material_ready", false},
                {"worker_ready", true},
                {"prerequisite_met", true},
                {"tracked", false},
                {"required_building_name", "前置工程"},
                {"function_feedback", "厨房每天多省一份食物"},
                {"construction_days_remaining", 0},
                {"builder_ids", Record::array()},
                {"requirements", Record::array()}};
    }
};

// Forces today's weather the way a new game does (clear today, rain tomorrow).
inline bool set_weather_today(WeatherSequenceManager& weather, const QString& weather_id,
                              qint64 days_remaining, const QString& next_id) {
    // Starting from the exported state keeps every other key as the service wrote it; only the
    // three below are replaced before the restore.
    Record section = weather.export_state();
    section["current_weather_id"] = to_std(weather_id);
    section["days_remaining"] = days_remaining;
    section["cached_next_weather_id"] = to_std(next_id);
    return weather.restore_state(section, false);
}

class ShelterView : public ::testing::Test {
protected:
    void SetUp() override {
        // Both services are children of the services object, which deletes them when the fixture
        // is destroyed, so nothing here deletes them by hand.
        calendar = new CalendarManager(&services);
        weather = new WeatherSequenceManager(&services);
        ServiceRegistry::register_service(QStringLiteral("GameCalendar"), calendar);
        ServiceRegistry::register_service(WeatherSequenceManager::SERVICE_NAME, weather);
    }

    void TearDown() override {
        // The widgets go first, while the registry still holds both services. screen is a raw
        // pointer and must not be used after this.
        host.reset();
        ServiceRegistry::clear();
    }

    // A new game from the title menu: the weather service is running before the view starts.
    void start_new_game(int width = 1080, int height = 1920) {
        // The weather is initialized before set_weather_today, which edits and restores the state
        // that this call sets up.
        weather->initialize(20260718, nullptr, QStringLiteral("spring"));
        set_weather_today(*weather, QStringLiteral("clear"), 1, QStringLiteral("rain"));
        build_view(width, height);
        push_start_up_state();
    }

    void build_view(int width = 1080, int height = 1920) {
        host = std::make_unique<QWidget>();
        // Qt treats the host as shown without putting a window on the display, so visibility
        // checks and layout work unattended.
        host->setAttribute(Qt::WA_DontShowOnScreen);
        screen = load_main_scene(host.get());
        host->show();
        // Resizing after the screen is loaded and shown makes the requested size reach it as a
        // resize of a live widget.
        host->resize(width, height);
    }

    // The main screen's first pushes, in its start-up order.
    void push_start_up_state() {
        screen->set_fireplace_state(false, false, 0);
        screen->set_building_projects(Record::array());
        screen->set_research_visual_mode(QString());
        screen->set_room_function_states(Hub::room_function_states(0, 0, 0, 1));
        screen->set_gate_state(Hub::gate());
        screen->set_mobile_compact_mode(true);
        // The same room states go in a second time, so the view also receives them once compact
        // mode is on.
        screen->set_room_function_states(Hub::room_function_states(0, 0, 0, 1));
    }

    template <class T>
    T* node(const QString& name) const {
        // The search covers all descendants and gives null when no T has that name, so callers
        // check the result.
        return host->findChild<T*>(name);
    }
    QString text_of(const QString& label) const {
        auto* l = node<QLabel>(label);
        // A missing label yields a readable marker instead of a null dereference, so a failed
        // comparison names the label it could not find.
        return l ? l->text() : QStringLiteral("<missing %1>").arg(label);
    }
    void click(const QString& name) {
        auto* button = node<QPushButton>(name);
        // A failed ASSERT returns from click only. The test body goes on with the failure
        // recorded, unless it checks for fatal failures itself.
        ASSERT_NE(button, nullptr) << name.toStdString();
        // Visibility is judged relative to the host, so a button inside a hidden panel fails here
        // rather than being clicked unseen.
        ASSERT_TRUE(button->isVisibleTo(host.get())) << name.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }
    ResidentActor* actor(const QString& id) const { return screen->resident_actor(id); }
    ResidentTaskController* board() const { return screen->resident_tasks; }
    // Puts a recruitable resident on the roster, as a join does.
    void join(const QString& id) { board()->set_resident_available(id, true); }

    QObject services;
    CalendarManager* calendar = nullptr;
    WeatherSequenceManager* weather = nullptr;
    std::unique_ptr<QWidget> host;
    ShelterScreen* screen = nullptr;
};

// A data root with the shipped data and whatever pictures a test paints into it.
class ArtRoot {
public:
    ArtRoot() {
        // The data folder is linked, not copied, so the temporary root offers the real data next
        // to the pictures a test writes.
        QFile::link(test_paths::source_dir() + QStringLiteral("/data"),
                    dir_.path() + QStringLiteral("/data"));
        GameData::set_root(dir_.path());
    }
    // This body runs before dir_ is destroyed, so GameData has left the temporary folder by the
    // time it is removed.
    ~ArtRoot() { test_paths::use_source_data(); }
    // Only one object may own the root switch; a copy would switch it back on destruction while
    // the other was still in use.
    ArtRoot(const ArtRoot&) = delete;
    ArtRoot& operator=(const ArtRoot&) = delete;

    // path is relative to the temporary root. Keep it out of data/, which is a link into the
    // source tree.
    bool write(const QString& path, const QImage& image) const {
        const QString file = dir_.path() + QLatin1Char('/') + path;
        // QImage::save does not create folders, so the parent path is made first.
        QDir().mkpath(QFileInfo(file).path());
        return image.save(file, "PNG");
    }
    // A plain picture of one colour.
    static QImage plain(const QColor& colour, int width = 64, int height = 64) {
        QImage image(width, height, QImage::Format_ARGB32);
        // A QImage built from a size has uninitialized pixels, so the fill is what makes the
        // picture predictable.
        image.fill(colour);
        return image;
    }

private:
    QTemporaryDir dir_;
};

}  // namespace shelter_view_test
