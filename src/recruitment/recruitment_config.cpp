/*
 * Turns a data record into the recruitment rules and answers lookups about the candidates in them.
 * load fetches the file and rejects one that is missing, malformed or not an object, then
 * from_record overlays what it finds on the defaults of the class. Neither of them judges the
 * values: validation_errors does that separately, on request. The lookups scan the profile and
 * drawback lists in order, so the first match wins, and they step over profile slots left empty by
 * entries that did not load.
 */
#include "recruitment/recruitment_config.h"

#include "common/game_data.h"

#include <QSet>

#include <algorithm>
#include <limits>

namespace {

// Reads as 64 bits and clamps before narrowing, so an oversized number sticks at the limit instead
// of wrapping: 3000000000 becomes 2147483647.
int read_int(const Record& record, std::string_view key, int fallback) {
    const qint64 v = rec::get_int(record, key, fallback);
    return static_cast<int>(
        std::clamp<qint64>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

QStringList RecruitmentConfig::candidate_ids() const {
    QStringList ids;
    for (const auto& profile : candidate_profiles)
        if (profile && !profile->resident_id.isEmpty()) ids << profile->resident_id;
    // The single candidate_id stands in only when no profile gave an id; once one profile is
    // usable, it is not added to the list.
    if (ids.isEmpty() && !candidate_id.isEmpty()) ids << candidate_id;
    return ids;
}

// The pointer leads into candidate_profiles, so it holds only while this config lives and that
// list is unchanged. Null means no loaded profile has the id.
const ResidentProfile* RecruitmentConfig::find_profile(const QString& resident_id) const {
    for (const auto& profile : candidate_profiles)
        if (profile && profile->resident_id == resident_id) return &*profile;
    return nullptr;
}

QString RecruitmentConfig::drawback_for(const QString& resident_id) const {
    // A listed id wins even when its text is empty; the shared drawback is for ids with no entry
    // at all.
    for (const auto& [id, text] : candidate_drawbacks)
        if (id == resident_id) return text;
    return drawback;
}

// Gathers every problem instead of stopping at the first; an empty list means the config passed.
QStringList RecruitmentConfig::validation_errors() const {
    QStringList errors;
    if (candidate_id.isEmpty() || candidate_display_name.isEmpty())
        errors << QStringLiteral("recruitment candidate identity is required");
    QSet<QString> seen;
    bool legacy_found = false;
    for (const auto& profile : candidate_profiles) {
        // A broken profile is left out of the duplicate and candidate_id checks below. If it is
        // the one belonging to candidate_id and other profiles exist, the list therefore gets two
        // messages, one for the profile and one for the missing id.
        if (!profile || !profile->validation_errors().isEmpty()) {
            errors << QStringLiteral("recruitment candidate profile is invalid");
            continue;
        }
        if (seen.contains(profile->resident_id))
            errors << QStringLiteral("recruitment candidate profiles must be unique");
        seen.insert(profile->resident_id);
        if (profile->resident_id == candidate_id) legacy_found = true;
    }
    // Having no profiles at all is allowed, since candidate_ids then falls back on candidate_id.
    if (!candidate_profiles.empty() && !legacy_found)
        errors << QStringLiteral("legacy candidate_id must be present in candidate_profiles");
    if (bed_capacity < 1 || first_visitor_delay_days < 1 || visitor_minimum_gap_days < 1)
        errors << QStringLiteral("recruitment capacity and timing must be positive");
    if (signal_location_ids.isEmpty())
        errors << QStringLiteral("recruitment requires at least one signal location");
    return errors;
}

RecruitmentConfig RecruitmentConfig::from_record(const Record& record) {
    // Starts from the class defaults, and each scalar read passes the field's present value as its
    // fallback, so a record only has to name what it changes.
    RecruitmentConfig c;
    c.candidate_id = rec::get_text(record, "candidate_id", c.candidate_id);
    c.candidate_display_name =
        rec::get_text(record, "candidate_display_name", c.candidate_display_name);
    c.specialty = rec::get_text(record, "specialty", c.specialty);
    c.drawback = rec::get_text(record, "drawback", c.drawback);
    for (const Record& entry : rec::get_list(record, "candidate_profiles")) {
        if (entry.is_string())
            c.candidate_profiles.push_back(ResidentProfile::load(rec::to_text(entry)));
        else if (entry.is_object())
            c.candidate_profiles.push_back(ResidentProfile::from_record(entry));
        else
            c.candidate_profiles.push_back(std::nullopt);
    }
    const Record drawbacks = rec::get_record(record, "candidate_drawbacks");
    // A text that is not a string is skipped, which leaves that resident with the shared drawback.
    for (const auto& [id, text] : drawbacks.items())
        if (text.is_string())
            c.candidate_drawbacks.emplace_back(to_qstring(id), rec::to_text(text));
    // Zero and negative numbers pass through unchanged here; a bed_capacity of 0 only shows up in
    // validation_errors.
    c.bed_capacity = read_int(record, "bed_capacity", c.bed_capacity);
    c.minimum_clean_water = read_int(record, "minimum_clean_water", c.minimum_clean_water);
    c.minimum_food = read_int(record, "minimum_food", c.minimum_food);
    c.first_visitor_delay_days =
        read_int(record, "first_visitor_delay_days", c.first_visitor_delay_days);
    c.visitor_minimum_gap_days =
        read_int(record, "visitor_minimum_gap_days", c.visitor_minimum_gap_days);
    c.visitor_base_chance = rec::get_real(record, "visitor_base_chance", c.visitor_base_chance);
    c.visitor_pity_days = read_int(record, "visitor_pity_days", c.visitor_pity_days);
    c.help_item_id = rec::get_text(record, "help_item_id", c.help_item_id);
    c.radio_building_id = rec::get_text(record, "radio_building_id", c.radio_building_id);
    // An array replaces the default locations as a whole. An absent key or another type keeps
    // them, while an empty array leaves none, which validation_errors reports.
    if (const Record* locations = rec::find(record, "signal_location_ids");
        locations && locations->is_array())
        c.signal_location_ids = rec::to_string_list(*locations);
    c.rescue_energy_cost = rec::get_real(record, "rescue_energy_cost", c.rescue_energy_cost);
    c.scan_pressure_cost = read_int(record, "scan_pressure_cost", c.scan_pressure_cost);
    c.scan_cooldown_days = read_int(record, "scan_cooldown_days", c.scan_cooldown_days);
    c.search_candidate_chance =
        rec::get_real(record, "search_candidate_chance", c.search_candidate_chance);
    c.search_pity_searches = read_int(record, "search_pity_searches", c.search_pity_searches);
    return c;
}

std::shared_ptr<RecruitmentConfig> RecruitmentConfig::load(const QString& data_id, QString* error) {
    const DataFile file = GameData::load(data_id);
    QString reason;
    if (file.status == DataFile::Status::Missing)
        reason = QStringLiteral("recruitment config not found: %1").arg(data_id);
    else if (file.status == DataFile::Status::Malformed)
        reason = file.error;
    else if (!file.record.is_object())
        reason = QStringLiteral("recruitment config is not a record: %1").arg(data_id);
    if (!reason.isEmpty()) {
        // The caller may pass no error string, and on success the one passed is left untouched, so
        // the returned pointer is what tells the outcome.
        if (error) *error = reason;
        return nullptr;
    }
    return std::make_shared<RecruitmentConfig>(from_record(file.record));
}
