#include "main/modules/main_screen_exploration.h"

#include "main/main_screen.h"

#include "common/game_ids.h"

namespace main_screen_exploration {

const IdTable<QPointF>& LOCATION_MAP_POSITIONS() {
    static const IdTable<QPointF> table(game_ids::LOCATION_IDS,
                                        {{QStringLiteral("supermarket"), QPointF(0.31, 0.7)},
                                         {QStringLiteral("pharmacy"), QPointF(0.43, 0.62)},
                                         {QStringLiteral("hardware_store"), QPointF(0.66, 0.69)},
                                         {QStringLiteral("apartment"), QPointF(0.44, 0.49)},
                                         {QStringLiteral("water_plant"), QPointF(0.82, 0.42)},
                                         {QStringLiteral("hospital"), QPointF(0.23, 0.35)},
                                         {QStringLiteral("freight_depot"), QPointF(0.68, 0.3)}});
    return table;
}

const IdTable<QString>& LOCATION_MAP_SHORT_NAMES() {
    static const IdTable<QString> table(
        game_ids::LOCATION_IDS, {{QStringLiteral("supermarket"), QStringLiteral("小超市")},
                                 {QStringLiteral("pharmacy"), QStringLiteral("街角药店")},
                                 {QStringLiteral("hardware_store"), QStringLiteral("五金市场")},
                                 {QStringLiteral("apartment"), QStringLiteral("住宅区")},
                                 {QStringLiteral("water_plant"), QStringLiteral("旧净水厂")},
                                 {QStringLiteral("hospital"), QStringLiteral("区立医院")},
                                 {QStringLiteral("freight_depot"), QStringLiteral("货运站")}});
    return table;
}

}  // namespace main_screen_exploration

#define QV_MODULE_NAMESPACE main_screen_exploration
QV_MAIN_SCREEN_EXPLORATION_METHODS(QV_DEFINE_MAIN_SCREEN_FORWARDER)
