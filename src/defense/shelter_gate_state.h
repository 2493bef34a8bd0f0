#pragma once
// The shelter gate: a level that follows the hall and a durability that night events wear
// down. At 0 durability the gate is broken: no defence, no further damage, until a repair or a
// level rise.

#include "common/record.h"
#include "defense/gate_config.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

class InventoryManager;

class ShelterGateState : public QObject {
    Q_OBJECT
public:
    explicit ShelterGateState(QObject* parent = nullptr);

    // Without a record the gate is a broken level-1 gate of maximum 0 that can never be repaired.
    std::optional<GateConfig> config;
    void set_config(std::optional<GateConfig> value) { config = std::move(value); }

    // Read freely; change through the operations below.
    int level = 1;
    int current_durability = 0;

    void initialize();
    bool apply_hall_room_level(int room_level);

    // Item id -> units for a full repair, in the record's order; empty at full durability.
    std::vector<std::pair<QString, int>> repair_costs() const;
    Record repair_costs_record() const;
    bool can_repair(const InventoryManager* stockpile, bool workshop_ready) const;
    bool repair(InventoryManager* stockpile, bool workshop_ready);
    // Returns the durability actually removed.
    int apply_damage(int raw_damage);

    int max_durability() const;
    bool is_broken() const { return current_durability <= 0; }
    int defense() const;
    double damage_reduction() const;

    // GateSnapshot.
    Record snapshot() const;

    // GateSection.
    Record export_state() const;
    QStringList state_validation_errors(const Record& state) const;
    bool restore_state(const Record& state, bool emit_changes = true);

signals:
    void gate_changed(const Record& snapshot);
    void gate_upgraded(const Record& snapshot);
    void gate_repaired(const Record& snapshot);
};
