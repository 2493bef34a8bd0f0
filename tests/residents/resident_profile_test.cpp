/*
 * Checks resident profiles from two sides: made-up ones go through validation and lenient parsing,
 * and the shipped data is compared field by field with a table. The order of that table is tied to
 * the master list of resident ids, so adding or moving a recruit means changing both.
 */
#include "residents/resident_profile.h"

#include "common/game_data.h"
#include "save/game_state_contract.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <iterator>

namespace {

// Takes the six-digit form only: #ffffff passes, while #fff and an eight-digit value with alpha
// fail.
bool is_hex_colour(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^#[0-9a-fA-F]{6}$"));
    return pattern.match(text).hasMatch();
}

// Passes validation as it stands, which the first table row confirms, so an error in another row
// comes from that row's edit.
ResidentProfile valid_profile() {
    ResidentProfile p;
    p.resident_id = "suri";
    p.display_name = "苏芮";
    p.age = 27;
    p.role_label = "侦察手";
    p.portrait = "assets/game/residents/suri_portrait_v2.png";
    p.static_texture = "assets/game/residents/suri_static_v2.png";
    return p;
}

TEST(ResidentProfile, ValidationTable) {
    struct Case {
        // Lambdas without captures convert to this plain function pointer, so an edit can reach
        // nothing but the profile it is given.
        void (*edit)(ResidentProfile&);
        QStringList errors;
    };
    const Case cases[] = {
        {[](ResidentProfile&) {}, {}},
        {[](ResidentProfile& p) { p.age = 17; }, {"resident must be an adult"}},
        {[](ResidentProfile& p) { p.display_name = "   "; }, {"display_name is required"}},
        {[](ResidentProfile& p) { p.role_label = " "; }, {"role_label is required"}},
        {[](ResidentProfile& p) {
             // These three may be blank: clearing them all gives no error.
             p.sleep_texture.clear();
             p.specialty.clear();
             p.gender_id.clear();
         },
         {}},
        {[](ResidentProfile& p) {
             p = ResidentProfile{};
             // Age 0 breaks the adult rule along with the required texts, so this row also fixes
             // the order in which the messages are reported.
             p.age = 0;
         },
         {"resident_id is required", "display_name is required", "resident must be an adult",
          "role_label is required", "portrait is required", "static_texture is required"}},
    };
    for (const Case& c : cases) {
        ResidentProfile p = valid_profile();
        c.edit(p);
        EXPECT_EQ(p.validation_errors(), c.errors);
    }
}

TEST(ResidentProfile, WrongTypesFallBackToDefaults) {
    // Every value here has the wrong JSON type, and each falls back by itself without failing the
    // whole record. The result need not be valid: the empty id and portrait are among the things
    // validation reports as required.
    const ResidentProfile p = ResidentProfile::from_record(
        Record::parse(R"({"resident_id": 4, "age": "old", "accent_color": null, "portrait": []})"));
    EXPECT_TRUE(p.resident_id.isEmpty());
    EXPECT_EQ(p.age, 18);
    EXPECT_EQ(p.accent_color, "#ffffff");
    EXPECT_TRUE(p.portrait.isEmpty());
    EXPECT_FALSE(ResidentProfile::load("data/residents/nobody").has_value());
}

TEST(ShippedResidentProfiles, EveryRecruitLoadsValidatesAndMatchesTheRoster) {
    // Recruitable residents in roster order, with name, age, role and the portrait/figure versions.
    struct Row {
        const char* id;
        const char* name;
        int age;
        const char* role;
        int portrait_v;
        int figure_v;
    };
    // The last two numbers are file version suffixes for the expected asset paths. The row for
    // yuexiao, with 1 and 1, gives yuexiao_portrait_v1.png and yuexiao_static_v1.png.
    const Row rows[] = {
        {"suri", "苏芮", 27, "侦察手", 2, 2},
        {"yecheng", "叶澄", 29, "医疗官", 2, 2},
        {"luowei", "洛薇", 31, "神射手", 2, 2},
        {"mia", "米娅", 26, "机械师", 2, 2},
        {"yuexiao", "岳骁", 34, "重装守卫", 1, 1},
        {"huoyan", "霍岩", 38, "能源工程师", 1, 1},
        {"shenyao", "沈瑶", 28, "废城斥候", 2, 2},
        {"qiaoan", "乔安", 30, "战地医护", 2, 2},
        {"naluo", "娜洛", 27, "机械猎手", 2, 2},
        {"yeshu", "叶舒", 29, "酒吧老板娘", 2, 2},
        {"zhuangnian", "庄年", 40, "厨师", 1, 1},
        {"guye", "顾野", 32, "猎手", 1, 1},
        {"suming", "苏明", 28, "通讯兵", 1, 1},
        {"vierona", "维罗妮卡", 28, "末日电台女主播", 1, 1},
        {"xuetang", "薛棠", 34, "战地结构工程师", 1, 1},
        {"chengbai", "程白", 30, "设施绘图员", 1, 1},
        {"suying", "苏映", 28, "联络分析师", 1, 1},
        {"hezhan", "何栈", 26, "IT 应急技师", 1, 1},
    };
    // The loop bound follows the table, so without this count a dropped row would go unnoticed.
    ASSERT_EQ(std::size(rows), 18u);
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        // Recruits follow lin, chen and yun in the master list.
        EXPECT_EQ(GameStateContract::RESIDENT_IDS.value(static_cast<int>(i) + 3), r.id);
        const auto profile = ResidentProfile::load(QStringLiteral("data/residents/%1").arg(r.id));
        // Fatal, because the checks below dereference the optional.
        ASSERT_TRUE(profile.has_value()) << r.id;
        EXPECT_EQ(profile->validation_errors(), QStringList{}) << r.id;
        EXPECT_EQ(profile->resident_id, r.id);
        EXPECT_EQ(profile->display_name, QString::fromUtf8(r.name));
        EXPECT_EQ(profile->age, r.age);
        EXPECT_EQ(profile->role_label, QString::fromUtf8(r.role));
        EXPECT_FALSE(profile->specialty.isEmpty());
        // Each arg() call fills the lowest place marker still left, so the id must come before the
        // version.
        EXPECT_EQ(profile->portrait, QStringLiteral("assets/game/residents/%1_portrait_v%2.png")
                                         .arg(r.id)
                                         .arg(r.portrait_v));
        EXPECT_EQ(
            profile->static_texture,
            QStringLiteral("assets/game/residents/%1_static_v%2.png").arg(r.id).arg(r.figure_v));
        // The table holds no colours, so only the format is checked.
        EXPECT_TRUE(is_hex_colour(profile->accent_color)) << r.id;
    }
}

}  // namespace
