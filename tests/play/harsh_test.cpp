// A hard game: snow every night and no fire, no rations handed out, nothing brought home from
// the hospital. It goes through dying, revival, death, the memorial and the last resident's
// rescue, and the day can always be ended.

#include "play/play_fixture.h"

#include "main/main_screen.h"
#include "residents/resident_vitals.h"
#include "survival/resident_mortality_manager.h"
#include "time/calendar_manager.h"

namespace {

QString S(const char* text) { return QString::fromUtf8(text); }

}  // namespace

TEST(HarshGame, DyingRevivalDeathMemorialAndRescueNeverDeadEnd) {
    PlayFixture f;
    f.start_at_title();
    ASSERT_TRUE(f.tap(S("NewGameButton")));
    MainScreen& g = *f.game();

    bool lost_fight = false, dying = false, revived = false, died = false, memorial = false, rescued = false;
    for (int day = 1; day <= 40 && !(revived && died && memorial && rescued); ++day) {
        SCOPED_TRACE(day);
        // Set-up: tonight is snow again.
        ASSERT_TRUE(f.set_weather_today(S("snow"), 1, S("snow")));

        QString dying_id;
        for (const QString& id : g._resident_ids())
            if (const ResidentVitals* v = g.get_resident_vitals(id); v && v->is_dying) dying_id = id;
        dying = dying || !dying_id.isEmpty();
        if (!dying_id.isEmpty() && !revived) {
            // Set-up: the one kit the first dying resident gets, used on the residents tab.
            g.inventory->add_item(S("first_aid_kit"), 1);
            f.leave_overlays();
            revived = f.tap_all({"StatusTabButton"}) && f.tap(S("View_") + dying_id) &&
                      f.tap_all({"StatusProfileSectionButton", "StatusVital_health",
                                 "StatusSupply_first_aid_kit"}) &&
                      !g.get_resident_vitals(dying_id)->is_dying;
            EXPECT_TRUE(revived) << f.pressable_names().join(' ').toStdString();
            f.leave_overlays();
        }
        if (died && !memorial) {
            f.leave_overlays();
            memorial = f.tap_all({"StatusTabButton", "ResidentMemorialButton"});
            // The memorial is the dead resident's own page.
            const ResidentVitals* shown = g.get_resident_vitals(g.selected_status_resident_id);
            EXPECT_TRUE(shown && shown->is_dead) << g.selected_status_resident_id.toStdString();
            f.grab(S("play_memorial"));
            f.leave_overlays();
        }
        if (day % 2 == 1) f.expedition(S("hospital"), false);

        ASSERT_TRUE(f.end_day()) << f.covered_by.toStdString() << " "
                                 << f.pressable_names().join(' ').toStdString();
        if (f.fighting()) {
            EXPECT_TRUE(f.fight_out());
        }
        f.leave_overlays();
        EXPECT_TRUE(f.answer_rations(S("withhold")));
        died = died || !g.mortality_manager->death_records.empty();
        for (const QString& t : f.toasts) {
            rescued = rescued || t.startsWith(S("外来幸存者救回了"));
            lost_fight = lost_fight || t.startsWith(S("防守失利"));
        }
        f.toasts.clear();
    }
    EXPECT_TRUE(lost_fight);
    EXPECT_TRUE(dying);
    EXPECT_TRUE(revived);
    EXPECT_TRUE(died);
    EXPECT_TRUE(memorial);
    EXPECT_TRUE(rescued);
    // Someone is always left, and the game goes on after the rescue.
    EXPECT_GE(g.mortality_manager->living_resident_count(), 1);
    for (int d = 0; d < 3; ++d) {
        ASSERT_TRUE(f.end_day()) << f.covered_by.toStdString();
        if (f.fighting()) {
            EXPECT_TRUE(f.fight_out());
        }
        f.leave_overlays();
        EXPECT_TRUE(f.answer_rations(S("withhold")));
        EXPECT_GE(g.mortality_manager->living_resident_count(), 1);
    }
}
