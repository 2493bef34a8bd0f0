// The short morning the real rations find reaches the main screen's shortage dialog, and what
// the player confirms there goes back to the rations.

#include "support/main_screen_game.h"
#include "support/qt_print.h"
#include "survival/ration_shortage_dialog.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWidget>

namespace {

const QString kRefused = QStringLiteral("当前分配超过库存，请降低一名居民的配给档位。");

struct ShelterWithDialog : MainScreenGame {
    ShelterWithDialog() { main.show(); }

    void confirm() {
        QPushButton* button = child<QPushButton>(QStringLiteral("ConfirmRationButton"));
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
    }
    QString hint() const { return child<QLabel>(QStringLiteral("RationHint"))->text(); }
};

void end_day(MainScreenGame& h) {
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

    EXPECT_EQ(h.toasts, QStringList{"今日食水不足，请完成配给分配"});
    // Reaching the second morning completes the first goal.
    EXPECT_EQ(h.sounds, (QStringList{"goal_complete", "ration_shortage"}));

    h.confirm();
    EXPECT_FALSE(h.dialog->isVisible());
    EXPECT_FALSE(h.daily_survival->has_pending_shortage());
    EXPECT_EQ(h.toasts.last(),
              QStringLiteral("今日配给已完成：消耗饮水 2、食物 2；剩余饮水 1、食物 1"));
    EXPECT_EQ(h.auto_saves.last(), QStringLiteral("daily_ration"));
    EXPECT_EQ(h.sounds.last(), QStringLiteral("daily_settlement"));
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
    EXPECT_TRUE(h.dialog->isVisible());
    EXPECT_EQ(h.hint(), kRefused);
    EXPECT_TRUE(h.daily_survival->has_pending_shortage());
    EXPECT_EQ(h.inventory->get_quantity(QStringLiteral("canned_food")), 2);

    QTest::mouseClick(h.child<QPushButton>(QStringLiteral("water_chen_withhold")), Qt::LeftButton);
    h.confirm();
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

    const QString fresh_hint = h.hint();
    h.clear_logs();

    h.confirm();  // all-normal water can no longer be met: the day is looked at again
    EXPECT_TRUE(h.dialog->isVisible());
    // Shown anew with fresh choices, so no refusal line: nothing the player chose was wrong.
    EXPECT_EQ(h.hint(), fresh_hint);
    EXPECT_NE(h.hint(), kRefused);
    EXPECT_EQ(h.toasts, QStringList{"今日食水不足，请完成配给分配"});
    EXPECT_EQ(h.dialog->current_report["shortage"], (Record{{"water", true}, {"food", true}}));
    EXPECT_EQ(h.dialog->current_report["available"]["water"], 2);
    EXPECT_TRUE(h.child<QPushButton>(QStringLiteral("water_lin_conserve"))->isEnabled());

    h.confirm();  // the fresh first choice fits the stock that is left
    EXPECT_FALSE(h.dialog->isVisible());
    EXPECT_EQ(h.daily_survival->last_settled_absolute_day, 2);
}

// The dialog over the game as the player sees it, portrait and wide, large text off and on.
TEST(RationDialogFlow, TheDialogCoversTheGameAtEverySize) {
    ShelterWithDialog h;
    end_day(h);
    ASSERT_TRUE(h.dialog->isVisible());
    for (const bool large : {false, true}) {
        h.main.set_large_text_enabled(large);
        const QString suffix = large ? QStringLiteral("_large") : QString();
        for (const QSize size : {QSize(1080, 1920), QSize(1440, 1920)}) {
            const QImage shot = h.grab(QStringLiteral("main_ration_dialog_%1x%2%3")
                                           .arg(size.width())
                                           .arg(size.height())
                                           .arg(suffix),
                                       size);
            EXPECT_EQ(shot.size(), size);
            EXPECT_EQ(h.dialog->geometry(), h.main.rect());
        }
    }
}
