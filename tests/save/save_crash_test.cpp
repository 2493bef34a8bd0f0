// What survives when a save is cut short: a failing or dying disk at every step of a save, a
// process killed at random while it saves (each on disks with and without hard links), and a
// corpus of mangled files fed to the loader.

#include "save/faulty_file_layer.h"
#include "save/fuzz/save_pipeline.h"
#include "save/game_state_contract.h"
#include "save/save_manager.h"
#include "save/snapshot_mangler.h"

#include "common/game_data.h"
#include "common/seeded_random.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace {

Record state(int generation) {
    Record s = GameStateContract::empty_snapshot();
    s["calendar"]["day"] = generation % 120 + 1;
    s["inventory"]["quantities"]["clean_water"] = generation;
    s["shelter"]["fireplace"]["last_report"] = Record{{"note", "第" + std::to_string(generation)}};
    return s;
}

nlohmann::json comparable(Record snapshot) {
    if (snapshot.is_object()) snapshot.erase("saved_at_unix");
    return nlohmann::json(GameStateContract::normalized_snapshot(snapshot));
}

QByteArray read_file(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void write_file(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

const QByteArray kBroken = "{\"save_version\": 3, \"calendar\": {\"ye";

// The sweep plays its crashes through the file layer, so the disk's own syncs buy it nothing; a
// memory-backed folder, where there is one, keeps hundreds of saves quick.
std::unique_ptr<QTemporaryDir> sweep_dir() {
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    if (shm.isDir() && shm.isWritable())
        return std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/quorvane-sweep-XXXXXX"));
    return std::make_unique<QTemporaryDir>();
}

// Some file in the folder holds exactly these bytes, under whatever name.
bool folder_holds(const QTemporaryDir& dir, const QByteArray& bytes) {
    for (const QString& name : QDir(dir.path()).entryList(QDir::Files))
        if (read_file(dir.filePath(name)) == bytes) return true;
    return false;
}

void hard_link(const QString& from, const QString& to) {
    QString error;
    ASSERT_TRUE(DiskSaveFileLayer().hard_link(from, to, error)) << error.toStdString();
}

struct Scenario {
    const char* name;
    // Saves through `writer`, the one that then saves again: it knows its own last commit.
    std::function<void(const QString&, SaveManager& writer)> setup;
    int committed;  // the generation a load must still find; -1 when there was no usable save
    QByteArray kept;  // an unusable file whose bytes must stay somewhere in the folder
};

const Scenario kScenarios[] = {
    {"no save yet", [](const QString&, SaveManager&) {}, -1, {}},
    {"one save", [](const QString& p, SaveManager& w) { w.save_snapshot(state(1), p); }, 1, {}},
    {"save and backup",
     [](const QString& p, SaveManager& w) {
         w.save_snapshot(state(1), p);
         w.save_snapshot(state(2), p);
     },
     2, {}},
    {"broken save over a backup",
     [](const QString& p, SaveManager& w) {
         w.save_snapshot(state(1), p);
         w.save_snapshot(state(2), p);
         write_file(p, kBroken);
     },
     1, kBroken},
    {"save over a broken backup",
     [](const QString& p, SaveManager& w) {
         w.save_snapshot(state(1), p);
         write_file(p + ".bak", QByteArray(64, '\0'));
     },
     1, QByteArray(64, '\0')},
    {"leftovers of an interrupted save",
     [](const QString& p, SaveManager& w) {
         w.save_snapshot(state(1), p);
         w.save_snapshot(state(2), p);
         write_file(p + ".tmp", kBroken);
         write_file(p + ".bak.next", kBroken);
     },
     2, {}},
    // The writer's last commit is no longer what the slot holds.
    {"save replaced since the last commit",
     [](const QString& p, SaveManager& w) {
         w.save_snapshot(state(1), p);
         w.save_snapshot(state(2), p);
         SaveManager().save_snapshot(state(7), p);
     },
     7, {}},
    // Cut off between linking the candidate and renaming it: two names for the save file.
    {"candidate still linked to the save",
     [](const QString& p, SaveManager& w) {
         w.save_snapshot(state(1), p);
         w.save_snapshot(state(2), p);
         hard_link(p, p + ".bak.next");
     },
     2, {}},
    // Cut off after the rotation, before the commit: the backup is a second name of the save.
    {"backup still linked to the save",
     [](const QString& p, SaveManager& w) {
         w.save_snapshot(state(1), p);
         w.save_snapshot(state(2), p);
         QFile::remove(p + ".bak");
         hard_link(p, p + ".bak");
     },
     2, {}},
};

std::vector<FaultyFileLayer::Fault> faults_for(const QString& step_name, int step) {
    using F = FaultyFileLayer;
    std::vector<F::Fault> faults;
    if (step_name.startsWith("write:") || step_name.startsWith("copy:")) {
        for (F::Leaves leaves :
             {F::Leaves::Nothing, F::Leaves::Empty, F::Leaves::Half, F::Leaves::All}) {
            faults.push_back({step, F::Mode::Fail, leaves, false});
            faults.push_back({step, F::Mode::Stop, leaves, false});
        }
        faults.push_back({step, F::Mode::Lie, F::Leaves::Empty, false});
        faults.push_back({step, F::Mode::Lie, F::Leaves::Half, false});
    } else {
        faults.push_back({step, F::Mode::Fail, F::Leaves::Nothing, false});
        faults.push_back({step, F::Mode::Fail, F::Leaves::Nothing, true});
        faults.push_back({step, F::Mode::Stop, F::Leaves::Nothing, false});
        faults.push_back({step, F::Mode::Stop, F::Leaves::Nothing, true});
    }
    return faults;
}

}  // namespace

TEST(SaveCrashPoints, EveryStepLeavesTheOldSaveOrTheNewOne) {
    int runs = 0;
    for (const bool links : {true, false})
        for (const Scenario& scenario : kScenarios) {
            SCOPED_TRACE(std::string(scenario.name) + (links ? "" : ", no hard links"));
            // A clean run tells which steps this save takes from this disk state.
            auto layer = std::make_shared<FaultyFileLayer>();
            layer->hard_links = links;
            QStringList steps;
            {
                const auto scratch = sweep_dir();
                const QString sp = scratch->filePath("save_v1.json");
                SaveManager probe;
                scenario.setup(sp, probe);
                probe.set_file_layer(layer);
                layer->arm({});
                ASSERT_TRUE(probe.save_snapshot(state(3), sp));
                steps = layer->log();
            }
            ASSERT_GE(steps.size(), 3);

            for (int step = 0; step < steps.size(); ++step) {
                for (const FaultyFileLayer::Fault& fault : faults_for(steps[step], step)) {
                    SCOPED_TRACE(QStringLiteral("%1 at %2 (mode %3, leaves %4, after %5)")
                                     .arg(steps[step])
                                     .arg(step)
                                     .arg(int(fault.mode))
                                     .arg(int(fault.leaves))
                                     .arg(fault.after)
                                     .toStdString());
                    ++runs;
                    const auto dir = sweep_dir();
                    const QString p = dir->filePath("save_v1.json");
                    SaveManager writer;
                    scenario.setup(p, writer);
                    const bool slot_sound =
                        rec::get_flag(SaveManager().read_candidate(p, {}), "ok");
                    writer.set_file_layer(layer);
                    layer->arm(fault);
                    const bool saved = writer.save_snapshot(state(3), p);

                    const Record loaded = SaveManager().load_snapshot(p);
                    const bool ok = rec::get_flag(loaded, "ok");
                    // A sound save is replaced in one step: the slot always holds one of its own.
                    if (slot_sound) EXPECT_FALSE(rec::get_flag(loaded, "used_backup"));
                    const auto got = comparable(rec::get_record(loaded, "snapshot"));
                    if (saved) {
                        ASSERT_TRUE(ok);
                        EXPECT_EQ(got, comparable(state(3)));
                    } else if (scenario.committed >= 0) {
                        ASSERT_TRUE(ok) << rec::get_text(loaded, "error").toStdString();
                        EXPECT_TRUE(got == comparable(state(scenario.committed)) ||
                                    got == comparable(state(3)));
                    } else if (ok) {
                        EXPECT_EQ(got, comparable(state(3)));
                    }
                    if (!scenario.kept.isEmpty()) {
                        EXPECT_TRUE(folder_holds(*dir, scenario.kept));
                    }

                    // Whatever the crash left behind, the next save on a sound disk succeeds:
                    // by the writer that failed, which remembers its last commit, or by a fresh
                    // process.
                    SaveManager fresh;
                    SaveManager& next = runs % 2 ? writer : fresh;
                    writer.set_file_layer(nullptr);
                    ASSERT_TRUE(next.save_snapshot(state(4), p));
                    EXPECT_EQ(
                        comparable(rec::get_record(SaveManager().load_snapshot(p), "snapshot")),
                        comparable(state(4)));
                    // An unusable file is set aside, never deleted, however the save before
                    // ended.
                    if (!scenario.kept.isEmpty()) {
                        EXPECT_TRUE(folder_holds(*dir, scenario.kept));
                    }
                    if (HasFailure()) return;
                }
            }
        }
    EXPECT_GT(runs, 200);
}

TEST(SaveCrashPoints, KilledWhileSavingStillLoads) {
    QTemporaryDir dir;
    const QString p = dir.filePath("save_v1.json");
    SeededRandom rng(20260718);
    qint64 committed = 0;
    for (int kill = 0; kill < 12; ++kill) {
        SCOPED_TRACE(kill);
        QProcess helper;
        QStringList arguments{dir.path(), QString::number(committed + 1)};
        if (kill % 2) arguments << QStringLiteral("no-links");
        helper.start(QStringLiteral(SAVE_KILL_HELPER), arguments);
        ASSERT_TRUE(helper.waitForStarted(10000));
        // "ready" comes after the first save of this run has been committed.
        while (!helper.canReadLine()) ASSERT_TRUE(helper.waitForReadyRead(20000));
        QThread::usleep(static_cast<unsigned long>(rng.randi_range(0, 40000)));
        helper.kill();
        helper.waitForFinished(10000);

        const Record loaded = SaveManager().load_snapshot(p);
        ASSERT_TRUE(rec::get_flag(loaded, "ok")) << rec::get_text(loaded, "error").toStdString();
        const Record snapshot = rec::get_record(loaded, "snapshot");
        EXPECT_TRUE(GameStateContract::validation_errors(snapshot).isEmpty());
        const qint64 generation =
            rec::get_int(snapshot["inventory"]["quantities"], "clean_water", -1);
        EXPECT_GT(generation, committed);
        EXPECT_EQ(rec::get_list(snapshot["recruitment"], "visitor_history").size(), 400u);
        committed = generation;
    }
}

namespace {

Record rich_state() {
    Record s = state(9);
    s["calendar"]["day"] = 30;
    auto& by_id = s["residents"]["by_id"];
    by_id["lin"]["health"] = 0.0;
    by_id["lin"].erase("is_dying");
    by_id["chen"]["is_away"] = true;
    s["exploration"]["active_session"] =
        Record{{"resident_ids", Record::array({"chen", "lin"})}, {"location_id", "pharmacy"}};
    s["mortality"]["death_records"] =
        Record::array({Record{{"resident_id", "suri"}, {"death_absolute_day", 4}}});
    s["weather"]["rng_state"] = "-4611686018427387904";
    return s;
}

}  // namespace

TEST(SaveCrashPoints, MangledSavesNeverCrashTheLoader) {
    SeededRandom rng(7);
    std::vector<QByteArray> bases;
    bases.push_back(GameStateContract::to_save_text(rich_state()));
    Record legacy = rich_state();
    legacy["save_version"] = 2;
    legacy["shelter"]["active_upgrade_room_id"] = "hall";
    bases.push_back(GameStateContract::to_save_text(legacy));
    bases.push_back(GameStateContract::to_save_text(GameStateContract::empty_snapshot()));

    int accepted = 0, refused = 0;
    for (int i = 0; i < 3000; ++i) {
        const QByteArray& base = bases[static_cast<std::size_t>(i) % bases.size()];
        QByteArray input;
        if (i % 2 == 0) {
            Record parsed;
            QString error;
            ASSERT_TRUE(parse_record_text(base, parsed, error));
            const int rounds = static_cast<int>(rng.randi_range(1, 6));
            for (int r = 0; r < rounds; ++r) snapshot_mangler::mangle(parsed, rng, 4);
            input = GameStateContract::to_save_text(parsed);
        } else {
            input = snapshot_mangler::mangle_bytes(base, rng);
        }
        save_fuzz::Outcome outcome = save_fuzz::Outcome::Refused;
        ASSERT_NO_THROW(outcome = save_fuzz::run_pipeline(input)) << input.left(200).toStdString();
        ASSERT_NE(outcome, save_fuzz::Outcome::RoundTripBroken) << input.toStdString();
        (outcome == save_fuzz::Outcome::Accepted ? accepted : refused)++;
    }
    // Both kinds must really occur, or the corpus tests nothing.
    EXPECT_GT(accepted, 100);
    EXPECT_GT(refused, 100);
}
