#include "items/item_definition.h"

#include "common/game_data.h"

#include <limits>

bool ItemDefinition::is_consumable() const {
    return CONSUMABLE_CATEGORIES.contains(category) && use_effects.has_value() &&
           use_effects->has_any_effect();
}

QByteArray ItemDefinition::load_icon() const {
    if (icon_path.isEmpty()) return {};
    return GameData::read_bytes(icon_path);
}

ItemDefinition ItemDefinition::from_record(const Record& record) {
    ItemDefinition d;
    d.item_id = rec::get_text(record, "item_id");
    d.display_name = rec::get_text(record, "display_name");
    d.category = rec::get_text(record, "category");
    d.description = rec::get_text(record, "description");
    d.icon_path = rec::get_text(record, "icon_path");
    d.weight = rec::get_real(record, "weight", 0.0);
    const qint64 stack = rec::get_int(record, "max_stack", 1);
    d.max_stack = stack < std::numeric_limits<int>::min()   ? std::numeric_limits<int>::min()
                  : stack > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                            : static_cast<int>(stack);
    const Record* effects = rec::find(record, "use_effects");
    if (effects != nullptr && effects->is_object()) {
        ItemUseEffects e;
        e.hydration = rec::get_real(*effects, "hydration");
        e.satiety = rec::get_real(*effects, "satiety");
        e.energy = rec::get_real(*effects, "energy");
        e.health = rec::get_real(*effects, "health");
        d.use_effects = e;
    }
    return d;
}

Record ItemDefinition::to_record() const {
    Record out = Record::object();
    out["item_id"] = to_std(item_id);
    out["display_name"] = to_std(display_name);
    out["category"] = to_std(category);
    out["description"] = to_std(description);
    out["icon_path"] = to_std(icon_path);
    out["weight"] = weight;
    out["max_stack"] = max_stack;
    if (use_effects) {
        Record e = Record::object();
        e["hydration"] = use_effects->hydration;
        e["satiety"] = use_effects->satiety;
        e["energy"] = use_effects->energy;
        e["health"] = use_effects->health;
        out["use_effects"] = e;
    } else {
        out["use_effects"] = nullptr;
    }
    return out;
}
