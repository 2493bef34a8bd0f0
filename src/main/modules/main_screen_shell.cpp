#include "main/modules/main_screen_shell.h"

#include "main/main_screen.h"

#include "common/game_ids.h"

namespace main_screen_shell {

const IdTable<QString>& WEATHER_LABELS() {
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

}  // namespace main_screen_shell

#define QV_MODULE_NAMESPACE main_screen_shell
QV_MAIN_SCREEN_SHELL_METHODS(QV_DEFINE_MAIN_SCREEN_FORWARDER)
