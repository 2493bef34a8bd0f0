/*
 * Turns one built-in list of people into five constant tables: names, carrying capacities, profile
 * entries, card portraits and combat figures. Each table is built on first request by walking the
 * save contract's ids and picking the matching row, so the order comes from the contract and not
 * from the list. Lookups read those tables and have an answer ready for an unknown id. The
 * functions that write leave the tables alone: they copy profile entries into a metadata map the
 * caller owns, which is where join days change.
 */
#include "main/resident_roster_tables.h"

#include "save/game_state_contract.h"

namespace {

// One person's built-in data. The pointers refer to string literals, which live as long as the
// program, so a row owns nothing. The two versions are the numbers at the end of the image file
// names and move independently: lin has portrait 2 and figure 6.
struct RosterRow {
    const char* id;
    const char16_t* name;
    int age;
    const char16_t* role;
    const char16_t* specialty;
    double capacity_kg;
    const char16_t* background;
    const char16_t* strength;
    int portrait_version;
    int figure_version;
};

// clang-format off
const RosterRow ROWS[] = {
    {"lin", u"林", 29, u"后勤管理员", u"烹饪与物资整理", 12.0,
     u"灾变前在社区仓库做库管，如今替大家守着每一份口粮。",
     u"做饭时能把有限的食材分配得更均匀。", 2, 6},
    {"chen", u"陈", 36, u"防线技师", u"维修与警戒", 10.0,
     u"曾是地铁维修班长，灾变后亲手焊起了避难所的大门。",
     u"擅长修补大门，警戒时总能第一个察觉异动。", 1, 2},
    {"yun", u"云岚", 31, u"拾荒者", u"废城搜索与负重", 14.0,
     u"独自在废城拾荒三年，熟悉每条还能走通的街巷。",
     u"负重上限 14 公斤，搜索时能多带回一些物资。", 2, 2},
    {"suri", u"苏芮", 27, u"侦察手", u"潜行与危险预警", 11.0,
     u"原是登山向导，灾变后靠一双耳朵避开了无数兽群。",
     u"能提前察觉危险，让探索队避开埋伏。", 2, 2},
    {"yecheng", u"叶澄", 29, u"医疗官", u"急救与抗感染", 10.0,
     u"急诊科住院医师，在撤离途中为上百人处理过伤口。",
     u"急救处理更可靠，能稳住重伤员的伤势。", 2, 2},
    {"luowei", u"洛薇", 31, u"神射手", u"远程压制与警戒", 12.0,
     u"前射击队队员，灾变后一直在高楼顶上替车队警戒。",
     u"远程射击精准，驻守大门时防御 +6。", 2, 2},
    {"mia", u"米娅", 26, u"机械师", u"维修与设施增效", 13.0,
     u"汽修厂学徒出身，能用废零件拼出一台能用的发电机。",
     u"维修设施又快又稳，让设备运转更有效率。", 2, 2},
    {"yuexiao", u"岳骁", 34, u"重装守卫", u"防线驻守与承伤", 15.0,
     u"退役消防员，灾变那夜扛着防爆盾守住了整栋楼。",
     u"负重上限 15 公斤，驻守大门时能扛住正面冲击。", 1, 1},
    {"huoyan", u"霍岩", 38, u"能源工程师", u"电力维护与发电增效", 12.0,
     u"电厂值班工程师，灾变后靠手摇发电点亮过整条街。",
     u"精通电力维护，能让发电设施多出一份余量。", 1, 1},
    {"shenyao", u"沈瑶", 28, u"废城斥候", u"潜行侦察与路线判断", 12.0,
     u"快递骑手出身，灾变后替各个营地在废城里探路。",
     u"擅长判断路线，能带队绕开最危险的街区。", 2, 2},
    {"qiaoan", u"乔安", 30, u"战地医护", u"创伤急救与药品管理", 10.0,
     u"曾在救援队做护士，背着药箱走遍了北区的临时营地。",
     u"善于管理药品，处理创伤时从不慌乱。", 2, 2},
    {"naluo", u"娜洛", 27, u"机械猎手", u"机械维修与近距追踪", 13.0,
     u"改装无人机的好手，灾变后用自制机械追猎变异兽。",
     u"能修理机械，也能追踪近处游荡的变异兽。", 2, 2},
    {"yeshu", u"叶舒", 29, u"酒吧老板娘", u"调酒与情报交易", 11.0,
     u"末日前在旧港区经营一家深夜酒吧，听惯了形形色色客人的秘密与交易。"
     u"末日后她把酒吧改成了情报交换站，用一杯私酿换来各营地的消息。",
     u"消息灵通，总能从访客口中套出有用的情报。", 2, 2},
    {"zhuangnian", u"庄年", 40, u"厨师", u"食物保存与配给优化", 11.0,
     u"末日前是老字号饭店的主厨，最拿手的是把寻常食材做出讲究的滋味。"
     u"末日后他钻研腌制与风干，让一点存粮撑过了整整一个冬天。",
     u"擅长保存食物，让每一份口粮都物尽其用。", 1, 1},
    {"guye", u"顾野", 32, u"猎手", u"废城潜行与远程压制", 13.0,
     u"末日前是山林巡护员，常年在保护区里追踪盗猎者，练就了一手好枪法。"
     u"末日后他独自在废城边缘狩猎，专挑落单的变异兽下手。",
     u"潜行与远程压制兼备，外出狩猎很少空手而归。", 1, 1},
    {"suming", u"苏明", 28, u"通讯兵", u"无线电与信号收集", 10.0,
     u"末日前在部队当通讯兵，负责野外中继站的架设与维护。"
     u"末日后他背着一台旧电台四处流浪，记录下每一个还在回应的频段。",
     u"熟悉无线电，扫描频段时更容易捕捉到求救信号。", 1, 1},
    {"vierona", u"维罗妮卡", 28, u"末日电台女主播",
     u"广播增益：与苏明同岗时扫描成功率 +12%；每日 22:00 庇护所全员 +1 士气", 11.0,
     u"末日前是城市电台的深夜节目主播，她的声音陪伴过无数失眠的人。"
     u"末日后她守着一座应急广播站，每晚准时为幸存者播报消息和旧歌。",
     u"与苏明同岗时扫描成功率 +12%，每晚 22:00 全员士气 +1。", 1, 1},
    {"xuetang", u"薛棠", 34, u"战地结构工程师",
     u"大门值守时抗压 +8；与霍岩或陈同岗协同加成；建设升级工期 -1 天", 13.0,
     u"末日前是桥梁结构工程师，参与过跨江大桥的加固设计。"
     u"末日后她带着图纸辗转各个据点，帮人们把废墟改造成能扛住兽潮的工事。",
     u"大门值守时抗压 +8，负责建设时工期缩短 1 天。", 1, 1},
    {"chengbai", u"程白", 30, u"设施绘图员",
     u"设施剖面图绘制 / 物品图标体系整理 / 联络卡样式设计", 10.0,
     u"末日前在建筑事务所画施工图，对每一根管线的走向都了然于心。"
     u"末日后他为各个避难所绘制设施剖面图，也顺手整理出一套物品图标。",
     u"绘制的设施剖面图让施工少走弯路。", 1, 1},
    {"suying", u"苏映", 28, u"联络分析师",
     u"访客背景分析 / 话术模板设计 / 幸存者档案整理", 11.0,
     u"末日前是市场调研分析师，擅长从访谈记录里读出人们没说出口的话。"
     u"末日后她替营地甄别来访者，整理出厚厚一叠幸存者档案。",
     u"善于分析访客背景，能识破别有用心的来人。", 1, 1},
    {"hezhan", u"何栈", 26, u"IT 应急技师",
     u"无线电程序调试 / 数据接口自动化 / 工序脚本化", 12.0,
     u"末日前是数据中心的运维工程师，习惯用脚本解决一切重复劳动。"
     u"末日后他调试旧电台的程序，把营地的日常工序写成了自动化流程。",
     u"能把繁琐工序写成脚本，让无线电调试事半功倍。", 1, 1},
};
// clang-format on

const RosterRow* row_for(const QString& id) {
    // A plain scan is enough, because it runs only while a table is being built. The match is
    // exact and case-sensitive, and the first of two rows with the same id would win.
    for (const RosterRow& row : ROWS) {
        if (id == QLatin1String(row.id)) return &row;
    }
    return nullptr;
}

QString text(const char16_t* s) { return QString::fromUtf16(s); }

Record metadata_of(const RosterRow& row) {
    Record entry = Record::object();
    entry["display_name"] = to_std(text(row.name));
    entry["age"] = row.age;
    entry["role"] = to_std(text(row.role));
    entry["specialty"] = to_std(text(row.specialty));
    entry["background"] = to_std(text(row.background));
    entry["strength"] = to_std(text(row.strength));
    // Only the starting value: record_join replaces it in a game's own map and leaves the table at
    // 1.
    entry["joined_absolute_day"] = 1;
    return entry;
}

// For lin, the kind _portrait_v and version 2 give assets/game/residents/lin_portrait_v2.png. The
// first arg call fills %1 and %2 together and the second fills the %3 that is left, so the number
// has to come last.
QString image_path(const QString& id, const char* kind, int version) {
    return QStringLiteral("assets/game/residents/%1%2%3.png")
        .arg(id, QLatin1String(kind))
        .arg(version);
}

// Every table walks the contract's roster; an id without a row is left out, which the roster
// test catches.
template <typename T, typename F>
RosterTable<T> build(F value_of) {
    RosterTable<T> table;
    for (const QString& id : GameStateContract::RESIDENT_IDS) {
        if (const RosterRow* row = row_for(id)) table.insert(id, value_of(*row));
    }
    return table;
}

}  // namespace

const RosterTable<QString>& ResidentRosterTables::RESIDENT_NAMES() {
    // A function-local static is initialised once, even when several threads arrive together, so
    // the tables need no set-up call.
    static const RosterTable<QString> table =
        build<QString>([](const RosterRow& row) { return text(row.name); });
    return table;
}

const RosterTable<double>& ResidentRosterTables::RESIDENT_CAPACITIES() {
    static const RosterTable<double> table =
        build<double>([](const RosterRow& row) { return row.capacity_kg; });
    return table;
}

const RosterTable<Record>& ResidentRosterTables::RESIDENT_METADATA() {
    static const RosterTable<Record> table = build<Record>(metadata_of);
    return table;
}

const RosterTable<QString>& ResidentRosterTables::RESIDENT_CARD_TEXTURES() {
    static const RosterTable<QString> table = build<QString>([](const RosterRow& row) {
        return image_path(QLatin1String(row.id), "_portrait_v", row.portrait_version);
    });
    return table;
}

const RosterTable<QString>& ResidentRosterTables::COMBAT_RESIDENT_TEXTURES() {
    static const RosterTable<QString> table = build<QString>([](const RosterRow& row) {
        return image_path(QLatin1String(row.id), "_static_v", row.figure_version);
    });
    return table;
}

QString ResidentRosterTables::display_name_of(const QString& resident_id) {
    return RESIDENT_NAMES().value(resident_id, resident_id);
}

double ResidentRosterTables::capacity_of(const QString& resident_id) {
    return RESIDENT_CAPACITIES().value(resident_id, FALLBACK_CAPACITY_KG);
}

double ResidentRosterTables::party_capacity(const QStringList& resident_ids) {
    double total = 0.0;
    // An id listed twice is counted twice and an unknown one adds the fallback. Lin, chen and an
    // unknown id make 12 + 10 + 10 = 32 kg; an empty list gives 0.
    for (const QString& id : resident_ids) total += capacity_of(id);
    return total;
}

Record ResidentRosterTables::metadata_entry(const QString& resident_id) {
    return RESIDENT_METADATA().value(resident_id, Record::object());
}

Record ResidentRosterTables::new_metadata_map() {
    Record map = Record::object();
    const RosterTable<Record>& table = RESIDENT_METADATA();
    for (const QString& id : table.ids()) map[to_std(id)] = table.value(id);
    return map;
}

bool ResidentRosterTables::record_join(Record& metadata, const QString& resident_id,
                                       qint64 joined_absolute_day) {
    // The id is checked before anything is written, so a refused call leaves the caller's map as
    // it was, even one that is not an object.
    if (!RESIDENT_METADATA().contains(resident_id)) return false;
    // A map that is null or of another type is replaced by an empty object, which drops whatever
    // it held.
    if (!metadata.is_object()) metadata = Record::object();
    Record entry = metadata_entry(resident_id);
    // The clamp keeps days at 1 or later: -3 and 0 are stored as 1, while 14 stays 14.
    entry["joined_absolute_day"] = std::max<qint64>(joined_absolute_day, 1);
    metadata[to_std(resident_id)] = entry;
    return true;
}

// Overwrites the whole entry, so any other change made to it is lost along with the join day.
// Entries of other residents stay as they are.
bool ResidentRosterTables::reset_entry(Record& metadata, const QString& resident_id) {
    if (!RESIDENT_METADATA().contains(resident_id)) return false;
    if (!metadata.is_object()) metadata = Record::object();
    metadata[to_std(resident_id)] = metadata_entry(resident_id);
    return true;
}
