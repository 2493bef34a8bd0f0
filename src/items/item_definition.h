#pragma once
// One kind of item: read-only once the catalogue is loaded.

#include "common/game_ids.h"
#include "common/record.h"
#include "items/item_use_effects.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

class ItemDefinition {
public:
    inline static const QString CATEGORY_WATER = QStringLiteral("water");
    inline static const QString CATEGORY_FOOD = QStringLiteral("food");
    inline static const QString CATEGORY_MEDICAL = QStringLiteral("medical");
    inline static const QString CATEGORY_BUILDING = QStringLiteral("building");
    inline static const QString CATEGORY_PARTS = QStringLiteral("parts");
    inline static const QString CATEGORY_FUEL = QStringLiteral("fuel");
    inline static const QString CATEGORY_TOOL = QStringLiteral("tool");
    inline static const QString CATEGORY_WEAPON = QStringLiteral("weapon");
    inline static const QString CATEGORY_CORE = QStringLiteral("core");
    // A reference, not a copy: it is bound before any dynamic initialisation runs.
    inline static const QStringList& VALID_CATEGORIES = game_ids::ITEM_CATEGORY_IDS;
    inline static const QStringList CONSUMABLE_CATEGORIES = {
        QStringLiteral("water"), QStringLiteral("food"), QStringLiteral("medical")};

    QString item_id;
    QString display_name;
    QString category;
    QString description;
    QString icon_path;    // a .png in the game data, e.g. assets/game/items/item_bandage_v1.png
    double weight = 0.0;  // kilograms per unit
    int max_stack = 1;    // units per displayed stack
    std::optional<ItemUseEffects> use_effects;

    // Consumable category with at least one non-zero effect; only these can be used on a resident.
    bool is_consumable() const;
    // The encoded image at icon_path (decoded by the screens), empty when the path is empty or
    // nothing is there. A missing icon is not an error.
    QByteArray load_icon() const;

    // Reads one catalogue entry. Wrong types fall back to the defaults; validation_errors of the
    // catalogue then says what is wrong.
    static ItemDefinition from_record(const Record& record);
    Record to_record() const;
};
