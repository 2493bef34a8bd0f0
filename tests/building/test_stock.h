#pragma once
// A stockpile that knows every item of the game, for rule tests that pay and produce.

#include "items/inventory_manager.h"
#include "save/game_state_contract.h"

#include <memory>

inline std::shared_ptr<const ItemCatalog> every_item_catalog() {
    auto catalog = std::make_shared<ItemCatalog>();
    for (const QString& id : GameStateContract::ITEM_IDS) {
        ItemDefinition d;
        d.item_id = id;
        d.display_name = id;
        d.category = ItemDefinition::CATEGORY_BUILDING;
        catalog->definitions.emplace_back(d);
    }
    return catalog;
}

inline std::unique_ptr<InventoryManager> make_stock(
    std::initializer_list<std::pair<const char*, int>> items = {}) {
    auto stock = std::make_unique<InventoryManager>();
    stock->set_catalog(every_item_catalog());
    for (const auto& [id, n] : items) stock->add_item(QString::fromLatin1(id), n);
    return stock;
}
