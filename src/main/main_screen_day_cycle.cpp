// The main screen's own share of the game: tolerant access to the two services, the residents'
// runtime, the day-cycle handlers that hand each calendar change to the driver, the rations'
// dialog and report, and the room summaries with the kitchen figures.

#include "items/inventory_manager.h"
#include "main/day_cycle_driver.h"
#include "main/main_screen.h"
#include "main/resident_roster_tables.h"
#include "main/shelter_world.h"
#include "shelter/shelter_screen.h"
#include "survival/daily_survival_manager.h"
#include "survival/ration_shortage_dialog.h"
#include "shelter/shelter_screen.h"
#include "time/calendar_manager.h"
#include "weather/weather_sequence_manager.h"

#include <QLabel>
#include <QMetaProperty>

// ---------------------------------------------------------------------------------------------
// Services.

CalendarManager* MainScreen::_get_calendar() const {
    return world_ ? world_->_get_calendar() : CalendarManager::find_service();
}

WeatherSequenceManager* MainScreen::_weather_service() const {
    return world_ ? world_->_weather_service() : WeatherSequenceManager::find_service();
}

qint64 MainScreen::_calendar_absolute_day(const CalendarManager* calendar) {
    return ShelterWorld::_calendar_absolute_day(calendar);
}

qint64 MainScreen::_calendar_total_minutes(const CalendarManager* calendar) {
    return ShelterWorld::_calendar_total_minutes(calendar);
}

QVariant MainScreen::_safe_property(const QObject* object, const char* property_name,
                                    const QVariant& fallback) {
    if (!object) return fallback;
    const int index = object->metaObject()->indexOfProperty(property_name);
    if (index < 0) return fallback;
    return object->metaObject()->property(index).read(object);
}

WeatherDefinitionPtr MainScreen::_current_weather_definition() const {
    const WeatherSequenceManager* weather = _weather_service();
    return weather ? weather->get_current_weather() : nullptr;
}

WeatherDefinitionPtr MainScreen::_forecast_weather_definition() const {
    const WeatherSequenceManager* weather = _weather_service();
    return weather ? weather->get_forecast(1) : nullptr;
}

double MainScreen::_weather_water_consumption_multiplier() const {
    return world_ ? world_->_weather_water_consumption_multiplier() : 1.0;
}

// ---------------------------------------------------------------------------------------------
// Residents.

ResidentVitals* MainScreen::get_resident_vitals(const QString& resident_id) const {
    return world_ ? world_->get_resident_vitals(resident_id) : nullptr;
}

QStringList MainScreen::_resident_ids() const {
    return world_ ? world_->_resident_ids() : QStringList();
}

bool MainScreen::room_level_at_least(const QString& room_id, int level) const {
    return world_ && world_->room_level_at_least(room_id, level);
}

// A new record is watched through the world's resident_record_created (see the wiring); one
// taken out is disconnected and freed by the world, so nothing hears from it again.
void MainScreen::_ensure_resident_runtime(const QString& resident_id, bool recruited,
                                          qint64 joined_absolute_day) {
    if (world_) world_->_ensure_resident_runtime(resident_id, recruited, joined_absolute_day);
}

void MainScreen::_on_resident_recruited(const QString& resident_id, const QString& source_id) {
    main_screen_management::_on_resident_recruited(*this, resident_id, source_id);
}

// ---------------------------------------------------------------------------------------------
// The day cycle. The driver settles; the screen's part (header, advisor, the tabs) is drawn
// once the stretch is settled, with everything the settlement's notices marked.

void MainScreen::_on_calendar_day_changed(int day, qint64 year) {
    if (!driver_) return;
    driver_->on_calendar_day_changed(day, year);
    // Waits for the auto-save delay, so the save follows the settlement that comes next.
    _queue_auto_save(QStringLiteral("new_day"));
}

void MainScreen::_on_calendar_state_changed(int day, qint64 year, int time_minutes,
                                            const QString& season_id, const QString& time_phase) {
    // Every value is read from the calendar again.
    Q_UNUSED(day);
    Q_UNUSED(year);
    Q_UNUSED(time_minutes);
    Q_UNUSED(season_id);
    Q_UNUSED(time_phase);
    if (!driver_) return;
    const RedrawBurst burst(*this);
    driver_->on_calendar_state_changed();
    _views_changed(VIEW_STATUS_BAR | VIEW_NEXT_STEP | VIEW_RESIDENTS | VIEW_MANAGEMENT);
}

// Today's weather and tomorrow's forecast show on the explore tab's preview and on the residents
// and management tabs.
void MainScreen::_on_weather_state_changed(WeatherDefinitionPtr weather) {
    Q_UNUSED(weather);
    _update_status_bar();
    _refresh_primary_action();
    _views_changed(VIEW_EXPLORE_PREVIEW | VIEW_RESIDENTS | VIEW_MANAGEMENT);
}

void MainScreen::_on_weather_forecast_changed(WeatherDefinitionPtr forecast) {
    Q_UNUSED(forecast);
    _views_changed(VIEW_EXPLORE_PREVIEW | VIEW_RESIDENTS | VIEW_MANAGEMENT);
}

void MainScreen::_on_weather_season_changed(const QString& season_id) {
    Q_UNUSED(season_id);
    _update_status_bar();
}

void MainScreen::_on_resident_task_changed(const QString& resident_id, const QString& task_id) {
    Q_UNUSED(resident_id);
    Q_UNUSED(task_id);
    _refresh_post_map_views();
}

void MainScreen::_refresh_post_map_views() {
    // The building cards follow who is on `repair` (their sync pushes the room summaries too);
    // tomorrow's food need on the strip counts the cooks at home.
    _views_changed(VIEW_RESIDENTS | VIEW_MANAGEMENT | VIEW_BUILDING_CARDS | VIEW_ROOM_FUNCTIONS |
                   VIEW_SURVIVAL_STRIP | VIEW_NEXT_STEP);
}

// ---------------------------------------------------------------------------------------------
// Rations.

void MainScreen::_on_ration_shortage_detected(const Record& report) {
    ++ration_shortages_shown_;
    if (shell_ui.ration_shortage_dialog)
        shell_ui.ration_shortage_dialog->show_shortage(
            report, ResidentRosterTables::RESIDENT_NAMES().to_map());
    _show_toast(QStringLiteral("今日食水不足，请完成配给分配"));
}

// A split the stock cannot cover keeps the dialog open with the refusal. When the rations found
// the stock changed and looked at the day again, the dialog was shown anew with fresh choices
// and carries no refusal.
void MainScreen::_on_ration_allocation_confirmed(const Record& policies_by_resource) {
    if (!daily_survival_manager) return;
    const int shown_before = ration_shortages_shown_;
    if (daily_survival_manager->resolve_pending(policies_by_resource)) {
        if (shell_ui.ration_shortage_dialog) shell_ui.ration_shortage_dialog->hide_dialog();
        return;
    }
    if (ration_shortages_shown_ == shown_before && shell_ui.ration_shortage_dialog)
        shell_ui.ration_shortage_dialog->set_error(
            QStringLiteral("当前分配超过库存，请降低一名居民的配给档位。"));
}

void MainScreen::_refresh_pending_rations() {
    if (!daily_survival_manager || !daily_survival_manager->refresh_pending_stock()) return;
    if (shell_ui.ration_shortage_dialog)
        shell_ui.ration_shortage_dialog->follow_report(daily_survival_manager->pending_shortage);
}

void MainScreen::_on_daily_ration_settled(qint64 absolute_day, const Record& report) {
    Q_UNUSED(absolute_day);
    if (management_ui.daily_report_label)
        management_ui.daily_report_label->setText(_daily_report_text(report));
    _show_toast(QStringLiteral("今日配给已完成：%1").arg(_daily_report_inventory_text(report)));
    _views_changed(VIEW_RESIDENTS | VIEW_MANAGEMENT);
    _refresh_primary_action();
    _queue_auto_save(QStringLiteral("daily_ration"));
}

// ---------------------------------------------------------------------------------------------
// Room summaries and the kitchen.

void MainScreen::_sync_shelter_room_functions() {
    if (!world_ || !inventory) return;
    // The many vitals and stock changes of a settlement are summed up once, when it has finished.
    if (_redraw_waits(VIEW_ROOM_FUNCTIONS)) return;
    shelter_room_function_states = room_function_states(*world_);
    if (shelter_screen) shelter_screen->set_room_function_states(shelter_room_function_states);
}

int MainScreen::_effective_kitchen_cook_units(const Record& assignments) const {
    return world_ ? world_->_effective_kitchen_cook_units(assignments) : 0;
}

int MainScreen::_kitchen_passive_food_reduction() const {
    return world_ ? world_->_kitchen_passive_food_reduction() : 0;
}
