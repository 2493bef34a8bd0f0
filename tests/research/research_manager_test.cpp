/*
 * Exercises the one-time research choice: a path costs one core from a stockpile, and only the
 * danger sense path lets a resident carry the matching ability. The manager tests each build fresh
 * managers on one shared config, call choose_path before equip_danger_sense, and read the outcome
 * from public fields, the stock, the residents' vitals and a signal recorder. The later tests send
 * the state through export, text, parse and restore, then offer contradictory and ill-typed
 * records to show that a refusal leaves the manager as it was.
 */
#include "research/research_manager.h"

#include "building/hostile_values.h"
#include "common/game_data.h"
#include "support/qt_print.h"
#include "support/stock_fixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The function-local static loads the config on the first call and keeps the result, so all
// managers here share one const object. A failed load would be kept as well.
std::shared_ptr<const ResearchConfig> shipped() {
    static const auto config = ResearchConfig::load();
    return config;
}

// Writes signals down as strings in arrival order, so a single list comparison checks which fired,
// how often and with what arguments. The lambdas hold this, so a recorder must not be copied or
// moved, and the manager must not emit after the recorder is gone.
struct Recorder {
    explicit Recorder(ResearchManager& m) {
        QObject::connect(&m, &ResearchManager::research_completed, [this](const QString& path) {
            events << "research_completed(" + path + ")";
        });
        QObject::connect(&m, &ResearchManager::ability_equipped,
                         [this](const QString& id, const QString& ability) {
                             events << "ability_equipped(" + id + "," + ability + ")";
                         });
    }
    QStringList events;
};

// Vitals for a few residents, owned by the fixture.
struct Shelter {
    // The map holds raw pointers to objects the vector owns. Each object sits on the heap, so when
    // the vector grows only the unique_ptr moves and the mapped address stays valid. get() has to
    // come before std::move, which empties v.
    Shelter(std::initializer_list<const char*> ids) {
        for (const char* id : ids) {
            auto v = std::make_unique<ResidentVitals>();
            map.insert(QString::fromLatin1(id), v.get());
            owned.push_back(std::move(v));
        }
    }
    // Ask only for ids given to the constructor; others have no entry to dereference.
    ResidentVitals& at(const char* id) { return *map.value(QString::fromLatin1(id)); }
    ResidentVitalsMap map;
    std::vector<std::unique_ptr<ResidentVitals>> owned;
};

TEST(ResearchConfig, ShippedAndValidation) {
    // Fatal on failure, because the next lines dereference the pointer.
    ASSERT_TRUE(shipped());
    EXPECT_TRUE(shipped()->validation_errors().isEmpty());
    EXPECT_EQ(shipped()->core_item_id, "perception_core");
    EXPECT_TRUE(GameStateContract::RESEARCH_PATH_IDS.contains(shipped()->warning_path_id));
    EXPECT_TRUE(GameStateContract::RESEARCH_PATH_IDS.contains(shipped()->ability_path_id));
    EXPECT_TRUE(GameStateContract::ABILITY_IDS.contains(shipped()->danger_sense_ability_id));

    // Two blank ids give one shared message, not one per field. The record names no warning path,
    // yet the paths collide, so the warning path must have fallen back to a default equal to
    // monster_warning_array.
    const ResearchConfig bad =
        ResearchConfig::from_record(Record{{"core_item_id", ""},
                                           {"required_building_id", ""},
                                           {"ability_path_id", "monster_warning_array"}});
    EXPECT_EQ(bad.validation_errors(), (QStringList{"research config IDs must not be empty",
                                                    "research paths must be distinct"}));
    EXPECT_FALSE(ResearchConfig::load("data/research/no_such_config"));
}

TEST(Research, ChoosingConsumesExactlyOneCore) {
    for (const QString& path : GameStateContract::RESEARCH_PATH_IDS) {
        SCOPED_TRACE(path.toStdString());
        ResearchManager m(shipped());
        EXPECT_EQ(m.objectName(), "ResearchManager");
        auto stock = make_stock({{"perception_core", 2}});
        Recorder r(m);
        // Day 0 is the edge case. It is stored as 1, because 0 is the day that goes with no chosen
        // path, and the state check rejects a path paired with it.
        ASSERT_TRUE(m.choose_path(path, stock.get(), true, 0));
        EXPECT_EQ(m.chosen_path_id, path);
        EXPECT_EQ(m.completed_absolute_day, 1);
        EXPECT_EQ(stock->get_quantity("perception_core"), 1);
        EXPECT_EQ(r.events, QStringList{"research_completed(" + path + ")"});
        // A path, once set, is final, and even the same path is refused. One core is left and the
        // day passed is 9, so a second choice that got through would show as stock 0, a changed
        // day or a second event.
        for (const QString& again : GameStateContract::RESEARCH_PATH_IDS)
            EXPECT_FALSE(m.choose_path(again, stock.get(), true, 9));
        EXPECT_EQ(stock->get_quantity("perception_core"), 1);
        EXPECT_EQ(m.completed_absolute_day, 1);
        EXPECT_EQ(r.events.size(), 1);
    }
}

TEST(Research, RefusedChoicesKeepTheCore) {
    struct Case {
        const char* why;
        QString path;
        bool workbench;
        int cores;
        bool stockpile;
    };
    // Each row breaks one precondition and meets the others, so a refusal has one possible cause.
    // The core count must stay the same, which means the checks have to pass before a core is
    // taken.
    const Case cases[] = {
        {"no workbench", "monster_warning_array", false, 3, true},
        {"no core", "monster_warning_array", true, 0, true},
        {"unknown path", "mind_control", true, 3, true},
        {"empty path", "", true, 3, true},
        {"no stockpile", "danger_sense_research", true, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ResearchManager m(shipped());
        auto stock = make_stock();
        if (c.cores) stock->add_item("perception_core", c.cores);
        Recorder r(m);
        // The stockpile row passes null while the local stock still holds its 3 cores, so the
        // checks below work for every row.
        EXPECT_FALSE(m.choose_path(c.path, c.stockpile ? stock.get() : nullptr, c.workbench, 4));
        EXPECT_EQ(stock->get_quantity("perception_core"), c.cores);
        EXPECT_TRUE(m.chosen_path_id.isEmpty());
        EXPECT_TRUE(r.events.isEmpty());
    }
}

// At most one resident in the map holds danger_sense: a successful equip gives it to the named
// resident and clears it from the others.
TEST(Research, DangerSenseMovesBetweenResidents) {
    ResearchManager m(shipped());
    auto stock = make_stock({{"perception_core", 1}});
    Shelter shelter{"lin", "chen", "yun"};
    EXPECT_FALSE(m.equip_danger_sense("lin", shelter.map));  // nothing researched yet
    ASSERT_TRUE(m.choose_path("danger_sense_research", stock.get(), true, 6));
    EXPECT_TRUE(m.has_danger_sense_research());
    EXPECT_FALSE(m.has_warning_array());
    // Connected after choose_path, so research_completed stays out of the list compared below.
    Recorder r(m);
    ASSERT_TRUE(m.equip_danger_sense("lin", shelter.map));
    ASSERT_TRUE(m.equip_danger_sense("chen", shelter.map));
    EXPECT_EQ(shelter.at("lin").active_ability_id, "");
    EXPECT_EQ(shelter.at("chen").active_ability_id, "danger_sense");
    EXPECT_FALSE(m.resident_has_danger_sense(&shelter.at("lin")));
    EXPECT_TRUE(m.resident_has_danger_sense(&shelter.at("chen")));
    EXPECT_FALSE(m.resident_has_danger_sense(nullptr));
    ASSERT_TRUE(m.equip_danger_sense("chen", shelter.map));  // again: announced again
    // Only the new holder is announced. When chen takes the ability from lin there is one entry,
    // for chen, and none for lin's loss.
    EXPECT_EQ(r.events, (QStringList{"ability_equipped(lin,danger_sense)",
                                     "ability_equipped(chen,danger_sense)",
                                     "ability_equipped(chen,danger_sense)"}));

    // Dying may carry it; the dead, the absent and strangers may not.
    shelter.at("yun").health = 0.0;
    // enter_dying refuses a resident who has health left, hence the zero written just before.
    ASSERT_TRUE(shelter.at("yun").enter_dying(8, "combat"));
    EXPECT_TRUE(m.equip_danger_sense("yun", shelter.map));
    EXPECT_EQ(shelter.at("chen").active_ability_id, "");
    ASSERT_TRUE(shelter.at("yun").mark_dead());
    EXPECT_FALSE(m.equip_danger_sense("yun", shelter.map));
    EXPECT_FALSE(m.equip_danger_sense("suri", shelter.map));  // a candidate not yet joined
    EXPECT_FALSE(m.equip_danger_sense("stranger", shelter.map));
    // Three refused calls have run by now and yun, though dead, still holds the ability. An equip
    // must therefore check its target before it clears anyone.
    EXPECT_EQ(shelter.at("yun").active_ability_id, "danger_sense");
    // Equipping a living resident clears it from the dead one too.
    ASSERT_TRUE(m.equip_danger_sense("lin", shelter.map));
    EXPECT_EQ(shelter.at("yun").active_ability_id, "");
}

TEST(Research, WarningArrayGivesNoAbility) {
    ResearchManager m(shipped());
    auto stock = make_stock({{"perception_core", 1}});
    Shelter shelter{"lin", "chen"};
    shelter.at("chen").active_ability_id = "danger_sense";  // e.g. a hand-edited save
    ASSERT_TRUE(m.choose_path("monster_warning_array", stock.get(), true, 3));
    EXPECT_TRUE(m.has_warning_array());
    EXPECT_FALSE(m.equip_danger_sense("lin", shelter.map));
    EXPECT_FALSE(m.resident_has_danger_sense(&shelter.at("lin")));
    // chen has the ability id in the field but the other path was researched, so the answer
    // depends on the research as well as on the resident.
    EXPECT_FALSE(m.resident_has_danger_sense(&shelter.at("chen")));
}

TEST(Research, SaveRoundTripAndChecks) {
    ResearchManager m(shipped());
    auto stock = make_stock({{"perception_core", 1}});
    EXPECT_EQ(m.export_state(), (Record{{"chosen_path_id", ""}, {"completed_absolute_day", 0}}));
    m.choose_path("danger_sense_research", stock.get(), true, 12);
    const Record saved = m.export_state();
    Record parsed;
    QString error;
    ASSERT_TRUE(parse_record_text(rec::dump(saved).toUtf8(), parsed, error));
    ResearchManager loaded(shipped());
    ASSERT_TRUE(loaded.restore_state(parsed));
    EXPECT_EQ(loaded.export_state(), saved);
    EXPECT_TRUE(loaded.has_danger_sense_research());

    struct Case {
        Record state;
        QStringList errors;
    };
    // Path and day stand or fall together: a path needs a day above 0, an empty path needs day 0.
    // Missing keys count as empty and 0, so a path without a day fails while an empty object
    // passes. For -2 only the range message is expected, without the agreement message on top.
    const Case cases[] = {
        {Record{{"chosen_path_id", "monster_warning_array"}, {"completed_absolute_day", 0}},
         {"research path and completion day must agree"}},
        {Record{{"chosen_path_id", ""}, {"completed_absolute_day", 4}},
         {"research path and completion day must agree"}},
        {Record{{"chosen_path_id", "telepathy"}, {"completed_absolute_day", 4}},
         {"research.chosen_path_id is unknown"}},
        {Record{{"chosen_path_id", "monster_warning_array"}, {"completed_absolute_day", -2}},
         {"research.completed_absolute_day must be >= 0"}},
        {Record{{"chosen_path_id", "monster_warning_array"}},
         {"research path and completion day must agree"}},
        {Record::object(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state.dump());
        EXPECT_EQ(loaded.state_validation_errors(c.state), c.errors);
        // The manager holds the valid saved state through the whole loop, so an equal export
        // proves that a refused restore wrote nothing. The row without errors is not restored
        // here, as that would wipe the state being compared.
        if (!c.errors.isEmpty()) {
            EXPECT_FALSE(loaded.restore_state(c.state));
            EXPECT_EQ(loaded.export_state(), saved);
        }
    }
    // An empty object resets the path, so a restore replaces the old state and does not merge into
    // it.
    ASSERT_TRUE(loaded.restore_state(Record::object()));
    EXPECT_TRUE(loaded.chosen_path_id.isEmpty());
}

TEST(Research, HostileValuesNeverThrowAndRefusalsChangeNothing) {
    const Record base{{"chosen_path_id", "danger_sense_research"}, {"completed_absolute_day", 5}};
    for (const auto& [key, unused] : base.items()) {
        for (const Record& value : hostile_values()) {
            SCOPED_TRACE(key + " = " + value.dump());
            // One field is replaced at a time and the other stays valid. With a bad day, for
            // example, the path is still a good one, and it must not be stored when the day is
            // refused.
            Record state = base;
            state[key] = value;
            ResearchManager m(shipped());
            bool restored = false;
            EXPECT_NO_THROW(restored = m.restore_state(state));
            // Some of the values may be acceptable, so only refusals are checked. A new manager
            // has an empty path, and any other value here would mean a half-applied restore.
            if (!restored) {
                EXPECT_TRUE(m.chosen_path_id.isEmpty());
            }
        }
    }
}

}  // namespace
