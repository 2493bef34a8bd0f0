/*
 * Supplies weather wording, the ration shortage dialog and text for the daily ration report. The
 * three weather tables are keyed by the same ids and built on first use. Both report texts get
 * their consumption figures through one helper, which calls back through MainScreen to the summing
 * function here. The dialog is stored in `shell_ui`, where the restore of a saved game hides it
 * and may show it again.
 */
#include "main/modules/main_screen_shell.h"

#include "main/main_screen.h"

#include "common/game_ids.h"
#include "survival/ration_shortage_dialog.h"
#include "ui/kit_label.h"
#include "ui/layers.h"
#include "ui/stepped_time.h"

namespace main_screen_shell {

const IdTable<QString>& WEATHER_LABELS() {
    // A function-local static is built once, on the first call, so the returned reference stays
    // valid for later callers.
    static const IdTable<QString> table(game_ids::WEATHER_IDS,
                                        {{QStringLiteral("clear"), QStringLiteral("晴")},
                                         {QStringLiteral("rain"), QStringLiteral("雨")},
                                         {QStringLiteral("snow"), QStringLiteral("雪")},
                                         {QStringLiteral("fog"), QStringLiteral("雾")},
                                         {QStringLiteral("thunderstorm"), QStringLiteral("雷暴")},
                                         {QStringLiteral("acid_rain"), QStringLiteral("酸雨")},
                                         {QStringLiteral("dust_storm"), QStringLiteral("沙尘暴")}});
    return table;
}

const IdTable<QString>& WEATHER_RISK_LABELS() {
    static const IdTable<QString> table(
        game_ids::WEATHER_IDS,
        {{QStringLiteral("clear"), QStringLiteral("外出条件适宜")},
         {QStringLiteral("rain"), QStringLiteral("路面湿滑，遭遇风险略升")},
         {QStringLiteral("snow"), QStringLiteral("低温积雪，外出消耗明显增加")},
         {QStringLiteral("fog"), QStringLiteral("能见度很低，危险情报模糊")},
         {QStringLiteral("thunderstorm"), QStringLiteral("雷电与暴雨使外出极其危险")},
         {QStringLiteral("acid_rain"), QStringLiteral("腐蚀性降雨，禁止露天集水")},
         {QStringLiteral("dust_storm"), QStringLiteral("极低能见度且饮水消耗上升")}});
    return table;
}

const IdTable<QString>& WEATHER_RESPONSE_HINTS() {
    static const IdTable<QString> table(
        game_ids::WEATHER_IDS,
        {{QStringLiteral("clear"), QStringLiteral("适合外出与维护")},
         {QStringLiteral("rain"), QStringLiteral("携带雨具，留意集水设施")},
         {QStringLiteral("snow"), QStringLiteral("检查壁炉与柴火储备")},
         {QStringLiteral("fog"), QStringLiteral("谨慎外出并加强警戒")},
         {QStringLiteral("thunderstorm"), QStringLiteral("留守庇护所，检查排水与入口")},
         {QStringLiteral("acid_rain"), QStringLiteral("关闭集水设施并封闭门窗")},
         {QStringLiteral("dust_storm"), QStringLiteral("封堵缝隙并增加饮水储备")}});
    return table;
}

void _build_ration_shortage_dialog(MainScreen& main) {
    // A second call keeps the existing dialog, so the pointer others read from `shell_ui` does not
    // change.
    if (main.shell_ui.ration_shortage_dialog) return;
    auto* dialog = new RationShortageDialog(&main);
    dialog->setObjectName(QStringLiteral("RationShortageDialog"));
    set_draw_layer(dialog, RationShortageDialog::DRAW_LAYER);
    main.shell_ui.ration_shortage_dialog = dialog;
}

// Adds the quantities and ignores the item ids: quantities 2 and 3 give 5. Anything that is not an
// object counts as 0.
int _sum_item_quantities(MainScreen& main, const Record& items) {
    Q_UNUSED(main);
    if (!items.is_object()) return 0;
    qint64 sum = 0;
    for (const auto& [item_id, quantity] : items.items()) sum += rec::to_int(quantity);
    return int(sum);
}

namespace {

// Under `consumed`, a resource holds quantities by item, so they must be summed to get one figure.
int consumed_units(MainScreen& main, const Record& report, const char* resource) {
    return main._sum_item_quantities(
        rec::get_record(rec::get_record(report, "consumed"), resource));
}

}  // namespace

QString _daily_report_text(MainScreen& main, const Record& report) {
    const qint64 saved = rec::get_int(report, "food_units_saved", 0);
    // The cooking part carries its own separator, so it vanishes whole when nothing was saved; 2
    // saved units add " · 做饭节省 2 份".
    const QString cooking = saved > 0 ? QStringLiteral(" · 做饭节省 %1 份").arg(saved) : QString();
    // Chained `arg` calls fill the lowest-numbered marker left, so their order must stay day,
    // water, food, cooking.
    return QStringLiteral("最近结算 · 第%1天 · 总消耗：饮水 %2 份 / 食物 %3 份%4")
        .arg(rec::get_int(report, "absolute_day", 0))
        .arg(consumed_units(main, report, "water"))
        .arg(consumed_units(main, report, "food"))
        .arg(cooking);
}

QString _daily_report_inventory_text(MainScreen& main, const Record& report) {
    // Unlike `consumed`, `remaining` holds a plain number for each of water and food, read
    // directly with 0 as the default.
    const Record remaining = rec::get_record(report, "remaining");
    return QStringLiteral("消耗饮水 %1、食物 %2；剩余饮水 %3、食物 %4")
        .arg(consumed_units(main, report, "water"))
        .arg(consumed_units(main, report, "food"))
        .arg(rec::get_int(remaining, "water", 0))
        .arg(rec::get_int(remaining, "food", 0));
}

}  // namespace main_screen_shell

// The namespace must be named before the method list expands into the MainScreen forwarders.
#define QV_MODULE_NAMESPACE main_screen_shell
QV_MAIN_SCREEN_SHELL_METHODS(QV_DEFINE_MAIN_SCREEN_FORWARDER)
