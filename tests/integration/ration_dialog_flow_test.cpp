// The short morning the real rations find reaches the real shortage dialog, and what the player
// confirms there goes back to the rations, the way the main screen passes it along.

#include "integration/day_cycle_harness.h"
#include "survival/ration_shortage_dialog.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWidget>

namespace {

const QString kRefused = QStringLiteral("当前分配超过库存，请降低一名居民的配给档位。");

struct ShelterWithDialog : ShelterDayHarness {
    QWidget screen;
    RationShortageDialog* dialog = new RationShortageDialog(&screen);
    int refusals = 0;

    ShelterWithDialog() {
        screen.resize(1080, 1920);
        screen.show();
        QObject::connect(daily_survival, &DailySurvivalManager::shortage_detected, &root,
                         [this](const Record& report) {
                             dialog->show_shortage(report,
                                                   ResidentRosterTables::RESIDENT_NAMES().to_map());
                         });
        QObject::connect(dialog, &RationShortageDialog::allocation_confirmed, &root,
                         [this](const Record& policies) {
                             if (daily_survival->resolve_pending(policies)) {
                                 dialog->hide_dialog();
                             } else {
                                 ++refusals;
                                 dialog->set_error(kRefused);
                             }
                         });
    }

    template <typename T>
    T* child(const QString& name) const {
        return screen.findChild<T*>(name);
    }

    void confirm() {
        QPushButton* button = child<QPushButton>(QStringLiteral("ConfirmRationButton"));
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
    }
};

void end_day(ShelterDayHarness& h) {
    const int t = h.calendar->time_minutes;
    h.calendar->advance_minutes(t < 300 ? 300 - t : 1440 - t + 300);
}

}  // namespace

TEST(RationDialogFlow, TheDialogsFirstChoiceSettlesTheShortMorning) {
    ShelterWithDialog h;
    end_day(h);  // 3 water and 3 food for two residents
    ASSERT_TRUE(h.dialog->isVisible());
    EXPECT_EQ(h.child<QLabel>(QStringLiteral("RationTitle"))->text(),
              QStringLiteral("第2天 · 食水短缺"));
    // Reduced rations for both fit the stock of either resource.
    const Record both_conserve{{"chen", "conserve"}, {"lin", "conserve"}};
    EXPECT_EQ(h.dialog->get_selected_policies(),
              (Record{{"water", both_conserve}, {"food", both_conserve}}));

    h.confirm();
    EXPECT_EQ(h.refusals, 0);
    EXPECT_FALSE(h.dialog->isVisible());
    EXPECT_FALSE(h.daily_survival->has_pending_shortage());
    EXPECT_EQ(h.daily_survival->last_settled_absolute_day, 2);
    EXPECT_EQ(h.inventory->get_quantity(QStringLiteral("clean_water")), 1);
    EXPECT_EQ(h.daily_survival->available_units(QStringLiteral("food"), h.inventory), 1);
}

TEST(RationDialogFlow, StockLostBeforeConfirmingIsRefusedInTheDialogUntilThePlayerCutsBack) {
    ShelterWithDialog h;
    end_day(h);
    ASSERT_TRUE(h.dialog->isVisible());
    // Water goes missing while the dialog waits (say a breach fight was lost).
    ASSERT_TRUE(h.inventory->remove_item(QStringLiteral("clean_water"), 2));

    h.confirm();  // the dialog still believes 3 units are there
    EXPECT_EQ(h.refusals, 1);
    EXPECT_TRUE(h.dialog->isVisible());
    EXPECT_EQ(h.child<QLabel>(QStringLiteral("RationHint"))->text(), kRefused);
    EXPECT_TRUE(h.daily_survival->has_pending_shortage());
    EXPECT_EQ(h.inventory->get_quantity(QStringLiteral("canned_food")), 2);

    QTest::mouseClick(h.child<QPushButton>(QStringLiteral("water_chen_withhold")), Qt::LeftButton);
    h.confirm();
    EXPECT_EQ(h.refusals, 1);
    EXPECT_FALSE(h.dialog->isVisible());
    EXPECT_EQ(h.daily_survival->last_settled_absolute_day, 2);
    EXPECT_EQ(h.inventory->get_quantity(QStringLiteral("clean_water")), 0);
}

TEST(RationDialogFlow, WaterLostWhileOnlyFoodWasShortReopensTheDialogWithBothShort) {
    ShelterWithDialog h;
    h.inventory->add_item(QStringLiteral("clean_water"), 3);  // 6: water is covered
    end_day(h);
    ASSERT_TRUE(h.dialog->isVisible());
    EXPECT_FALSE(h.child<QPushButton>(QStringLiteral("water_lin_conserve"))->isEnabled());
    ASSERT_TRUE(h.inventory->remove_item(QStringLiteral("clean_water"), 4));

    h.confirm();  // all-normal water can no longer be met: the day is looked at again
    EXPECT_EQ(h.refusals, 1);
    EXPECT_TRUE(h.dialog->isVisible());
    EXPECT_EQ(h.child<QLabel>(QStringLiteral("RationHint"))->text(), kRefused);
    EXPECT_EQ(h.dialog->current_report["shortage"], (Record{{"water", true}, {"food", true}}));
    EXPECT_EQ(h.dialog->current_report["available"]["water"], 2);
    EXPECT_TRUE(h.child<QPushButton>(QStringLiteral("water_lin_conserve"))->isEnabled());

    h.confirm();  // the fresh first choice fits the stock that is left
    EXPECT_EQ(h.refusals, 1);
    EXPECT_FALSE(h.dialog->isVisible());
    EXPECT_EQ(h.daily_survival->last_settled_absolute_day, 2);
}
