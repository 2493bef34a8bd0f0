/*
 * Plain values for five shelter parts, with helpers that turn the two state enums into lower-case
 * text ids. Every part starts in its best state, so a default-constructed snapshot describes an
 * intact, fully running shelter. The defaulted equality compares all five, so two copies differ as
 * soon as one part does.
 */
#pragma once
// The state of the shelter's weather-facing parts. The shelter view owns one and changes it;
// the weather presentation reads it.

#include <QString>

enum class StructuralState { INTACT = 0, DEGRADED = 1, DAMAGED = 2 };
enum class OperationalState { ACTIVE = 0, DEGRADED = 1, INACTIVE = 2 };

// A value outside the three enumerators also ends as "intact", because the last return stands
// after the switch.
inline QString structural_state_id(StructuralState s) {
    switch (s) {
        case StructuralState::DEGRADED:
            return QStringLiteral("degraded");
        case StructuralState::DAMAGED:
            return QStringLiteral("damaged");
        case StructuralState::INTACT:
            break;
    }
    return QStringLiteral("intact");
}

inline QString operational_state_id(OperationalState s) {
    switch (s) {
        case OperationalState::DEGRADED:
            return QStringLiteral("degraded");
        case OperationalState::INACTIVE:
            return QStringLiteral("inactive");
        case OperationalState::ACTIVE:
            break;
    }
    return QStringLiteral("active");
}

class ShelterConditionSnapshot {
public:
    StructuralState roof_state = StructuralState::INTACT;
    StructuralState entrance_state = StructuralState::INTACT;
    OperationalState heating_state = OperationalState::ACTIVE;
    OperationalState drainage_state = OperationalState::ACTIVE;
    OperationalState water_collector_state = OperationalState::ACTIVE;
    bool operator==(const ShelterConditionSnapshot&) const = default;
};
