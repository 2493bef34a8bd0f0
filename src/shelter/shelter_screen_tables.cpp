// The shelter view's fixed tables: pictures, weather texts and the controls' texts.

#include "shelter/shelter_screen.h"

namespace {

// Joins a bare file name to the shelter picture folder, so "workshop_room_v1.png" becomes
// "assets/game/shelter/workshop_room_v1.png". The name is read as Latin-1, so keep file names
// plain ASCII. Nothing here checks that the picture exists.
QString shelter(const char* file) {
    return QStringLiteral("assets/game/shelter/") + QLatin1String(file);
}

// Holds plain pointers to literals, so the rows need no construction at start-up and can be read
// while other static tables are being built. The id is Latin-1; the three texts are UTF-16 because
// they hold Chinese.
struct WeatherTexts {
    const char* weather_id;
    const char16_t* name;
    const char16_t* risk;
    const char16_t* hint;
};

// One row per weather id. The ids are the keys of the picture and look tables below too, so a new
// weather needs a row here and an entry in each of those.
const WeatherTexts WEATHER_TEXTS[] = {
    {"clear", u"晴", u"外出条件稳定", u"适合外出与维护设施"},
    {"rain", u"雨", u"路面湿滑，潮湿与污染风险上升", u"检查屋顶、入口和排水"},
    {"snow", u"雪", u"低温与积雪会增加外出消耗", u"检查供暖、入口与燃料储备"},
    {"fog", u"雾", u"能见度下降，外出遭遇更难预判", u"保持照明、警戒和通信"},
    {"thunderstorm", u"雷暴", u"雷电、暴雨与积水使外出极其危险", u"留在室内，检查排水与入口密封"},
    {"acid_rain", u"酸雨", u"腐蚀性降雨伤害裸露设备，集水不可用",
     u"关闭集水设施，封闭门窗与通风口"},
    {"dust_storm", u"沙尘暴", u"沙尘遮蔽视线并显著增加饮水消耗", u"封堵缝隙，预留额外饮水"},
};

// Flattens the rows into one hash with keys of the form weather.<id>.<field>. The rain row gives
// "weather.rain.name", "weather.rain.risk" and "weather.rain.hint", so seven rows make 21 entries.
QHash<QString, QString> build_display_text() {
    QHash<QString, QString> texts;
    for (const WeatherTexts& row : WEATHER_TEXTS) {
        const QString prefix = QStringLiteral("weather.%1.").arg(QLatin1String(row.weather_id));
        // Without a length, fromUtf16 reads up to the terminating zero, which the literals supply.
        texts.insert(prefix + QStringLiteral("name"), QString::fromUtf16(row.name));
        texts.insert(prefix + QStringLiteral("risk"), QString::fromUtf16(row.risk));
        texts.insert(prefix + QStringLiteral("hint"), QString::fromUtf16(row.hint));
    }
    return texts;
}

}  // namespace

// One picture per room, whatever the weather. The hall and kitchen paths are the same as their
// "clear" entries in the next table, so a new picture version has to be entered in both.
const QHash<QString, QString> ShelterScreen::ROOM_TEXTURES = {
    {game_ids::ROOM_HALL, shelter("communal_hall_clear_v8.png")},
    {game_ids::ROOM_KITCHEN, shelter("kitchen_room_clear_v6.png")},
    {game_ids::ROOM_WORKSHOP, shelter("workshop_room_v1.png")},
    {game_ids::ROOM_BEDROOM, shelter("bedroom_room_clear_v1.png")},
    {game_ids::ROOM_WAREHOUSE, shelter("warehouse_room_v2.png")},
};

// Room first, then weather. Only the hall and the kitchen have rows. Several weathers share a
// picture, and not in the same way in both rooms: acid rain gives communal_hall_fog_v8.png in the
// hall but kitchen_room_rain_v6.png in the kitchen.
const QHash<QString, QHash<QString, QString>> ShelterScreen::WEATHER_ROOM_TEXTURES = {
    {game_ids::ROOM_HALL,
     {
         {QStringLiteral("clear"), shelter("communal_hall_clear_v8.png")},
         {QStringLiteral("rain"), shelter("communal_hall_rain_v8.png")},
         {QStringLiteral("snow"), shelter("communal_hall_snow_v9.png")},
         {QStringLiteral("fog"), shelter("communal_hall_fog_v8.png")},
         {QStringLiteral("thunderstorm"), shelter("communal_hall_rain_v8.png")},
         // The hall's acid rain reads as haze, so it takes the fog picture.
         {QStringLiteral("acid_rain"), shelter("communal_hall_fog_v8.png")},
         {QStringLiteral("dust_storm"), shelter("communal_hall_fog_v8.png")},
     }},
    {game_ids::ROOM_KITCHEN,
     {
         {QStringLiteral("clear"), shelter("kitchen_room_clear_v6.png")},
         {QStringLiteral("rain"), shelter("kitchen_room_rain_v6.png")},
         {QStringLiteral("snow"), shelter("kitchen_room_snow_v6.png")},
         {QStringLiteral("fog"), shelter("kitchen_room_fog_v6.png")},
         {QStringLiteral("thunderstorm"), shelter("kitchen_room_rain_v6.png")},
         {QStringLiteral("acid_rain"), shelter("kitchen_room_rain_v6.png")},
         {QStringLiteral("dust_storm"), shelter("kitchen_room_fog_v6.png")},
     }},
};

// Hall pictures with the fire burning. Here thunderstorm, acid rain and dust storm each have a
// picture of their own, so the sharing used in the unlit hall does not carry over.
const QHash<QString, QString> ShelterScreen::FIRE_LIT_HALL_TEXTURES = {
    {QStringLiteral("clear"), shelter("communal_hall_clear_fire_lit_v2.png")},
    {QStringLiteral("rain"), shelter("communal_hall_rain_fire_lit_v2.png")},
    {QStringLiteral("snow"), shelter("communal_hall_snow_fire_lit_v2.png")},
    {QStringLiteral("fog"), shelter("communal_hall_fog_fire_lit_v2.png")},
    {QStringLiteral("thunderstorm"), shelter("communal_hall_thunderstorm_fire_lit_v1.png")},
    {QStringLiteral("acid_rain"), shelter("communal_hall_acid_rain_fire_lit_v1.png")},
    {QStringLiteral("dust_storm"), shelter("communal_hall_dust_storm_fire_lit_v1.png")},
};

// Values are bare set names, not paths. Two rooms may name the same set.
const QHash<QString, QString> ShelterScreen::SURFACE_SETS = {
    {game_ids::ROOM_HALL, QStringLiteral("security_yard")},
    {game_ids::ROOM_KITCHEN, QStringLiteral("kitchen_garden")},
    {game_ids::ROOM_WORKSHOP, QStringLiteral("workshop_yard")},
    {game_ids::ROOM_BEDROOM, QStringLiteral("residential_roof")},
    {game_ids::ROOM_WAREHOUSE, QStringLiteral("security_yard")},  // the hall's yard
};

// Folds the seven weathers into four looks: clear, rain, snow and fog. Acid rain counts as rain
// here, although the unlit hall shows it with its fog picture.
const QHash<QString, QString> ShelterScreen::SURFACE_LOOKS = {
    {QStringLiteral("clear"), QStringLiteral("clear")},
    {QStringLiteral("rain"), QStringLiteral("rain")},
    {QStringLiteral("thunderstorm"), QStringLiteral("rain")},
    {QStringLiteral("acid_rain"), QStringLiteral("rain")},
    {QStringLiteral("snow"), QStringLiteral("snow")},
    {QStringLiteral("fog"), QStringLiteral("fog")},
    {QStringLiteral("dust_storm"), QStringLiteral("fog")},
};

// Built once during static initialisation. That works because WEATHER_TEXTS is constant data,
// ready before any function runs.
const QHash<QString, QString> ShelterScreen::DISPLAY_TEXT = build_display_text();

// Icons for the tracker strip, which looks them up by the current room. They reuse item pictures:
// the warehouse icon is the same file as the scrap metal entry in BUILDING_MATERIAL_TEXTURES.
const QHash<QString, QString> ShelterScreen::ROOM_FUNCTION_ICONS = {
    {game_ids::ROOM_HALL, QStringLiteral("assets/game/items/item_baseball_bat_v1.png")},
    {game_ids::ROOM_KITCHEN, QStringLiteral("assets/game/items/item_canned_food_v1.png")},
    {game_ids::ROOM_WORKSHOP, QStringLiteral("assets/game/items/item_toolbox_v1.png")},
    {game_ids::ROOM_BEDROOM, QStringLiteral("assets/game/items/item_bandage_v1.png")},
    {game_ids::ROOM_WAREHOUSE, QStringLiteral("assets/game/items/item_scrap_metal_v1.png")},
};

// Fallback title and action text for the tracker strip, used where the pushed room state brings
// none. The hall and the workshop have no row because the strip sets their titles and hints in its
// own branches.
const QHash<QString, ShelterScreen::RoomFunction> ShelterScreen::ROOM_FUNCTIONS = {
    {game_ids::ROOM_KITCHEN, {QStringLiteral("厨房 · 配给与烹饪"), QStringLiteral("安排做饭")}},
    {game_ids::ROOM_BEDROOM, {QStringLiteral("卧室 · 恢复与床位"), QStringLiteral("安排休息")}},
    {game_ids::ROOM_WAREHOUSE, {QStringLiteral("仓库 · 物资中枢"), QStringLiteral("查看物资")}},
};

// The hall and the warehouse have no line, so a lookup with value() gives an empty string for
// them.
const QHash<QString, QString> ShelterScreen::ROOM_ROLE_LINES = {
    {game_ids::ROOM_KITCHEN, QStringLiteral("厨房 · 做饭可节省食物")},
    {game_ids::ROOM_WORKSHOP, QStringLiteral("工坊 · 建设、维修与解锁")},
    {game_ids::ROOM_BEDROOM, QStringLiteral("卧室 · 恢复精力、健康与扩充床位")},
};

// Keyed by material id. A material without an entry yields an empty path from value().
const QHash<QString, QString> ShelterScreen::BUILDING_MATERIAL_TEXTURES = {
    {QStringLiteral("cloth"), QStringLiteral("assets/game/items/item_cloth_v1.png")},
    {QStringLiteral("electronic_parts"),
     QStringLiteral("assets/game/items/item_electronic_parts_v1.png")},
    {QStringLiteral("mechanical_parts"),
     QStringLiteral("assets/game/items/item_mechanical_parts_v1.png")},
    {QStringLiteral("scrap_metal"), QStringLiteral("assets/game/items/item_scrap_metal_v1.png")},
    {QStringLiteral("wood_plank"), QStringLiteral("assets/game/items/item_wood_plank_v1.png")},
};

// What a resident says for a task, in the first person. Residents on an expedition carry the task
// "away", which has no line here, so a reader must cope with an empty text.
const QHash<QString, QString> ShelterScreen::TASK_DIALOGUE = {
    {game_ids::TASK_IDLE, QStringLiteral("我先在大厅待命，有情况随时叫我。")},
    {game_ids::TASK_COOK, QStringLiteral("我去厨房清点食材，把今天的饭准备好。")},
    {game_ids::TASK_REPAIR, QStringLiteral("我去工坊检查工具和需要维修的设备。")},
    {game_ids::TASK_GUARD, QStringLiteral("我守在入口附近，留意外面的动静。")},
    {game_ids::TASK_REST, QStringLiteral("我先休息一会儿，恢复好再接任务。")},
    {game_ids::TASK_ORGANIZE, QStringLiteral("我去仓库整理物资，缺什么会记下来。")},
};

// Each hint names the tasks that bring people into that room, such as standby or guard duty for
// the hall. If a task moves to another room, these texts have to follow. The warehouse has no
// hint.
const QHash<QString, QString> ShelterScreen::EMPTY_ROOM_HINTS = {
    {game_ids::ROOM_HALL,
     QStringLiteral("当前没有居民在大厅待命或值守。可在「幸存者」中安排待命或入口警戒。")},
    {game_ids::ROOM_KITCHEN,
     QStringLiteral("当前没有居民在厨房工作。可在「幸存者」中安排做饭。")},
    {game_ids::ROOM_WORKSHOP,
     QStringLiteral("当前没有居民在工坊工作。可在「幸存者」中安排维修或整理物资。")},
    {game_ids::ROOM_BEDROOM,
     QStringLiteral("当前没有居民在卧室休息。可在「幸存者」中安排休息。")},
};

// Keyed by resident id. The version suffix differs between residents (chen is at v1, lin at v2),
// so a path cannot be built from the id alone.
const QHash<QString, QString> ShelterScreen::RESIDENT_PORTRAITS = {
    {QStringLiteral("lin"), QStringLiteral("assets/game/residents/lin_portrait_v2.png")},
    {QStringLiteral("chen"), QStringLiteral("assets/game/residents/chen_portrait_v1.png")},
    {QStringLiteral("yun"), QStringLiteral("assets/game/residents/yun_portrait_v2.png")},
    {QStringLiteral("suri"), QStringLiteral("assets/game/residents/suri_portrait_v2.png")},
    {QStringLiteral("yecheng"), QStringLiteral("assets/game/residents/yecheng_portrait_v2.png")},
    {QStringLiteral("luowei"), QStringLiteral("assets/game/residents/luowei_portrait_v2.png")},
    {QStringLiteral("mia"), QStringLiteral("assets/game/residents/mia_portrait_v2.png")},
    {QStringLiteral("yuexiao"), QStringLiteral("assets/game/residents/yuexiao_portrait_v1.png")},
};
