#include "save/fuzz/save_pipeline.h"

#include "common/game_data.h"
#include "save/game_state_contract.h"
#include "save/save_manager.h"

namespace save_fuzz {

Outcome run_pipeline(const QByteArray& bytes) {
    const Record verdict = SaveManager::check_candidate_text(bytes, {});
    // Whatever the file held, the steps on their own must cope with it too.
    Record parsed;
    QString error;
    if (parse_record_text(bytes, parsed, error)) {
        const Record migrated = GameStateContract::migrate_snapshot(parsed);
        const Record normalized = GameStateContract::normalized_snapshot(parsed);
        GameStateContract::validation_errors(normalized);
        GameStateContract::validation_errors(GameStateContract::normalized_snapshot(migrated));
        GameStateContract::snapshot_absolute_day(normalized);

        const Record prepared = SaveManager::prepared_snapshot(migrated, 1784000000);
        bool exact = false;
        const QByteArray text = GameStateContract::to_save_text(prepared, &exact);
        // The writer's own text is the library's dump of the sorted record, byte for byte.
        const std::string reference =
            nlohmann::json(prepared).dump(1, '\t', false, nlohmann::json::error_handler_t::replace);
        if (text != QByteArray::fromStdString(reference)) return Outcome::RoundTripBroken;
        if (exact && !GameStateContract::reads_back_as(text, prepared))
            return Outcome::RoundTripBroken;
        if (exact && SaveManager::combined_errors(prepared, {}).isEmpty() &&
            !rec::get_flag(SaveManager::check_candidate_text(text, {}), "ok"))
            return Outcome::RoundTripBroken;
    }
    if (!rec::get_flag(verdict, "ok")) return Outcome::Refused;
    // An accepted save must write out and read back as accepted.
    const Record snapshot = rec::get_record(verdict, "snapshot");
    const Record again =
        SaveManager::check_candidate_text(GameStateContract::to_save_text(snapshot), {});
    return rec::get_flag(again, "ok") ? Outcome::Accepted : Outcome::RoundTripBroken;
}

}  // namespace save_fuzz
