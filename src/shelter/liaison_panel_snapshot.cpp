/*
 * Merges the state of several managers into one record by starting from the recruitment status and
 * adding keys to it. The costs are read back out of that same record, so the status has to be in
 * place before the projected pressure and the rescuer list are worked out. A world without one of
 * its managers still yields a record, built from zeros, an empty status and the header's defaults.
 */
#include "shelter/liaison_panel_snapshot.h"

#include "main/resident_roster_tables.h"
#include "main/shelter_world.h"
#include "recruitment/recruitment_manager.h"
#include "survival/resident_mortality_manager.h"
#include "threat/threat_manager.h"

#include <algorithm>
#include <cmath>

namespace liaison_snapshot {

QString location_label(const ShelterWorld& world, const QString& location_id) {
    // A match with an empty display name is passed over, so the caller gets the id rather than a
    // blank label.
    for (const LocationDefinition& location : world.locations)
        if (location.location_id == location_id && !location.display_name.isEmpty())
            return location.display_name;
    return location_id;
}

Record rescuer_options(const ShelterWorld& world, double rescue_energy_cost) {
    Record options = Record::array();
    for (const QString& id : world._resident_ids()) {
        const ResidentVitals* vitals = world.get_resident_vitals(id);
        if (vitals == nullptr || vitals->is_dead) continue;
        Record option = Record::object();
        option["resident_id"] = to_std(id);
        option["display_name"] = to_std(ResidentRosterTables::display_name_of(id));
        // Rounded for display only: at a cost of 18, an energy of 17.6 is listed as 18 yet is not
        // eligible.
        option["energy"] = static_cast<qint64>(std::lround(vitals->energy));
        option["eligible"] = vitals->can_act() && vitals->energy >= rescue_energy_cost &&
                             !world.active_explorer_ids.contains(id);
        options.push_back(std::move(option));
    }
    return options;
}

Record collect(const ShelterWorld& world) {
    const int living =
        world.mortality_manager ? world.mortality_manager->living_resident_count() : 0;
    Record snapshot = world.recruitment_manager
                          ? world.recruitment_manager->status_snapshot(
                                world.inventory, living, world._current_bed_capacity())
                          : Record::object();
    const Record signal = rec::get_record(snapshot, "pending_signal");
    // With no pending signal the key is left out altogether, not set to an empty text.
    if (!signal.empty())
        snapshot["_location_label"] =
            to_std(location_label(world, rec::get_text(signal, "location_id")));

    Record portraits = Record::object();
    const auto& textures = ResidentRosterTables::RESIDENT_CARD_TEXTURES();
    for (const QString& id : textures.ids()) portraits[to_std(id)] = to_std(textures.value(id));
    snapshot["_portrait_textures"] = std::move(portraits);

    const qint64 pressure = world.threat_manager ? world.threat_manager->pressure : 0;
    const qint64 scan_cost =
        rec::get_int(snapshot, "scan_pressure_cost", DEFAULT_SCAN_PRESSURE_COST);
    snapshot["current_pressure"] = pressure;
    // Capped at the maximum: pressure 95 with a scan cost of 8 gives 100, not 103.
    snapshot["projected_pressure"] = std::min(MAXIMUM_PRESSURE, pressure + scan_cost);
    snapshot["_rescuers"] = rescuer_options(
        world, rec::get_real(snapshot, "rescue_energy_cost", DEFAULT_RESCUE_ENERGY_COST));
    return snapshot;
}

}  // namespace liaison_snapshot
