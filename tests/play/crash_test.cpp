// The game killed without warning while it plays: continuing afterwards loads exactly the last
// save it wrote. The game runs in a child copy of this test program (QV_PLAY_CHILD names the
// user data folder it plays in) that says each new day on its output; the test kills it a few
// days in, while it is busy.

#include "play/play_fixture.h"

#include "main/main_screen.h"
#include "save/save_manager.h"
#include "time/calendar_manager.h"

#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

QString S(const char* text) { return QString::fromUtf8(text); }

constexpr const char* CHILD_ENV = "QV_PLAY_CHILD";

void busy_day(PlayFixture& f) {
    f.expedition(S("supermarket"));
    f.end_day();
    if (f.fighting()) f.fight_out();
    f.leave_overlays();
    f.answer_rations();
    f.wait_game(3.0);  // a look at the morning before the next errand
}

}  // namespace

// Only runs as the child: plays on until it is killed.
TEST(CrashKill, ChildPlaysUntilKilled) {
    if (!qEnvironmentVariableIsSet(CHILD_ENV)) GTEST_SKIP() << "runs only as the killed child";
    PlayFixture f;
    qputenv("XDG_DATA_HOME", qgetenv(CHILD_ENV));
    f.start_at_title();
    ASSERT_TRUE(f.app.auto_save_enabled);
    ASSERT_TRUE(f.tap(S("NewGameButton")));
    for (int d = 0; d < 200; ++d) {
        const long long day = f.game()->_get_calendar()->absolute_day();
        std::printf("day %lld\n", day);
        std::fflush(stdout);
        busy_day(f);
    }
}

TEST(CrashKill, ContinuingAfterAKillLoadsTheLastSaveWritten) {
    if (qEnvironmentVariableIsSet(CHILD_ENV)) GTEST_SKIP();
    QTemporaryDir folder;
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromUtf8(CHILD_ENV), folder.path());
    env.insert(S("QT_QPA_PLATFORM"), S("offscreen"));
    env.insert(S("TMPDIR"), folder.path());  // the child never gets to clean up after itself
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {S("--gtest_filter=CrashKill.ChildPlaysUntilKilled")});
    ASSERT_TRUE(child.waitForStarted(10000));
    QByteArray said;
    while (!said.contains("day 4\n") && child.state() == QProcess::Running &&
           child.waitForReadyRead(60000))
        said += child.readAllStandardOutput();
    ASSERT_TRUE(said.contains("day 4\n")) << said.toStdString();
    child.kill();  // SIGKILL, mid-day
    ASSERT_TRUE(child.waitForFinished(10000));

    PlayFixture f;
    qputenv("XDG_DATA_HOME", folder.path().toUtf8());
    const Record last = PlayFixture::written_save(f.save_path());
    ASSERT_FALSE(last.empty()) << f.save_path().toStdString();
    f.start_at_title();
    ASSERT_TRUE(f.tap(S("ContinueButton"))) << f.pressable_names().join(' ').toStdString();
    ASSERT_NE(f.game(), nullptr);
    // What the continued game would write now is what was written last.
    EXPECT_TRUE(PlayFixture::same_game(SaveManager::prepared_snapshot(f.snapshot(), 0), last));
    EXPECT_GE(f.game()->_get_calendar()->absolute_day(), 3);
    // And it plays on.
    const int day = f.game()->_get_calendar()->absolute_day();
    busy_day(f);
    EXPECT_EQ(f.game()->_get_calendar()->absolute_day(), day + 1);
}
