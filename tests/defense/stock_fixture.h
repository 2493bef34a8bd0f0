/*
 * Builds a catalogue with a minimal definition for each contract item id and uses it to fill a
 * stockpile. stock() installs the catalogue before adding items.
 */
#pragma once
// A stockpile that knows every item of the game, for the gate and threat tests.

#include "items/inventory_manager.h"
#include "items/item_catalog.h"
#include "save/game_state_contract.h"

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

inline void stock(InventoryManager& stockpile,
                  const std::vector<std::pair<const char*, int>>& items) {
    // A catalogue that is already set is kept, so repeated calls add to the same stockpile without
    // replacing it.
    if (!stockpile.catalog) stockpile.set_catalog(every_item_catalog());
    for (const auto& [id, n] : items) stockpile.add_item(QString::fromLatin1(id), n);
}
