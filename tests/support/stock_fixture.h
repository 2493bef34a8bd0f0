#pragma once
// A stockpile that knows every item of the game, for rule tests that pay, lose and produce.

#include "items/inventory_manager.h"
#include "items/item_catalog.h"
#include "save/game_state_contract.h"

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

inline std::shared_ptr<const ItemCatalog> every_item_catalog() {
    auto catalog = std::make_shared<ItemCatalog>();
    for (const QString& id : GameStateContract::ITEM_IDS) {
        ItemDefinition d;
        d.item_id = id;
        d.display_name = id;
        d.category = ItemDefinition::CATEGORY_PARTS;
        catalog->definitions.emplace_back(d);
    }
    return catalog;
}

// Adds to a stockpile, giving it the every-item catalogue first if it has none.
inline void stock(InventoryManager& stockpile,
                  const std::vector<std::pair<const char*, int>>& items) {
    if (!stockpile.catalog) stockpile.set_catalog(every_item_catalog());
    for (const auto& [id, n] : items) stockpile.add_item(QString::fromLatin1(id), n);
}

inline std::unique_ptr<InventoryManager> make_stock(
    std::initializer_list<std::pair<const char*, int>> items = {}) {
    auto stockpile = std::make_unique<InventoryManager>();
    stock(*stockpile, std::vector<std::pair<const char*, int>>(items));
    return stockpile;
}
