// A game saved from the settings overlay, left for the title and continued plays on exactly
// like its twin that never left.

#include "play/play_fixture.h"

#include "main/main_screen.h"
#include "save/save_manager.h"
#include "time/calendar_manager.h"

namespace {

QString S(const char* text) { return QString::fromUtf8(text); }

// The same player every time: out to the supermarket on the first day, Chen to the gate on the
// second, then only the end of the day, the rations split evenly and any fight fought out.
void play_day(PlayFixture& f) {
    const int day = f.game()->_get_calendar()->absolute_day();
    if (day == 1) {
        EXPECT_TRUE(f.expedition(S("supermarket")).home);
    }
    if (day == 2) {
        EXPECT_TRUE(f.set_post(S("chen"), S("AssignGuardButton")));
    }
    if (day == 4) {
        EXPECT_TRUE(f.expedition(S("pharmacy")).left);
    }
    ASSERT_TRUE(f.end_day()) << f.covered_by.toStdString();
    if (f.fighting()) {
        EXPECT_TRUE(f.fight_out());
    }
    f.leave_overlays();
    EXPECT_TRUE(f.answer_rations());
}

Record the_twin(int days) {
    PlayFixture twin;
    twin.start_at_title();
    EXPECT_TRUE(twin.tap(S("NewGameButton")));
    for (int d = 0; d < days; ++d) play_day(twin);
    return twin.snapshot();
}

}  // namespace

TEST(SaveAndContinue, TheContinuedGamePlaysOnLikeItsUnsavedTwin) {
    constexpr int BEFORE = 3, AFTER = 4;
    const Record twin = the_twin(BEFORE + AFTER);

    PlayFixture f;
    f.start_at_title();
    ASSERT_TRUE(f.tap(S("NewGameButton")));
    for (int d = 0; d < BEFORE; ++d) play_day(f);
    const Record before = f.snapshot();

    ASSERT_TRUE(f.tap(S("SettingsButton")));
    ASSERT_TRUE(f.tap(S("SaveNowButton")));
    // What reached the disk is the game as it stood.
    EXPECT_TRUE(PlayFixture::same_game(PlayFixture::written_save(f.save_path()),
                                       SaveManager::prepared_snapshot(before, 0)));
    ASSERT_TRUE(f.tap(S("ReturnTitleButton")));
    f.step_menus(1.0);
    f.settle();
    EXPECT_EQ(f.game(), nullptr);
    ASSERT_TRUE(f.tap(S("ContinueButton"))) << f.pressable_names().join(' ').toStdString();
    ASSERT_NE(f.game(), nullptr);
    f.wait_game();
    EXPECT_TRUE(PlayFixture::same_game(f.snapshot(), before));
    EXPECT_EQ(f.game()->_get_calendar()->absolute_day(), BEFORE + 1);

    for (int d = 0; d < AFTER; ++d) play_day(f);
    EXPECT_TRUE(PlayFixture::same_game(f.snapshot(), twin));
    EXPECT_EQ(f.game()->_get_calendar()->absolute_day(), BEFORE + AFTER + 1);
}
