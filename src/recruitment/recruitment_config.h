#pragma once
// The recruitment rules: who can join, what a visitor needs, the visitor and radio timings.

#include "common/record.h"
#include "residents/resident_profile.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class RecruitmentConfig {
public:
    inline static const QString DEFAULT_PATH =
        QStringLiteral("data/recruitment/recruitment_config");

    QString candidate_id = QStringLiteral("yun");
    QString candidate_display_name = QStringLiteral("云岚");
    QString specialty = QStringLiteral("拾荒老手：外出负重 14 kg");
    QString drawback = QStringLiteral("旧伤：战斗行动速度较慢");
    // The recruitable survivors in offering order; an entry that did not load stays empty.
    std::vector<std::optional<ResidentProfile>> candidate_profiles;
    // Resident id -> drawback text, in the data's order.
    std::vector<std::pair<QString, QString>> candidate_drawbacks;
    int bed_capacity = 3;
    int minimum_clean_water = 6;
    int minimum_food = 6;
    int first_visitor_delay_days = 2;
    int visitor_minimum_gap_days = 2;
    double visitor_base_chance = 0.35;
    int visitor_pity_days = 3;
    QString help_item_id = QStringLiteral("bandage");
    QString radio_building_id = QStringLiteral("field_radio");
    QStringList signal_location_ids = {QStringLiteral("supermarket"), QStringLiteral("pharmacy"),
                                       QStringLiteral("apartment")};
    double rescue_energy_cost = 18.0;
    int scan_pressure_cost = 8;
    int scan_cooldown_days = 2;
    double search_candidate_chance = 0.3;
    int search_pity_searches = 3;

    QStringList candidate_ids() const;
    const ResidentProfile* find_profile(const QString& resident_id) const;
    // The candidate's drawback, or the shared one.
    QString drawback_for(const QString& resident_id) const;
    QStringList validation_errors() const;

    // Profiles are given as data ids ("data/residents/suri") or as inline records. Wrong
    // types fall back to the defaults.
    static RecruitmentConfig from_record(const Record& record);
    // Null when the file is missing or holds no record (the reason goes to `error`).
    static std::shared_ptr<RecruitmentConfig> load(const QString& data_id = DEFAULT_PATH,
                                                   QString* error = nullptr);
};
