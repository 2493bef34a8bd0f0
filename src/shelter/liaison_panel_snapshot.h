#pragma once
// What the comm tab's liaison panel is shown: the recruitment manager's status plus what only the
// running game knows (the caller's location name, portraits, the threat pressure and who could go
// on a rescue). Built anew from the world for every show and refresh, so it can be checked
// without any screen.

#include "common/record.h"

class ShelterWorld;

namespace liaison_snapshot {

// Read as these when the recruitment status lacks them.
inline constexpr qint64 DEFAULT_RESCUE_ENERGY_COST = 18;
inline constexpr qint64 DEFAULT_SCAN_PRESSURE_COST = 8;
inline constexpr qint64 MAXIMUM_PRESSURE = 100;

// The LiaisonSnapshot of the game as it stands.
Record collect(const ShelterWorld& world);

// One LiaisonRescuerOption per resident with a record who is not dead, ascending id; dying
// residents and expedition members are listed but not eligible. `rescue_energy_cost` is compared
// with the unrounded energy.
Record rescuer_options(const ShelterWorld& world, double rescue_energy_cost);

// The display name of a location among the world's loaded ones, else the id itself.
QString location_label(const ShelterWorld& world, const QString& location_id);

}  // namespace liaison_snapshot
