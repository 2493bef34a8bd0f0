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
        ASSERT_TRUE(dir_.isValid());
        QDir(dir_.path()).mkpath(QStringLiteral("data/things"));
        GameData::set_root(dir_.path());
    }
    void TearDown() override { test_paths::use_source_data(); }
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
    const QByteArray bad_inputs[] = {"{\"a\": 1,", "", "\x00\x00\x00", "{\"a\": tru}",
                                     QByteArray(2000, '[')};
    int i = 0;
    for (const auto& text : bad_inputs) {
        const QString rel = QStringLiteral("data/things/bad%1.json").arg(i++);
        write(rel, text);
        ErrorLogCapture log;
        const DataFile f = GameData::load(rel);
        EXPECT_EQ(f.status, DataFile::Status::Malformed) << rel.toStdString();
        EXPECT_TRUE(f.error.contains(rel)) << f.error.toStdString();
        EXPECT_TRUE(f.error.contains("byte")) << f.error.toStdString();
        ASSERT_EQ(log.messages().size(), 1);
        EXPECT_EQ(log.messages().first(), f.error);
    }
}

TEST_F(GameDataTest, ListsIdsSorted) {
    write("data/things/b.json", "{}");
    write("data/things/a.json", "{}");
    write("data/things/notes.txt", "x");
    EXPECT_EQ(GameData::list_ids("data/things"), (QStringList{"data/things/a", "data/things/b"}));
}

TEST(ParseRecordText, DepthLimitIgnoresBracketsInStrings) {
    Record out;
    QString error;
    const QByteArray text = "{\"s\": \"" + QByteArray(5000, '[') + "\"}";
    EXPECT_TRUE(parse_record_text(text, out, error)) << error.toStdString();
    EXPECT_FALSE(parse_record_text(QByteArray(300, '[') + QByteArray(300, ']'), out, error));
}

}  // namespace
