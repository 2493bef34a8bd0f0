/*
 * Exercises saving, loading, backup rotation and setting files aside by running real saves in a
 * temporary folder and then reading back the bytes and states left there. The fixture supplies
 * numbered states and the slot's paths; files are prepared by separate managers or raw writes, so
 * the manager under test meets them as found on disk. Failure tests first record the steps of a
 * clean save in a scratch folder, look up the index of one named step, then arm the fault layer
 * with that index for the real slot. Layer and clock must therefore be set before the clean run,
 * and both folders need the same file history. The last tests use the disk layer directly and
 * check the promises the writer builds on.
 */
#include "save/save_manager.h"

#include "save/faulty_file_layer.h"
#include "save/game_state_contract.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A distinct, valid game state per generation.
Record state(int generation) {
    Record s = GameStateContract::empty_snapshot();
    // Keeps the day within the accepted 1 to 120: generation 3 gives day 4, 119 gives 120, and 120
    // wraps back to 1. The water quantity on the next line does not wrap, so it still tells such
    // generations apart.
    s["calendar"]["day"] = generation % 120 + 1;
    s["inventory"]["quantities"]["clean_water"] = generation;
    s["threat"]["pressure"] = generation % 100;
    return s;
}

// What a load gives back for a state, apart from the time stamp.
nlohmann::json comparable(Record snapshot) {
    // The snapshot is a by-value copy, so erasing the stamp leaves the caller's record alone. The
    // object check keeps erase by key, which throws on other JSON types, from ending the test.
    if (snapshot.is_object()) snapshot.erase("saved_at_unix");
    // Expected and loaded states both pass through the same normalization, so a hand-built state
    // can equal one that was read from disk. nlohmann::json keeps object keys sorted, so insertion
    // order does not affect the comparison.
    return nlohmann::json(GameStateContract::normalized_snapshot(snapshot));
}

QByteArray read_file(const QString& path) {
    QFile f(path);
    // A file that cannot be opened reads as empty bytes, so a missing file, a folder and an empty
    // file look alike here. Tests that care about the difference also check existence or the error
    // text.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

void write_file(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // A fatal assertion returns only from this helper; the calling test carries on and has the
    // failure recorded. The bytes are flushed when the QFile is destroyed at the end of the
    // function.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Holds one slot in a temporary folder, with the names of its companion files. The members are
// public because the table tests pass the fixture by reference into lambdas, where protected
// members of the base could not be reached.
class SaveManagerTest : public ::testing::Test {
public:
    QString p() const { return dir->filePath("save_v1.json"); }
    QString tmp() const { return p() + ".tmp"; }
    QString bak() const { return p() + ".bak"; }
    QString next() const { return p() + ".bak.next"; }
    bool exists(const QString& path) const { return QFile::exists(path); }
    // The files set aside beside the slot, by name, with their bytes.
    QMap<QString, QByteArray> aside() const {
        QMap<QString, QByteArray> files;
        // Lists plain files only, so a folder that was set aside would not appear. QMap orders the
        // result by name, which is what lets tests use firstKey() and compare keys() with a fixed
        // list.
        for (const QString& name : QDir(dir->path()).entryList(QDir::Files)) {
            if (name.contains(".broken-") || name.contains(".newer-"))
                files[name] = read_file(dir->filePath(name));
        }
        return files;
    }

    Record load(const SaveManager::ExtraValidator& extra = {}) {
        // Loads with a new manager on the real disk, so neither an installed fault layer nor
        // anything a writer remembers about its own commits can influence the answer.
        SaveManager fresh;
        return fresh.load_snapshot(p(), extra);
    }
    void save_clean(int generation) {
        // Saves with a throwaway manager. To the manager under test the result is someone else's
        // file, which it has not judged before.
        SaveManager clean;
        ASSERT_TRUE(clean.save_snapshot(state(generation), p()));
    }
    // Produces the text of a valid save without going through a SaveManager, for planting files by
    // hand or editing them before they are planted.
    QByteArray valid_text(int generation) {
        Record s = GameStateContract::normalized_snapshot(state(generation));
        return GameStateContract::to_save_text(s);
    }

    // Gives table rows an empty folder within one test. Replacing the pointer destroys the old
    // QTemporaryDir, which deletes its folder, so paths taken earlier no longer point at anything.
    void fresh_dir() { dir = std::make_unique<QTemporaryDir>(); }

    std::unique_ptr<QTemporaryDir> dir = std::make_unique<QTemporaryDir>();
    SaveManager manager;
};

}  // namespace

TEST_F(SaveManagerTest, FirstSaveThenSecondSaveRotatesTheBackup) {
    QStringList completed;
    QObject::connect(&manager, &SaveManager::save_completed,
                     [&](const QString& path) { completed << path; });
    // Taken before the save so that the stamp in the file can be checked: it must be this second
    // or later, which shows that saving sets the time.
    const qint64 before = QDateTime::currentSecsSinceEpoch();

    ASSERT_TRUE(manager.save_snapshot(state(1), p()));
    EXPECT_TRUE(exists(p()));
    EXPECT_FALSE(exists(bak()));
    EXPECT_FALSE(exists(tmp()));
    const Record first = load();
    EXPECT_GE(rec::get_int(rec::get_record(first, "snapshot"), "saved_at_unix"), before);

    ASSERT_TRUE(manager.save_snapshot(state(2), p()));
    EXPECT_FALSE(exists(tmp()));
    EXPECT_FALSE(exists(next()));
    EXPECT_EQ(completed, QStringList({p(), p()}));

    const Record loaded = load();
    EXPECT_TRUE(rec::get_flag(loaded, "ok"));
    // The fallback value is true, so an answer that lacks the flag fails here as well instead of
    // passing as false.
    EXPECT_FALSE(rec::get_flag(loaded, "used_backup", true));
    EXPECT_EQ(rec::get_text(loaded, "path"), p());
    EXPECT_EQ(comparable(rec::get_record(loaded, "snapshot")), comparable(state(2)));

    // With the save gone, the load has to take the backup. That must hold generation 1, the save
    // that the second one displaced.
    QFile::remove(p());
    const Record from_backup = load();
    EXPECT_TRUE(rec::get_flag(from_backup, "used_backup"));
    EXPECT_EQ(rec::get_text(from_backup, "path"), bak());
    EXPECT_EQ(comparable(rec::get_record(from_backup, "snapshot")), comparable(state(1)));
}

TEST_F(SaveManagerTest, WrittenFileIsSortedTabIndentedJson) {
    ASSERT_TRUE(manager.save_snapshot(state(3), p()));
    const QByteArray text = read_file(p());
    // Generation 3 gives day 4. Other tests replace the literal text "save_version": 3 inside a
    // save to fake another version, so the spacing after the colon matters to them too.
    EXPECT_TRUE(text.startsWith("{\n\t\"calendar\": {\n\t\t\"day\": 4,"));
    EXPECT_TRUE(text.contains("\t\"save_version\": 3,"));
    EXPECT_TRUE(text.contains("\"rng_state\": \"0\""));
}

TEST_F(SaveManagerTest, NoFilesGivesBothReasons) {
    QString failed;
    QObject::connect(&manager, &SaveManager::load_failed,
                     [&](const QString&, const QString& message) { failed = message; });
    // Uses the fixture's manager instead of load(), because the signal is connected to this
    // object. The signal and the returned record must carry the same text, and the path stays that
    // of the main save when both files fail.
    const Record r = manager.load_snapshot(p());
    EXPECT_FALSE(rec::get_flag(r, "ok", true));
    EXPECT_EQ(rec::get_text(r, "error"), "主存档不可用：文件不存在；备份不可用：文件不存在");
    EXPECT_EQ(failed, rec::get_text(r, "error"));
    EXPECT_FALSE(rec::has(r, "snapshot"));
    EXPECT_EQ(rec::get_text(r, "path"), p());
}

TEST_F(SaveManagerTest, HasSaveLooksAtTheSaveAndTheBackupOnly) {
    EXPECT_FALSE(manager.has_save(p()));
    write_file(tmp(), valid_text(1));
    write_file(p() + ".broken-20260101-080000", valid_text(1));
    EXPECT_FALSE(manager.has_save(p()));
    // Only existence counts: a backup that is not even JSON still makes the slot count as having a
    // save, while a valid temporary file or a file set aside does not.
    write_file(bak(), "not even json");
    EXPECT_TRUE(manager.has_save(p()));
}

TEST_F(SaveManagerTest, DeleteRemovesEveryCompanionAndKeepsWhatWasSetAside) {
    // Deleting a slot that has no files succeeds, so a caller need not ask first whether there is
    // anything to delete.
    EXPECT_TRUE(manager.delete_save(p()));
    for (const QString& f : {p(), bak(), tmp(), next()}) write_file(f, "x");
    const QString kept = p() + ".broken-20260101-080000";
    write_file(kept, "kept");
    EXPECT_TRUE(manager.delete_save(p()));
    for (const QString& f : {p(), bak(), tmp(), next()}) EXPECT_FALSE(exists(f));
    EXPECT_EQ(read_file(kept), "kept");
}

TEST_F(SaveManagerTest, RefusedSnapshotChangesNothing) {
    save_clean(1);
    const QByteArray before = read_file(p());
    QString message;
    QObject::connect(&manager, &SaveManager::save_failed,
                     [&](const QString&, const QString& m) { message = m; });

    bool extra_called = false;
    Record broken = state(2);
    // Two faults at once, to show that the built-in validation gathers its findings into one
    // message joined by "; " rather than stopping at the first one.
    broken["calendar"]["day"] = 0;
    broken["goals"] = "lost";
    EXPECT_FALSE(manager.save_snapshot(broken, p(), [&](const Record&) {
        extra_called = true;
        return QStringList();
    }));
    // The extra check does not run on a snapshot that the built-in validation has refused, so a
    // validator may count on the sections and ranges being in order.
    EXPECT_FALSE(extra_called);
    EXPECT_EQ(message,
              "存档校验失败：section must be a Dictionary: goals; calendar.day must be between 1 "
              "and 120");

    EXPECT_FALSE(manager.save_snapshot(state(2), p(), [](const Record&) {
        return QStringList({"first", "second"});
    }));
    EXPECT_EQ(message, "存档校验失败：first; second");
    // A root that is an array is refused as well. After all three refusals the save has its old
    // bytes and no backup has appeared, so the refusal comes before any rotation.
    EXPECT_FALSE(manager.save_snapshot(Record::array(), p()));
    EXPECT_EQ(read_file(p()), before);
    EXPECT_FALSE(exists(tmp()));
    EXPECT_FALSE(exists(bak()));
}

TEST_F(SaveManagerTest, BrokenSaveIsSetAsideAndTheBackupKept) {
    save_clean(1);
    save_clean(2);  // backup now holds 1
    // Cut off in the middle of a key, as an interrupted write might leave it. Generation 2 is lost
    // by this, and the backup with generation 1 is the last usable state.
    write_file(p(), "{\"save_version\": 3, \"calen");

    const Record loaded = load();
    EXPECT_TRUE(rec::get_flag(loaded, "used_backup"));
    EXPECT_EQ(rec::get_text(loaded, "path"), bak());
    EXPECT_EQ(comparable(rec::get_record(loaded, "snapshot")), comparable(state(1)));
    EXPECT_EQ(read_file(p()), "{\"save_version\": 3, \"calen");  // loading repairs nothing

    save_clean(3);
    // Must be fatal, because first() and firstKey() below may not be called on an empty map.
    ASSERT_EQ(aside().size(), 1);
    EXPECT_EQ(aside().first(), "{\"save_version\": 3, \"calen");
    EXPECT_TRUE(aside().firstKey().startsWith("save_v1.json.broken-"));
    EXPECT_EQ(comparable(rec::get_record(load(), "snapshot")), comparable(state(3)));
    // Removing generation 3 exposes the backup, which must still be generation 1. Had the broken
    // file been rotated like a normal save, the only usable older state would have been lost.
    QFile::remove(p());
    EXPECT_EQ(comparable(rec::get_record(load(), "snapshot")), comparable(state(1)));
}

TEST_F(SaveManagerTest, LeftoverTemporaryFileIsIgnoredAndReplaced) {
    save_clean(1);
    // The leftover is a complete, valid and higher generation, so the load must pass it over
    // because of its name and not because of its content.
    write_file(tmp(), valid_text(9));
    EXPECT_EQ(comparable(rec::get_record(load(), "snapshot")), comparable(state(1)));
    EXPECT_EQ(read_file(tmp()), valid_text(9));
    save_clean(2);
    EXPECT_FALSE(exists(tmp()));
    EXPECT_EQ(comparable(rec::get_record(load(), "snapshot")), comparable(state(2)));
}

TEST_F(SaveManagerTest, OlderVersionsAreMigratedOrRefused) {
    Record v2 = state(5);
    v2["save_version"] = 2;
    v2["shelter"]["gate"]["level"] = 2;
    // Written as text directly, since a normal save would not leave the old version number for the
    // load to find. The version 2 gate level must come back as the level of the hall, with the
    // version raised to 3.
    write_file(p(), GameStateContract::to_save_text(v2));
    Record loaded = load();
    ASSERT_TRUE(rec::get_flag(loaded, "ok"));
    EXPECT_EQ(loaded["snapshot"]["shelter"]["room_levels"]["hall"], 2);
    EXPECT_EQ(loaded["snapshot"]["save_version"], 3);

    Record v1 = state(5);
    // Version 1 has no migration, so it is refused with the message for an unsupported version and
    // not with the one for a newer game.
    v1["save_version"] = 1;
    write_file(p(), GameStateContract::to_save_text(v1));
    EXPECT_EQ(rec::get_text(load(), "error"),
              "主存档不可用：不支持的 save_version；备份不可用：文件不存在");
}

TEST_F(SaveManagerTest, TheExtraCheckRunsOnEveryFileRead) {
    save_clean(1);
    save_clean(2);
    int calls = 0;
    const auto reject_two = [&](const Record& s) {
        ++calls;
        return rec::get_int(s["inventory"]["quantities"], "clean_water") == 2
                   ? QStringList({"resident room does not match task: lin"})
                   : QStringList();
    };
    const Record loaded = load(reject_two);
    // One call for the save, generation 2, which the check refuses, and one for the backup,
    // generation 1, which it accepts.
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(rec::get_flag(loaded, "used_backup"));

    // The save that the check refuses is not rotated into the backup either.
    SaveManager writer;
    // The new snapshot has quantity 3 and passes. The old save on disk has 2, so it is set aside
    // instead of rotated, and the backup stays at generation 1.
    ASSERT_TRUE(writer.save_snapshot(state(3), p(), reject_two));
    EXPECT_EQ(comparable(rec::get_record(load(), "snapshot")), comparable(state(3)));
    EXPECT_EQ(comparable(GameStateContract::normalized_snapshot(
                  rec::get_record(SaveManager().read_candidate(bak(), {}), "snapshot"))),
              comparable(state(1)));
    EXPECT_EQ(aside().size(), 1);
}

// The corrupt-input table: what a load answers, and that the unusable file stays on disk.
TEST_F(SaveManagerTest, CorruptInputsFallBackAndKeepTheFile) {
    // One row per kind of damage: setup plants the files and the remaining fields give the
    // expected answer. The name is also read by the loop below, so its wording takes part in the
    // setup.
    struct Case {
        const char* name;
        std::function<void(SaveManagerTest&)> setup;
        bool ok;
        bool used_backup;
        const char* error;  // the whole message when not ok, else ""
    };
    const QByteArray good = valid_text(7);
    QByteArray future = good;
    // Edits the finished text, so the version number is the only difference from a valid save.
    future.replace("\"save_version\": 3", "\"save_version\": 4");
    Record missing_section = GameStateContract::normalized_snapshot(state(7));
    missing_section.erase("goals");
    Record invalid = state(7);
    // One minute past the last accepted value, 1439, so the file parses well and fails only in
    // validation.
    invalid["calendar"]["time_minutes"] = 1440;

    const Case cases[] = {
        {"primary missing", [](SaveManagerTest&) {}, true, true, ""},
        {"zero bytes", [](SaveManagerTest& t) { write_file(t.p(), ""); }, true, true, ""},
        {"zeros at the right size",
         [&](SaveManagerTest& t) { write_file(t.p(), QByteArray(good.size(), '\0')); }, true, true,
         ""},
        {"truncated", [&](SaveManagerTest& t) { write_file(t.p(), good.left(good.size() / 3)); },
         true, true, ""},
        {"root is a list", [](SaveManagerTest& t) { write_file(t.p(), "[1, 2]"); }, true, true, ""},
        {"fails validation",
         [&](SaveManagerTest& t) { write_file(t.p(), GameStateContract::to_save_text(invalid)); },
         true, true, ""},
        {"future version", [&](SaveManagerTest& t) { write_file(t.p(), future); }, true, true, ""},
        {"unreadable", [](SaveManagerTest& t) { QDir().mkpath(t.p()); }, true, true, ""},
        {"missing section is filled from the defaults",
         [&](SaveManagerTest& t) {
             write_file(t.p(), GameStateContract::to_save_text(missing_section));
         },
         true, false, ""},
        {"temporary file newer than the save",
         [&](SaveManagerTest& t) {
             write_file(t.p(), good);
             write_file(t.tmp(), valid_text(8));
         },
         true, false, ""},
        {"backup corrupt too",
         [&](SaveManagerTest& t) {
             write_file(t.p(), good.left(10));
             write_file(t.bak(), QByteArray(40, '\0'));
         },
         false, false, "主存档不可用：JSON 解析失败；备份不可用：JSON 解析失败"},
        {"future version, backup fails validation",
         [&](SaveManagerTest& t) {
             write_file(t.p(), future);
             write_file(t.bak(), GameStateContract::to_save_text(invalid));
         },
         false, false,
         "主存档不可用：存档来自更新版本的游戏；备份不可用：calendar.time_minutes must be "
         "between 0 and 1439"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_dir();
        // A row whose name contains "backup" gets no ready-made backup and plants its own.
        // Renaming a row can therefore change what is on disk: with the word added to "zero
        // bytes", that row would have nothing to fall back on.
        if (std::string(c.name).find("backup") == std::string::npos) write_file(bak(), good);
        c.setup(*this);
        QMap<QString, QByteArray> before;
        // Records the bytes after setup. The same three files are compared after the load, which
        // must not repair, move or delete anything, whether or not it succeeds.
        for (const QString& f : {p(), bak(), tmp()}) before[f] = read_file(f);

        const Record r = load();
        EXPECT_EQ(rec::get_flag(r, "ok"), c.ok);
        EXPECT_EQ(rec::get_flag(r, "used_backup"), c.used_backup);
        if (c.ok) {
            // Both the main save and the ready-made backup are generation 7, hence day 8. The
            // newer temporary file is generation 8 with day 9, so reading it by mistake would show
            // here.
            EXPECT_EQ(rec::get_int(rec::get_record(r, "snapshot")["calendar"], "day"), 8);
        } else {
            EXPECT_EQ(rec::get_text(r, "error"), c.error);
        }
        for (const QString& f : {p(), bak(), tmp()}) EXPECT_EQ(read_file(f), before[f]);
    }
}

TEST_F(SaveManagerTest, UnusableFileMessagesPerCause) {
    // Covers text that is empty, has the wrong root or lacks a version. The 300000 open brackets
    // must end in a parse error rather than exhaust the stack, and 1e999 is beyond the range of a
    // double, which also counts as a parse error.
    const struct {
        QByteArray bytes;
        const char* error;
    } cases[] = {
        {"", "JSON 解析失败"},
        {"\"text\"", "JSON 根节点不是对象"},
        {"{}", "不支持的 save_version"},
        {QByteArray(300000, '['), "JSON 解析失败"},
        {"{\"save_version\": 3, \"calendar\": {\"year\": 1, \"day\": 1, \"time_minutes\": 1e999}}",
         "JSON 解析失败"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        EXPECT_EQ(rec::get_text(SaveManager::check_candidate_text(c.bytes, {}), "error"), c.error);
    }
    EXPECT_EQ(rec::get_text(manager.read_candidate(p(), {}), "error"), "文件不存在");
    // A folder at the save's path exists but cannot be read as a file, so it must give a different
    // message from the missing file just above.
    QDir().mkpath(p());
    EXPECT_EQ(rec::get_text(manager.read_candidate(p(), {}), "error"), "无法读取文件");
}

// Named failures: the message, and what stays on disk (P save, B backup, T temporary file).
TEST_F(SaveManagerTest, FailuresAtEachStageLeaveTheDocumentedFiles) {
    using F = FaultyFileLayer;
    // One row per failing step: how the step fails, what it leaves behind, and which generations
    // must remain in the save and the backup. Before each attempt these are 2 and 1; the failed
    // save would have been 3.
    struct Case {
        const char* name;
        const char* step;  // the step of the clean run to hit
        F::Mode mode;
        F::Leaves leaves;
        const char* message_prefix;
        int p_generation;  // -1: no save file
        int b_generation;
        bool hard_links = true;  // off: the backup candidate is a copy
    };
    // Up to the making of the backup candidate, a failure leaves 2 and 1. When the backup rename
    // fails, the old backup has already been removed, so generation 1 is gone and both files must
    // hold 2. The two copy rows turn hard links off, because with links no copy step would take
    // place.
    const Case cases[] = {
        {"temporary file not created", "write:save_v1.json.tmp", F::Mode::Fail, F::Leaves::Nothing,
         "无法创建临时存档：", 2, 1},
        {"short write", "write:save_v1.json.tmp", F::Mode::Fail, F::Leaves::Half,
         "无法创建临时存档：", 2, 1},
        {"sync error", "write:save_v1.json.tmp", F::Mode::Fail, F::Leaves::All,
         "无法创建临时存档：", 2, 1},
        {"write claims success but is short", "write:save_v1.json.tmp", F::Mode::Lie,
         F::Leaves::Half, "临时存档复核失败：JSON 解析失败", 2, 1},
        {"backup link and copy fail", "copy:save_v1.json.bak.next", F::Mode::Fail, F::Leaves::Half,
         "无法更新有效备份", 2, 1, false},
        {"backup copy is short", "copy:save_v1.json.bak.next", F::Mode::Lie, F::Leaves::Half,
         "无法更新有效备份", 2, 1, false},
        {"backup rename fails", "rename:save_v1.json.bak", F::Mode::Fail, F::Leaves::Nothing,
         "无法更新有效备份", 2, 2},
        {"commit rename fails", "rename:save_v1.json", F::Mode::Fail, F::Leaves::Nothing,
         "无法提交临时存档：", 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_dir();
        save_clean(1);
        save_clean(2);

        auto layer = std::make_shared<F>();
        layer->hard_links = c.hard_links;
        layer->arm({});
        SaveManager probe;
        probe.set_file_layer(layer);
        {
            // The clean run happens in another folder but with the same file name and the same two
            // earlier saves. Steps are logged by file name without folder, so the index found here
            // fits the real slot too.
            QTemporaryDir scratch;
            const QString sp = scratch.filePath("save_v1.json");
            ASSERT_TRUE(SaveManager().save_snapshot(state(1), sp));
            ASSERT_TRUE(SaveManager().save_snapshot(state(2), sp));
            ASSERT_TRUE(probe.save_snapshot(state(3), sp));
        }
        // List lookup compares whole entries, so "rename:save_v1.json" does not match the rename
        // to the ".bak" name. An unknown step gives -1, which the next line turns into a failure
        // that prints the log.
        const int step = layer->log().indexOf(QString::fromLatin1(c.step));
        ASSERT_GE(step, 0) << layer->log().join(' ').toStdString();

        layer->arm({step, c.mode, c.leaves, false});
        QString message;
        // Connected after the clean run, so the message can only come from the save that is meant
        // to fail.
        QObject::connect(&probe, &SaveManager::save_failed,
                         [&](const QString&, const QString& m) { message = m; });
        EXPECT_FALSE(probe.save_snapshot(state(3), p()));
        EXPECT_TRUE(message.startsWith(QString::fromUtf8(c.message_prefix)))
            << message.toStdString();
        EXPECT_FALSE(exists(tmp()));
        EXPECT_FALSE(exists(next()));
        SaveManager reader;
        // Reads each file on its own instead of calling load(), whose fallback to the backup could
        // hide an unusable main save.
        EXPECT_EQ(comparable(rec::get_record(reader.read_candidate(p(), {}), "snapshot")),
                  comparable(state(c.p_generation)));
        EXPECT_EQ(comparable(rec::get_record(reader.read_candidate(bak(), {}), "snapshot")),
                  comparable(state(c.b_generation)));
    }
}

// An unusable old save that cannot be moved aside stops the save with its own message; the
// broken file, the backup and nothing else stay.
TEST_F(SaveManagerTest, BrokenSaveThatCannotBeSetAsideFailsWithItsOwnMessage) {
    for (const char* step : {"rename:save_v1.json.broken-20260101-080000"}) {
        SCOPED_TRACE(step);
        fresh_dir();
        save_clean(1);
        save_clean(2);
        write_file(p(), "{\"save_version\": 3, \"calen");
        auto layer = std::make_shared<FaultyFileLayer>();
        SaveManager writer;
        writer.set_file_layer(layer);
        // The stamp is part of the name a file is set aside under, and so of the step's name. A
        // fixed clock makes it known in advance and equal in the clean and the failing run.
        writer.set_clock([] { return QDateTime(QDate(2026, 1, 1), QTime(8, 0)); });
        {
            QTemporaryDir scratch;
            const QString sp = scratch.filePath("save_v1.json");
            ASSERT_TRUE(SaveManager().save_snapshot(state(1), sp));
            ASSERT_TRUE(SaveManager().save_snapshot(state(2), sp));
            // The scratch save has to be broken in the same way, otherwise the clean run would
            // rotate it and the rename looked for below would not appear in the log.
            write_file(sp, "{\"save_version\": 3, \"calen");
            layer->arm({});
            ASSERT_TRUE(writer.save_snapshot(state(3), sp));
        }
        const int at = layer->log().indexOf(QString::fromLatin1(step));
        ASSERT_GE(at, 0) << layer->log().join(' ').toStdString();
        layer->arm({at, FaultyFileLayer::Mode::Fail});
        QString message;
        QObject::connect(&writer, &SaveManager::save_failed,
                         [&](const QString&, const QString& m) { message = m; });
        EXPECT_FALSE(writer.save_snapshot(state(3), p()));
        EXPECT_EQ(message, "无法将损坏的旧存档移到一旁：operation not permitted");
        EXPECT_EQ(read_file(p()), "{\"save_version\": 3, \"calen");
        EXPECT_FALSE(exists(tmp()));
        EXPECT_TRUE(aside().isEmpty());
        const Record loaded = load();
        // The broken file stayed in place, so the load falls back to generation 1. The failed save
        // must not have touched that backup.
        EXPECT_TRUE(rec::get_flag(loaded, "used_backup"));
        EXPECT_TRUE(comparable(rec::get_record(loaded, "snapshot")) == comparable(state(1)));
    }
}

TEST_F(SaveManagerTest, FailedCommitRestoresTheSaveFromTheBackup) {
    save_clean(1);
    save_clean(2);
    auto layer = std::make_shared<FaultyFileLayer>();
    layer->arm({});
    manager.set_file_layer(layer);
    // Clean run to find the commit rename, on a copy of the same disk state.
    {
        QTemporaryDir scratch;
        const QString sp = scratch.filePath("save_v1.json");
        ASSERT_TRUE(SaveManager().save_snapshot(state(1), sp));
        ASSERT_TRUE(SaveManager().save_snapshot(state(2), sp));
        ASSERT_TRUE(manager.save_snapshot(state(3), sp));
    }
    const int commit = layer->log().lastIndexOf("rename:save_v1.json");
    layer->arm({commit, FaultyFileLayer::Mode::Fail});
    EXPECT_FALSE(manager.save_snapshot(state(3), p()));
    // The old save was already moved into the backup; the slot gets a copy of it back.
    EXPECT_EQ(read_file(p()), read_file(bak()));
    EXPECT_EQ(comparable(rec::get_record(load(), "snapshot")), comparable(state(2)));
}

namespace {

// The real disk, except that a temporary file reads back re-indented: other bytes, same save.
class ReindentingLayer : public DiskSaveFileLayer {
public:
    ReadStatus read(const QString& path, QByteArray& out) override {
        const ReadStatus status = DiskSaveFileLayer::read(path, out);
        // Tabs are only indentation in these files, so the JSON keeps its meaning while the bytes
        // no longer match what was written. Other paths read back unchanged.
        if (status == ReadStatus::Ok && path.endsWith(".tmp")) out.replace('\t', "  ");
        return status;
    }
};

}  // namespace

// The extra check runs once per save when the other files hold bytes whose verdict is known,
// and again for every file that holds anything else.
TEST_F(SaveManagerTest, KnownBytesAreNotCheckedAgain) {
    int calls = 0;
    const auto counting = [&](const Record&) {
        ++calls;
        return QStringList();
    };
    // Resets the counter, saves, and returns how often the extra check ran during that one save.
    const auto save_with = [&](SaveManager& writer, int generation) {
        calls = 0;
        EXPECT_TRUE(writer.save_snapshot(state(generation), p(), counting));
        return calls;
    };
    SaveManager writer;
    // The single call is for the snapshot itself. The temporary file reads back as the bytes just
    // produced from it, so it shares that verdict.
    EXPECT_EQ(save_with(writer, 1), 1);  // nothing on disk yet
    EXPECT_EQ(save_with(writer, 2), 1);  // the old save is this writer's own last commit

    EXPECT_EQ(save_with(writer, 3), 1);  // and the backup is the save it rotated there itself

    // Someone else's save and backup are checked in full (the backup before it is replaced, so
    // an unusable one can be kept), and so are files changed since this writer's last commit.
    SaveManager other;
    // Three calls: the new snapshot, the old save and the old backup, since this manager wrote
    // neither file. The first writer then also needs three, because its last commit is no longer
    // what the slot holds, and is back to one on its next save.
    EXPECT_EQ(save_with(other, 4), 3);
    EXPECT_EQ(save_with(writer, 5), 3);
    EXPECT_EQ(save_with(writer, 6), 1);

    // A commit judged without the extra check does not vouch for a save that asks for it.
    SaveManager plain;
    ASSERT_TRUE(plain.save_snapshot(state(7), p()));
    ASSERT_TRUE(plain.save_snapshot(state(8), p()));
    // The plain manager wrote both files itself, but judged them without the extra check. Both are
    // checked again along with the new snapshot, which makes three.
    EXPECT_EQ(save_with(plain, 9), 3);

    // A temporary file that reads back as other bytes is read and checked as it stands.
    SaveManager reindented;
    reindented.set_file_layer(std::make_shared<ReindentingLayer>());
    // Four calls: the snapshot, the temporary file because its bytes differ, and the old save and
    // backup that this manager did not write.
    EXPECT_EQ(save_with(reindented, 10), 4);
    EXPECT_EQ(comparable(rec::get_record(load(), "snapshot")), comparable(state(10)));
    EXPECT_EQ(comparable(rec::get_record(SaveManager().read_candidate(bak(), {}), "snapshot")),
              comparable(state(9)));
}

// What text cannot hold never shares the verdict of the snapshot it was written from.
TEST_F(SaveManagerTest, SnapshotsTheTextCannotHoldAreCheckedAsWritten) {
    // A NaN passes a check that wants "not null"; the file holds null.
    Record lossy = state(1);
    // JSON has no NaN, so the text holds null in its place. The check below accepts the number in
    // memory and refuses the null, so only a check of the file as written can catch the loss.
    lossy["shelter"]["fireplace"]["last_report"] = Record{{"warmth", std::nan("")}};
    const auto wants_a_number = [](const Record& s) {
        const Record* report = rec::find(s["shelter"]["fireplace"], "last_report");
        const Record* warmth = report ? rec::find(*report, "warmth") : nullptr;
        return warmth && warmth->is_null()
                   ? QStringList{"shelter.fireplace.last_report.warmth must be a number"}
                   : QStringList();
    };
    QString message;
    QObject::connect(&manager, &SaveManager::save_failed,
                     [&](const QString&, const QString& m) { message = m; });
    EXPECT_FALSE(manager.save_snapshot(lossy, p(), wants_a_number));
    // The prefix names the recheck of the temporary file, which shows that the snapshot itself had
    // passed. The file is then removed and nothing is committed.
    EXPECT_EQ(message, "临时存档复核失败：shelter.fireplace.last_report.warmth must be a number");
    EXPECT_FALSE(exists(p()));
    EXPECT_FALSE(exists(tmp()));

    // Broken UTF-8 is written replaced; the file is checked as it reads, and kept.
    Record replaced = state(2);
    replaced["shelter"]["fireplace"]["last_report"] = Record{{"note", std::string("\xff\xfe")}};
    int calls = 0;
    ASSERT_TRUE(manager.save_snapshot(replaced, p(), [&](const Record&) {
        ++calls;
        return QStringList();
    }));
    // One call for the snapshot and one for the file, since the replaced text no longer stands for
    // the same record. Each of the two invalid bytes becomes one replacement character, the three
    // bytes ef bf bd.
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(read_file(p()).contains("\"note\": \"\xef\xbf\xbd\xef\xbf\xbd\""));
}

// The backup candidate is a second name of the save file where the file system has hard links,
// and a durable copy where it does not; the backup ends the same either way.
TEST_F(SaveManagerTest, BackupCandidateIsALinkWhereTheDiskAllowsIt) {
    for (const bool links : {true, false}) {
        SCOPED_TRACE(links ? "hard links" : "no hard links");
        fresh_dir();
        auto layer = std::make_shared<FaultyFileLayer>();
        layer->hard_links = links;
        SaveManager writer;
        writer.set_file_layer(layer);
        ASSERT_TRUE(writer.save_snapshot(state(1), p()));
        const QByteArray first = read_file(p());
        // Arming with no fault also restarts the log, so the expected list covers the second save
        // alone.
        layer->arm({});
        ASSERT_TRUE(writer.save_snapshot(state(2), p()));
        // Order matters: the new state is fully written before the backup is touched, and the
        // commit rename comes last. Removals are logged even when there is nothing to remove, and
        // a refused link still appears before the copy that replaces it.
        const QStringList expected =
            links ? QStringList{"remove:save_v1.json.tmp",      "write:save_v1.json.tmp",
                                "remove:save_v1.json.bak.next", "link:save_v1.json.bak.next",
                                "remove:save_v1.json.bak",      "rename:save_v1.json.bak",
                                "rename:save_v1.json"}
                  : QStringList{"remove:save_v1.json.tmp",      "write:save_v1.json.tmp",
                                "remove:save_v1.json.bak.next", "link:save_v1.json.bak.next",
                                "copy:save_v1.json.bak.next",   "remove:save_v1.json.bak",
                                "rename:save_v1.json.bak",      "rename:save_v1.json"};
        EXPECT_EQ(layer->log(), expected);
        EXPECT_EQ(read_file(bak()), first);
        EXPECT_FALSE(exists(next()));
        EXPECT_EQ(comparable(rec::get_record(load(), "snapshot")), comparable(state(2)));
    }
}

#ifdef Q_OS_UNIX
// The disk's link shares the file; a write to a shared name never reaches the other name.
TEST(DiskSaveFileLayer, HardLinkSharesTheFileAndWritesNeverGoThroughIt) {
    QTemporaryDir dir;
    const QString a = dir.filePath("a"), b = dir.filePath("b");
    DiskSaveFileLayer disk;
    QString error;
    ASSERT_TRUE(disk.write_durably(a, "first", error));
    ASSERT_TRUE(disk.hard_link(a, b, error)) << error.toStdString();
    EXPECT_EQ(QFileInfo(b).size(), 5);
    EXPECT_FALSE(disk.hard_link(a, b, error));  // an existing name is never replaced
    EXPECT_FALSE(error.isEmpty());

    QByteArray text;
    // Both names share one file at this point, so the write has to give b a new file instead of
    // overwriting in place. Otherwise writing one name of a linked save would change its backup
    // candidate too.
    ASSERT_TRUE(disk.write_durably(b, "second", error));
    ASSERT_EQ(disk.read(a, text), SaveFileLayer::ReadStatus::Ok);
    EXPECT_EQ(text, "first");
    ASSERT_TRUE(disk.copy_durably(b, a, error));
    // Links a again after the copy, to repeat the check from the other side: writing the original
    // name must leave the linked one at "second".
    ASSERT_TRUE(disk.hard_link(a, b + ".2", error));
    ASSERT_TRUE(disk.write_durably(a, "third", error));
    ASSERT_EQ(disk.read(b + ".2", text), SaveFileLayer::ReadStatus::Ok);
    EXPECT_EQ(text, "second");
}
#endif

// What the writer relies on from the disk: a missing file reads as missing and counts as
// removed, a folder is neither readable nor removable, and a write that cannot create its file
// says why.
TEST(DiskSaveFileLayer, MissingFilesFoldersAndFailedWrites) {
    QTemporaryDir dir;
    DiskSaveFileLayer disk;
    QString error;
    // Starts with content so that the read of a missing file is seen to clear it; a caller must
    // not be left with bytes from an earlier read.
    QByteArray text = "stale";
    const QString missing = dir.filePath("missing.json");
    EXPECT_FALSE(disk.exists(missing));
    EXPECT_EQ(disk.read(missing, text), SaveFileLayer::ReadStatus::Missing);
    EXPECT_TRUE(text.isEmpty());
    EXPECT_TRUE(disk.remove(missing, error));
    EXPECT_TRUE(disk.remove(dir.filePath("no_folder/missing.json"), error));

    const QString folder = dir.filePath("folder");
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(disk.exists(folder));
    EXPECT_EQ(disk.read(folder, text), SaveFileLayer::ReadStatus::Unreadable);
    EXPECT_FALSE(disk.remove(folder, error));
    EXPECT_FALSE(error.isEmpty());

    // Emptied because the failed removal above filled it; the reason checked next must come from
    // the write.
    error.clear();
    EXPECT_FALSE(disk.write_durably(dir.filePath("no_folder/save.json"), "{}", error));
    EXPECT_FALSE(error.isEmpty());

    const QByteArray big(300000, 'x');  // larger than one read
    ASSERT_TRUE(disk.write_durably(dir.filePath("big"), big, error));
    ASSERT_EQ(disk.read(dir.filePath("big"), text), SaveFileLayer::ReadStatus::Ok);
    EXPECT_EQ(text, big);
}

// Every file set aside keeps a name of its own, however many come in the same second, and the
// writer reports each one it moved.
TEST_F(SaveManagerTest, EachFileSetAsideGetsItsOwnName) {
    // The clock stands still, so the three files would all get the same stamp. The first takes the
    // plain name and the later ones get -2 and -3.
    const auto fixed = [] { return QDateTime(QDate(2026, 3, 18), QTime(14, 25, 1)); };
    SaveManager writer;
    writer.set_clock(fixed);
    save_clean(1);
    QStringList broken;
    for (int i = 0; i < 3; ++i) {
        broken << QStringLiteral("{ broken %1").arg(i);
        write_file(p(), broken.last().toUtf8());
        ASSERT_TRUE(writer.save_snapshot(state(2 + i), p()));
        // Taking the list also empties it: each round reports one file, not one, two and three.
        EXPECT_EQ(writer.take_set_aside_files().size(), 1);
    }
    EXPECT_TRUE(writer.take_set_aside_files().isEmpty());
    const QMap<QString, QByteArray> kept = aside();
    EXPECT_EQ(kept.keys(), (QStringList{"save_v1.json.broken-20260318-142501",
                                        "save_v1.json.broken-20260318-142501-2",
                                        "save_v1.json.broken-20260318-142501-3"}));
    EXPECT_EQ(kept.value("save_v1.json.broken-20260318-142501"), broken[0].toUtf8());
    EXPECT_EQ(kept.value("save_v1.json.broken-20260318-142501-3"), broken[2].toUtf8());

    // A name promised earlier is used when still free, and never one that is taken.
    QString moved_to, error;
    write_file(tmp(), "spare");
    // The promised name is already held by the first broken save. The call must fall back to a
    // name built from the temporary file's own, leaving the earlier file's bytes as they were.
    ASSERT_TRUE(writer.set_aside(tmp(), SaveManager::ASIDE_BROKEN, moved_to, error,
                                 p() + ".broken-20260318-142501"));
    EXPECT_EQ(QFileInfo(moved_to).fileName(), "save_v1.json.tmp.broken-20260318-142501");
    EXPECT_EQ(read_file(p() + ".broken-20260318-142501"), broken[0].toUtf8());
    // The file was moved away by the call before. A missing source counts as success, and the
    // empty target tells the caller that nothing was moved.
    ASSERT_TRUE(writer.set_aside(tmp(), SaveManager::ASIDE_BROKEN, moved_to, error));
    EXPECT_TRUE(moved_to.isEmpty());  // nothing there any more
}

// A backup that cannot be used is set aside when the next save rotates the save into its
// place, not deleted; a usable one is replaced as always.
TEST_F(SaveManagerTest, AnUnusableBackupIsSetAsideByTheRotation) {
    // The length is given because the data starts with zero bytes, where a plain C string would
    // end. The 15 bytes are three zeros, eleven characters and the literal's own terminator.
    const QByteArray junk("\0\0\0 not a save", 15);
    save_clean(1);
    write_file(bak(), junk);
    SaveManager writer;
    ASSERT_TRUE(writer.save_snapshot(state(2), p()));
    EXPECT_EQ(aside().values(), QList<QByteArray>{junk});
    EXPECT_TRUE(aside().firstKey().startsWith("save_v1.json.bak.broken-"));
    EXPECT_EQ(writer.take_set_aside_files(), QStringList{dir->filePath(aside().firstKey())});
    EXPECT_EQ(comparable(rec::get_record(SaveManager().read_candidate(bak(), {}), "snapshot")),
              comparable(state(1)));
    // The next rotations replace good backups: nothing more is set aside.
    ASSERT_TRUE(writer.save_snapshot(state(3), p()));
    // A manager that did not write the files has to judge the backup from its content, finds it
    // usable and lets it be replaced.
    ASSERT_TRUE(SaveManager().save_snapshot(state(4), p()));
    EXPECT_EQ(aside().size(), 1);

    // A backup that cannot be moved aside stops the save with its own message; the slot stays.
    fresh_dir();
    save_clean(1);
    write_file(bak(), junk);
    auto layer = std::make_shared<FaultyFileLayer>();
    SaveManager failing;
    failing.set_file_layer(layer);
    failing.set_clock([] { return QDateTime(QDate(2026, 1, 1), QTime(8, 0)); });
    QString message;
    QObject::connect(&failing, &SaveManager::save_failed,
                     [&](const QString&, const QString& m) { message = m; });
    {
        QTemporaryDir scratch;
        const QString sp = scratch.filePath("save_v1.json");
        ASSERT_TRUE(SaveManager().save_snapshot(state(1), sp));
        // The scratch slot needs the same unusable backup, or the clean run would have no rename
        // that sets it aside.
        write_file(sp + ".bak", junk);
        layer->arm({});
        ASSERT_TRUE(failing.save_snapshot(state(2), sp));
    }
    const int at = layer->log().indexOf("rename:save_v1.json.bak.broken-20260101-080000");
    ASSERT_GE(at, 0) << layer->log().join(' ').toStdString();
    layer->arm({at, FaultyFileLayer::Mode::Fail});
    EXPECT_FALSE(failing.save_snapshot(state(2), p()));
    EXPECT_EQ(message, "无法将损坏的备份移到一旁：operation not permitted");
    EXPECT_EQ(read_file(bak()), junk);
    EXPECT_FALSE(exists(next()));
    // The failure comes before the commit, so the slot still holds generation 1 and the unusable
    // backup keeps its place and bytes.
    EXPECT_EQ(comparable(rec::get_record(load(), "snapshot")), comparable(state(1)));
}

// A save written by a newer version of the game says so, and is set aside under its own kind.
TEST_F(SaveManagerTest, ASaveFromANewerVersionIsNamedAndKept) {
    QByteArray newer = valid_text(4);
    newer.replace("\"save_version\": 3", "\"save_version\": 4");
    EXPECT_TRUE(SaveManager::is_newer_version_text(newer));
    EXPECT_FALSE(SaveManager::is_newer_version_text(valid_text(4)));
    // Text that cannot be parsed does not count as newer, so a damaged file is kept as broken and
    // not under the newer kind.
    EXPECT_FALSE(SaveManager::is_newer_version_text("{ broken"));
    const Record verdict = SaveManager::check_candidate_text(newer, {});
    EXPECT_EQ(rec::get_text(verdict, "error"), "存档来自更新版本的游戏");
    EXPECT_TRUE(rec::get_flag(verdict, "newer_version"));

    write_file(p(), newer);
    EXPECT_EQ(manager.newer_version_files(p()), QStringList{p()});
    const Record loaded = load();
    EXPECT_FALSE(rec::get_flag(loaded, "ok", true));
    // The flag reaches the result of the load as well, so a caller can recognise this case without
    // comparing message texts.
    EXPECT_TRUE(rec::get_flag(loaded, "newer_version"));
    EXPECT_EQ(rec::get_text(loaded, "error"), "主存档不可用：存档来自更新版本的游戏；备份不可用：文件不存在");

    save_clean(5);
    EXPECT_EQ(aside().values(), QList<QByteArray>{newer});
    EXPECT_TRUE(aside().firstKey().startsWith("save_v1.json.newer-"));
    // The file set aside still holds the newer version, yet the list is empty: files moved out of
    // the slot are not reported.
    EXPECT_TRUE(manager.newer_version_files(p()).isEmpty());
}

// Why a save failed, where the disk said so: no space, no permission, or unknown.
TEST_F(SaveManagerTest, AFailedSaveKnowsItsCause) {
    using Cause = SaveFileLayer::Cause;
    for (const Cause cause : {Cause::NoSpace, Cause::NoPermission, Cause::Unknown}) {
        SCOPED_TRACE(int(cause));
        auto layer = std::make_shared<FaultyFileLayer>();
        SaveManager writer;
        writer.set_file_layer(layer);
        // Step numbers start at 0. A save first removes the old temporary file, step 0, and then
        // writes the new one, step 1.
        layer->arm({.step = 1, .mode = FaultyFileLayer::Mode::Fail, .cause = cause});  // the write
        EXPECT_FALSE(writer.save_snapshot(state(1), p()));
        EXPECT_EQ(writer.last_failure_cause(), cause);
        layer->arm({});
        EXPECT_TRUE(writer.save_snapshot(state(1), p()));
        // A successful save resets the cause, so it describes the latest attempt and not an
        // earlier failure.
        EXPECT_EQ(writer.last_failure_cause(), Cause::Unknown);
    }
}

#ifdef Q_OS_UNIX
// The real disk tells a full device from a refused one.
TEST(DiskSaveFileLayer, AFullDiskIsToldAsSuch) {
    // On Linux, writes to this device fail with "no space left", which gives a full disk without
    // filling one. Where the device does not exist the test is skipped.
    if (!QFileInfo::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    DiskSaveFileLayer disk;
    QString error;
    EXPECT_FALSE(disk.write_durably("/dev/full", QByteArray(4096, 'x'), error));
    EXPECT_EQ(disk.last_failure_cause(), SaveFileLayer::Cause::NoSpace) << error.toStdString();
    QTemporaryDir dir;
    EXPECT_FALSE(disk.write_durably(dir.filePath("no_folder/save.json"), "{}", error));
    // The same layer reported a full disk just before, so this also shows that a new failure
    // replaces the earlier cause. A missing folder is neither lack of space nor lack of
    // permission.
    EXPECT_EQ(disk.last_failure_cause(), SaveFileLayer::Cause::Unknown);
}
#endif
