/*
 * Holds a hard-coded table of search options per location and turns its rows into records on
 * request. A location id selects one profile, the two list functions build fresh records from it,
 * and the single-option functions search those lists by option id. An unknown location or option
 * gives an empty list or an empty object, not an error. option_summary goes the other way and
 * condenses a record's numbers into one line of display text.
 */
#include "exploration/exploration_stage_catalog.h"

#include "common/approx.h"

#include <cmath>
#include <vector>

namespace {

// The text members point at string literals, so a row owns nothing and can be copied freely.
struct StageOption {
    const char* id;
    const char* title;
    const char* description;
    double energy_cost;
    int elapsed_minutes;
    int threat_pressure;
    double encounter_modifier;
    double reveal_ratio;  // below 0: the option has none (depth options)
};

// The way deeper has the same id, go_deeper, in each profile, so an option id means something only
// together with its location id.
struct StageProfile {
    const char* location_id;
    StageOption careful;
    StageOption fast;
    StageOption deeper;
};

constexpr double kNoReveal = -1.0;

// Careful route, fast route, way deeper; in that order for every location.
const std::vector<StageProfile>& profiles() {
    // Built on the first call and kept until the program ends, so the pointers find_profile hands
    // out stay valid. In the first row, the careful pharmacy route costs 1 energy and 20 minutes,
    // adds no pressure, lowers the encounter chance by 0.15 and reveals 0.55.
    static const std::vector<StageProfile> table = {
        {"pharmacy",
         {"pharmacy_back_window", "后巷通风窗", "绕到后巷，从狭窄的通风窗悄悄钻进药店。", 1, 20, 0,
          -0.15, 0.55},
         {"pharmacy_shutter", "撬开卷帘门", "直接撬开正面的卷帘门，金属的响声会传得很远。", 0, 10,
          0, 0.10, 0.70},
         {"go_deeper", "继续深入", "撬开上锁的药柜，再摸进后面的库房。", 3, 30, 1, 0.15,
          kNoReveal}},
        {"supermarket",
         {"supermarket_loading_bay", "冷库卸货口", "从冷库的卸货口进去，避开空旷的卖场。", 1, 20, 0,
          -0.10, 0.55},
         {"supermarket_sales_floor", "穿过破碎卖场", "沿着倒塌的货架直奔仓储区，一路毫无遮挡。", 0,
          10, 0, 0.10, 0.70},
         {"go_deeper", "深入仓储夹层", "爬上员工通道上方的仓储夹层继续翻找。", 3, 30, 1, 0.10,
          kNoReveal}},
        {"apartment",
         {"apartment_fire_escape", "消防梯逐层查看", "沿外侧消防梯向上，逐层察看每户的窗口。", 2,
          25, 0, -0.15, 0.60},
         {"apartment_collapsed_stairs", "从塌陷楼梯直上", "从塌陷的楼梯直接冲上去，动静很难掩盖。",
          0, 10, 0, 0.15, 0.75},
         {"go_deeper", "深入顶层住户", "撬开顶层封死的住户和储物间。", 3, 40, 1, 0.15, kNoReveal}},
        {"hospital",
         {"hospital_outpatient_route", "沿门诊标识绕行", "跟着褪色的门诊标识，绕开急诊大厅前进。",
          2, 25, 0, -0.10, 0.55},
         {"hospital_emergency_hall", "穿越急诊大厅", "从散乱的病床之间径直穿过急诊大厅。", 0, 10, 0,
          0.15, 0.70},
         {"go_deeper", "深入药械库", "闯进药械库和封闭的隔离病区。", 4, 45, 2, 0.20, kNoReveal}},
        {"water_plant",
         {"water_plant_service_walkway", "沿检修步道进入", "走高架的检修步道，绕过被淹的泵房。", 2,
          25, 0, -0.10, 0.60},
         {"water_plant_flooded_pump", "趟过泵房积水", "直接趟过泵房的积水，水声会盖住脚步。", 0, 10,
          0, 0.15, 0.75},
         {"go_deeper", "深入主泵控制间", "进入化验室和仍然锁着的主泵控制间。", 4, 40, 2, 0.15,
          kNoReveal}},
        {"hardware_store",
         {"hardware_fence_gap", "从围栏缺口搬开杂物", "搬开围栏缺口处的木板和油桶，悄悄潜入。", 2,
          20, 0, -0.10, 0.60},
         {"hardware_loading_door", "推开装卸门直入", "合力推开卡住的装卸门，直冲主店面。", 0, 10, 0,
          0.10, 0.75},
         {"go_deeper", "深入锁闭工具仓", "撬开后面上锁的工具仓。", 4, 35, 2, 0.15, kNoReveal}},
        {"freight_depot",
         {"freight_carriage_shadow", "沿车厢阴影迂回", "借着废弃车厢的阴影，绕开中央货场迂回前进。",
          2, 30, 0, -0.15, 0.55},
         {"freight_central_yard", "穿过中央装卸区", "横穿中央装卸区直奔调度楼，任何声响都会传开。",
          0, 10, 0, 0.20, 0.75},
         {"go_deeper", "深入封存货柜", "进入调度室，切开封存的货柜。", 5, 50, 3, 0.25, kNoReveal}},
    };
    return table;
}

// Shared by all locations with a profile. Its costs are all zero, so option_summary falls through
// to its "nothing added" text unless the reveal part is requested.
const StageOption kLeaveNow = {
    "leave_now", "就此离开", "带着已经找到的物资离开，不再增加消耗与风险。", 0, 0, 0,
    0.0,         kNoReveal};

Record option_record(const StageOption& option) {
    Record record = Record::object();
    record["id"] = option.id;
    record["title"] = option.title;
    record["description"] = option.description;
    record["energy_cost"] = option.energy_cost;
    record["elapsed_minutes"] = option.elapsed_minutes;
    record["threat_pressure"] = option.threat_pressure;
    record["encounter_modifier"] = option.encounter_modifier;
    // The key is left out instead of storing the negative marker, so a reader's own fallback
    // applies; option_summary, for one, falls back to 1.0.
    if (option.reveal_ratio >= 0.0) record["reveal_ratio"] = option.reveal_ratio;
    return record;
}

const StageProfile* find_profile(const QString& location_id) {
    // Converted to std::string so that == compares the characters with the table's text; comparing
    // bare pointers would compare addresses.
    const std::string id = location_id.toStdString();
    for (const StageProfile& profile : profiles()) {
        if (id == profile.location_id) return &profile;
    }
    return nullptr;
}

}  // namespace

bool ExplorationStageCatalog::has_profile(const QString& location_id) {
    return find_profile(location_id) != nullptr;
}

QList<Record> ExplorationStageCatalog::approach_options(const QString& location_id) {
    const StageProfile* profile = find_profile(location_id);
    if (!profile) return {};
    return {option_record(profile->careful), option_record(profile->fast)};
}

Record ExplorationStageCatalog::approach_option(const QString& location_id,
                                                const QString& option_id) {
    // The returned option is a copy, so it outlives the temporary list this loop walks.
    for (const Record& option : approach_options(location_id)) {
        if (rec::get_text(option, "id") == option_id) return option;
    }
    return Record::object();
}

QList<Record> ExplorationStageCatalog::depth_options(const QString& location_id) {
    const StageProfile* profile = find_profile(location_id);
    if (!profile) return {};
    // Leaving comes first and is offered only where a profile exists.
    return {option_record(kLeaveNow), option_record(profile->deeper)};
}

Record ExplorationStageCatalog::depth_option(const QString& location_id, const QString& option_id) {
    for (const Record& option : depth_options(location_id)) {
        if (rec::get_text(option, "id") == option_id) return option;
    }
    return Record::object();
}

QString ExplorationStageCatalog::option_summary(const Record& option, bool include_reveal) {
    QStringList parts;
    const double energy = rec::get_real(option, "energy_cost", 0.0);
    const qint64 minutes = rec::get_int(option, "elapsed_minutes", 0);
    const qint64 pressure = rec::get_int(option, "threat_pressure", 0);
    const double modifier = rec::get_real(option, "encounter_modifier", 0.0);
    if (energy > 0.0) parts << QString::asprintf("全队精力 -%.0f", energy);
    if (minutes > 0) parts << QString::asprintf("耗时 %lld 分钟", static_cast<long long>(minutes));
    if (pressure > 0)
        parts << QString::asprintf("外围威胁 +%lld", static_cast<long long>(pressure));
    // The modifier is a fraction and is shown as a signed percentage: -0.15 becomes "-15%" and
    // 0.20 becomes "+20%". The approximate test drops a value that is zero but for rounding.
    if (!is_zero_approx(modifier)) parts << QString::asprintf("遭遇 %+.0f%%", modifier * 100.0);
    if (include_reveal) {
        const double reveal = rec::get_real(option, "reveal_ratio", 1.0);
        // The product can land slightly off a whole number, so it is rounded, not truncated: 0.55
        // shows as 55.
        parts << QString::asprintf("外围发现约 %lld%%",
                                   static_cast<long long>(std::llround(reveal * 100.0)));
    }
    if (parts.isEmpty()) return QStringLiteral("不增加消耗与风险");
    return parts.join(QStringLiteral(" · "));
}
