/*
 * Writes small JSON files and loads them back by id, as plain records through GameData and as
 * typed catalogues through load_catalog; a last test checks the nesting limit of parse_record_text
 * on its own. The fixture points the static data root at a fresh temporary folder before each of
 * its tests and back at the source data afterwards. ErrorLogCapture objects collect what gets
 * reported, so they are created before the load under test.
 */
#include "common/config_loader.h"
#include "common/game_data.h"

#include "support/error_log_capture.h"
#include "support/test_paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class GameDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against an
        // unusable root.
        ASSERT_TRUE(dir_.isValid());
        // QFile does not create parent folders, so this one has to exist before write() is called.
        QDir(dir_.path()).mkpath(QStringLiteral("data/things"));
        GameData::set_root(dir_.path());
    }
    // The root is static and outlives the fixture, while dir_ deletes its folder on destruction;
    // without the reset, later tests would look for data in a folder that is gone.
    void TearDown() override { test_paths::use_source_data(); }
    // The path is relative to the root and includes the extension. The assertion returns from this
    // helper only, so the calling test is marked failed but runs on.
    void write(const QString& rel, const QByteArray& text) {
        QFile f(dir_.path() + "/" + rel);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    QTemporaryDir dir_;
};

TEST_F(GameDataTest, LoadsByIdUnderTheRoot) {
    write("data/things/a.json", R"({"name":"水","n":2})");
    const DataFile f = GameData::load("data/things/a");
    ASSERT_TRUE(f.ok());
    EXPECT_EQ(rec::get_text(f.record, "name"), QStringLiteral("水"));
    EXPECT_EQ(GameData::path_for("data/things/a"), dir_.path() + "/data/things/a.json");
    EXPECT_TRUE(GameData::exists("data/things/a.json"));
}

TEST_F(GameDataTest, MissingFileIsSilent) {
    ErrorLogCapture log;
    const DataFile f = GameData::load("data/things/none");
    EXPECT_EQ(f.status, DataFile::Status::Missing);
    EXPECT_TRUE(log.messages().isEmpty());
}

TEST_F(GameDataTest, MalformedJsonNamesFileAndPosition) {
    // The last input is unclosed and also nested far deeper than the parser accepts.
    const QByteArray bad_inputs[] = {"{\"a\": 1,", "", "\x00\x00\x00", "{\"a\": tru}",
                                     QByteArray(2000, '[')};
    int i = 0;
    for (const auto& text : bad_inputs) {
        // A separate name for each input means the error text cannot match by naming an earlier
        // file.
        const QString rel = QStringLiteral("data/things/bad%1.json").arg(i++);
        write(rel, text);
        ErrorLogCapture log;
        const DataFile f = GameData::load(rel);
        EXPECT_EQ(f.status, DataFile::Status::Malformed) << rel.toStdString();
        EXPECT_TRUE(f.error.contains(rel)) << f.error.toStdString();
        EXPECT_TRUE(f.error.contains("byte")) << f.error.toStdString();
        // A fatal check, because first() must not be called on an empty list.
        ASSERT_EQ(log.messages().size(), 1);
        EXPECT_EQ(log.messages().first(), f.error);
    }
}

// The smallest catalogue: how many slots its list held.
struct SlotCount {
    std::size_t entries = 0;
    // Counts the slots as they stand without looking inside them, so a null slot counts too.
    static SlotCount from_record(const Record& record) {
        return {rec::get_list(record, "definitions").size()};
    }
};

TEST_F(GameDataTest, CatalogueLoaderRefusesWhatHoldsNoDefinitionsList) {
    write("data/things/good.json", R"({"definitions": [{"id": "a"}, null]})");
    write("data/things/bad.json", R"({"definitions": [)");
    write("data/things/flat.json", R"({"goals": []})");
    write("data/things/object.json", R"({"definitions": {"a": 1}})");
    // The root itself is a list, so the definitions member inside its first element must not be
    // found.
    write("data/things/list.json", R"([{"definitions": []}])");
    struct Case {
        const char* id;
        const char* reason;  // empty when it loads; "byte" marks the parse error
    };
    const Case cases[] = {
        {"data/things/good", ""},
        {"data/things/none", "thing catalog is missing: data/things/none"},
        {"data/things/bad", "byte"},
        {"data/things/flat", "thing catalog must hold a definitions list: data/things/flat"},
        {"data/things/object", "thing catalog must hold a definitions list: data/things/object"},
        {"data/things/list", "thing catalog must hold a definitions list: data/things/list"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const QString expected = QString::fromUtf8(c.reason);
        // The parser's exact wording is not pinned; "byte" only selects the looser contains()
        // check.
        const bool parse_error = expected == QLatin1String("byte");
        {
            // Given somewhere to put it, the reason goes there; only the parse error is logged,
            // by the data loader.
            ErrorLogCapture log;
            // Starting from a non-empty text shows that a successful load clears it: for the good
            // file the expected reason is empty.
            QString error = QStringLiteral("stale");
            const auto catalog = load_catalog<SlotCount>(c.id, "thing catalog", &error);
            EXPECT_EQ(catalog == nullptr, !expected.isEmpty());
            if (parse_error) {
                EXPECT_TRUE(error.contains("byte")) << error.toStdString();
            } else {
                EXPECT_EQ(error, expected);
            }
            EXPECT_EQ(log.messages().size(), parse_error ? 1 : 0);
        }
        {
            // Without, every refusal is on the log exactly once.
            ErrorLogCapture log;
            const auto catalog = load_catalog<SlotCount>(c.id, "thing catalog");
            EXPECT_EQ(catalog == nullptr, !expected.isEmpty());
            ASSERT_EQ(log.messages().size(), expected.isEmpty() ? 0 : 1);
            if (!expected.isEmpty() && !parse_error) {
                EXPECT_EQ(log.messages().first(), expected);
            }
        }
    }
    const auto good = load_catalog<SlotCount>("data/things/good", "thing catalog");
    ASSERT_TRUE(good);
    EXPECT_EQ(good->entries, 2u);
}

TEST_F(GameDataTest, ListsIdsSorted) {
    write("data/things/b.json", "{}");
    write("data/things/a.json", "{}");
    write("data/things/notes.txt", "x");
    // b is written before a, so the order cannot come from creation, and the text file must be
    // left out.
    EXPECT_EQ(GameData::list_ids("data/things"), (QStringList{"data/things/a", "data/things/b"}));
}

TEST(ParseRecordText, DepthLimitIgnoresBracketsInStrings) {
    Record out;
    QString error;
    const QByteArray text = "{\"s\": \"" + QByteArray(5000, '[') + "\"}";
    EXPECT_TRUE(parse_record_text(text, out, error)) << error.toStdString();
    // These brackets are balanced, so the text is well formed and only its depth of 300 can get it
    // refused.
    EXPECT_FALSE(parse_record_text(QByteArray(300, '[') + QByteArray(300, ']'), out, error));
}

}  // namespace
