// The passer outside the hall: its waits, one passage across, the size, side and height rules,
// and stopping at once when the hall or the shelter tab is left.

#include "shelter/shelter_exterior_threat_layer.h"

#include "ui/stepped_time.h"
#include "ui/tinted_picture.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

using Layer = ShelterExteriorThreatLayer;

// Runs the layer on a manual clock with a fixed seed, so its random waits, heights and sizes come
// out the same in every run.
class ShelterFxThreat : public ::testing::Test {
protected:
    void SetUp() override {
        domain.set_manual(true);
        make(1080, 800);
    }

    void make(int width, int height, quint32 seed = 7) {
        layer = std::make_unique<Layer>();
        // Seeded before the deferred first scheduling runs below, as that step starts the first
        // wait. Seeding later would leave that wait outside the seed's control.
        layer->seed_random(seed);
        layer->resize(width, height);
        layer->set_time_domain(domain);
        layer->show();
        QCoreApplication::processEvents();  // the deferred first scheduling
    }
    // Finds the shape by object name among the layer's children, apart from the layer's own
    // pointer. A null result shows that the widget itself is gone, not just forgotten.
    TintedPicture* passer() const { return layer->findChild<TintedPicture*>(Layer::PASSER_NAME); }

    // Declared before the layer, so the clock is still there when the layer is destroyed.
    TimeDomain domain;
    std::unique_ptr<Layer> layer;
};

TEST_F(ShelterFxThreat, TheFirstPassageComesAfterAWaitOfFortyTwoToNinetyFiveSeconds) {
    ASSERT_TRUE(layer->is_waiting());
    const double wait = layer->wait_remaining();
    EXPECT_GE(wait, 42.0);
    EXPECT_LE(wait, 95.0);
    // Waiting is a deadline, not frames.
    EXPECT_EQ(domain.active_frame_subscriptions(), 0);

    // Stops 0.01 s short of the deadline, and the next step goes 0.01 s past it. The pair pins the
    // moment from both sides.
    domain.step(wait - 0.01);
    EXPECT_FALSE(layer->is_passing());
    domain.step(0.02);
    ASSERT_TRUE(layer->is_passing());
    EXPECT_FALSE(layer->is_waiting());
    TintedPicture* shape = passer();
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape, layer->passer());
    EXPECT_EQ(shape->tint(), QColor::fromRgbF(0.33f, 0.37f, 0.37f, 0.62f));
    EXPECT_EQ(shape->fit(), TintedPicture::Fit::KeepAspect);
    EXPECT_TRUE(shape->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(shape->width(), shape->height());
    EXPECT_GT(domain.active_frame_subscriptions(), 0);

    // Five seconds across, then gone, and the next wait starts.
    domain.step(4.9);
    EXPECT_TRUE(layer->is_passing());
    // With the 0.01 s already run, the passage is at 4.91 s before this step and would be at 5.11
    // s after it, so its end at 5 s falls inside.
    domain.step(0.2);
    EXPECT_FALSE(layer->is_passing());
    EXPECT_EQ(passer(), nullptr);
    ASSERT_TRUE(layer->is_waiting());
    // The new wait began partway through the last 0.2 s step, so some of it may already have run.
    EXPECT_GE(layer->wait_remaining(), 42.0 - 0.2);
    EXPECT_LE(layer->wait_remaining(), 95.0);
    EXPECT_EQ(domain.active_frame_subscriptions(), 0);
}

TEST_F(ShelterFxThreat, AWaitAlreadyRunningIsNeverRestarted) {
    domain.step(10.0);
    const double remaining = layer->wait_remaining();
    layer->set_active(true);
    layer->set_room("hall");
    layer->set_active(true);
    // After 10 s a restart would draw a new wait between 42 and 95 s. An unchanged remainder shows
    // that none of the three calls did.
    EXPECT_DOUBLE_EQ(layer->wait_remaining(), remaining);
}

TEST_F(ShelterFxThreat, ThePassageCrossesTheWholeViewEitherWay) {
    bool saw[2] = {false, false};
    for (int i = 0; i < 40; ++i) {
        ASSERT_TRUE(layer->trigger_passage(i % 2, 5.0));
        const int side = layer->passer()->width();
        if (layer->passage_mirrored()) {
            EXPECT_EQ(layer->passage_start_x(), 1080.0);
            EXPECT_EQ(layer->passage_end_x(), -side);
            saw[1] = true;
        } else {
            // At x = -side the shape's right edge is at 0, so it starts just out of view. It ends
            // at 1080, just past the other edge.
            EXPECT_EQ(layer->passage_start_x(), -side);
            EXPECT_EQ(layer->passage_end_x(), 1080.0);
            saw[0] = true;
        }
        EXPECT_EQ(layer->passer()->x(), static_cast<int>(layer->passage_start_x()));
        const int y = layer->passer()->y();
        // The top lies between 29 and 37 percent of the height, about 232 to 296 px here, with 1
        // px allowed for rounding.
        EXPECT_GE(y, static_cast<int>(800 * 0.29) - 1);
        EXPECT_LE(y, static_cast<int>(800 * 0.37) + 1);
        // Halfway in time is halfway across: the ease is symmetric.
        domain.step(2.5);
        EXPECT_NEAR(layer->passer()->x(), (layer->passage_start_x() + layer->passage_end_x()) / 2.0,
                    1.0);
        // Takes the passage to 5.01 s. It has to be over, because the next round's trigger is
        // refused while one is running.
        domain.step(2.51);
        EXPECT_FALSE(layer->is_passing());
    }
    EXPECT_TRUE(saw[0] && saw[1]);
}

TEST_F(ShelterFxThreat, TheSideIsClampedAndAShortViewPutsTheShapeAtTheTop) {
    struct Case {
        int height;
        int min_side;
        int max_side;
    };
    // The short view hits the lower limit of 96 px and the tall one the upper limit of 150,
    // whatever the seed. At 700 px the side still varies a little below the upper limit.
    for (const Case& c : {Case{300, 96, 96}, Case{700, 147, 150}, Case{2000, 150, 150}}) {
        for (quint32 seed = 1; seed <= 30; ++seed) {
            SCOPED_TRACE(std::to_string(c.height) + " seed " + std::to_string(seed));
            make(1080, c.height, seed);
            ASSERT_TRUE(layer->trigger_passage());
            EXPECT_GE(layer->passer()->width(), c.min_side);
            EXPECT_LE(layer->passer()->width(), c.max_side);
        }
    }
    // 100 px tall: no room for 96 px and 12 px below it, so the top.
    make(1080, 100);
    ASSERT_TRUE(layer->trigger_passage());
    EXPECT_EQ(layer->passer()->y(), 0);
    // 130 px: at most 130 - 96 - 12 = 22 px down.
    for (quint32 seed = 1; seed <= 20; ++seed) {
        make(1080, 130, seed);
        ASSERT_TRUE(layer->trigger_passage());
        EXPECT_LE(layer->passer()->y(), 22);
    }
}

TEST_F(ShelterFxThreat, LeavingTheHallMidPassageRemovesTheShapeAtOnce) {
    ASSERT_TRUE(layer->trigger_passage());
    domain.step(1.0);
    layer->set_room("kitchen");
    EXPECT_EQ(passer(), nullptr);
    EXPECT_FALSE(layer->is_passing());
    EXPECT_FALSE(layer->is_waiting());
    EXPECT_EQ(domain.active_frame_subscriptions(), 0);
    EXPECT_FALSE(layer->trigger_passage());
    // Longer than the longest wait of 95 s, so a deadline left behind by mistake would have fired
    // by now.
    domain.step(200.0);
    EXPECT_FALSE(layer->is_passing());

    // Back in the hall: a new full wait.
    layer->set_room("hall");
    ASSERT_TRUE(layer->is_waiting());
    // No slack is needed here: the clock hasn't moved since the room was set, so the whole wait is
    // left.
    EXPECT_GE(layer->wait_remaining(), 42.0);
    EXPECT_LE(layer->wait_remaining(), 95.0);
}

TEST_F(ShelterFxThreat, SwitchingTabsStopsItAndTheShelterTabStartsItAgain) {
    ASSERT_TRUE(layer->trigger_passage());
    // The warehouse tab keeps the view on screen but switches the passer off.
    layer->set_active(false);
    EXPECT_FALSE(layer->presentation_active());
    EXPECT_EQ(passer(), nullptr);
    EXPECT_FALSE(layer->is_waiting());
    EXPECT_FALSE(layer->trigger_passage());
    layer->set_room("hall");
    // Being in the hall isn't enough. A wait needs both the hall and the active switch, and
    // whichever is set last starts it.
    EXPECT_FALSE(layer->is_waiting());
    layer->set_active(true);
    EXPECT_TRUE(layer->is_waiting());
    // Off the hall, turning it on schedules nothing.
    layer->set_room("bedroom");
    layer->set_active(true);
    EXPECT_FALSE(layer->is_waiting());
}

TEST_F(ShelterFxThreat, APassageIsRefusedMidPassageAndWithoutASizeOrATimeDomain) {
    // A duration of 0 is raised to the 0.1 s minimum. The steps below look at 0.09 s, still
    // passing, and at 0.11 s, over.
    ASSERT_TRUE(layer->trigger_passage(5, 0.0));
    EXPECT_FALSE(layer->trigger_passage());
    // The shortest passage lasts 0.1 s.
    domain.step(0.09);
    EXPECT_TRUE(layer->is_passing());
    domain.step(0.02);
    EXPECT_FALSE(layer->is_passing());

    make(0, 800);
    EXPECT_FALSE(layer->trigger_passage());
    // This layer has a size but was never given a clock, so it can neither run a passage nor
    // schedule a wait.
    Layer outside_the_scene;
    outside_the_scene.resize(400, 400);
    EXPECT_FALSE(outside_the_scene.trigger_passage());
    outside_the_scene.set_room("hall");
    EXPECT_FALSE(outside_the_scene.is_waiting());
}

}  // namespace
