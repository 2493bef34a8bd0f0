#pragma once
// The goal chain's catalogue: the goals in chain order.

#include "common/record.h"
#include "goals/player_goal_definition.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class PlayerGoalCatalog {
public:
    inline static const QString DEFAULT_PATH = QStringLiteral("data/goals/first_survival_goals");

    // Any entry may be an empty slot (a null in the data file); validation names it.
    std::vector<std::optional<PlayerGoalDefinition>> definitions;

    int size() const { return static_cast<int>(definitions.size()); }
    // The definition at a position; null outside the list or for an empty slot.
    const PlayerGoalDefinition* at(qint64 index) const;
    // Whether some goal counts this fact.
    bool counts_key(const QString& progress_key) const;

    QStringList validation_errors() const;

    // The data file's record: {"definitions": [ {...} | null, ... ]}.
    static PlayerGoalCatalog from_record(const Record& record);
    Record to_record() const;
    // Null when the file is missing or holds no catalogue record. A catalogue that fails its
    // checks is still returned, but its messages go to the error log: every save would be
    // refused against it, so it must never pass unnoticed.
    static std::shared_ptr<const PlayerGoalCatalog> load(const QString& data_id = DEFAULT_PATH);
};
