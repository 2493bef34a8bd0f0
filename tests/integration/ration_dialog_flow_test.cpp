// The short morning the real rations find reaches the main screen's shortage dialog, and what
// the player confirms there goes back to the rations.

#include "support/calendar_steps.h"
#include "support/main_screen_game.h"
#include "support/qt_print.h"
#include "survival/ration_shortage_dialog.h"
#include "ui/kit_label.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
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
    advance_to_next_morning(*h.calendar);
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

// A gate fight lost while the short morning waits takes water and food: the open dialog shows
// the stock that is left at once, so an allocation that no longer fits turns its line red and
// holds the confirmation back before the player presses it, and one cut back settles the day.
TEST(RationDialogFlow, AGateFightLostWhileTheDialogWaitsShowsInItsFigures) {
    ShelterWithDialog h;
    end_day(h);  // 3 water and 3 food for two residents
    ASSERT_TRUE(h.dialog->isVisible());
    QTest::mouseClick(h.child<QPushButton>(QStringLiteral("water_chen_normal")), Qt::LeftButton);
    ASSERT_EQ(h.child<QLabel>(QStringLiteral("WaterUsage"))->text(),
              QStringLiteral("饮水短缺：正常需要 4，库存 3，当前分配 3"));

    // The night's probe breaks through and the defenders fall back: the breach takes its share.
    h.gate->apply_damage(100000);
    h.threat->resolve_event(h.world.today(), 23 * 60, 54,
                            {.gate = h.gate,
                             .task_map = h.task_assignments(),
                             .stockpile = h.inventory,
                             .vitals = &h.vitals});
    ASSERT_TRUE(h.combat->is_active());
    QTest::mouseClick(h.child<QAbstractButton>(QStringLiteral("CombatRetreatButton")),
                      Qt::LeftButton);
    ASSERT_FALSE(h.combat->is_active());
    ASSERT_EQ(h.inventory->get_quantity(QStringLiteral("clean_water")), 2);
    ASSERT_EQ(h.daily_survival->available_units(QStringLiteral("food"), h.inventory), 2);

    EXPECT_TRUE(h.dialog->isVisible());
    auto* water = h.child<KitLabel>(QStringLiteral("WaterUsage"));
    EXPECT_EQ(water->text(), QStringLiteral("饮水短缺：正常需要 4，库存 2，当前分配 3"));
    EXPECT_EQ(water->color(), QColor(0xd06f5f));
    EXPECT_EQ(h.child<QLabel>(QStringLiteral("FoodUsage"))->text(),
              QStringLiteral("食物短缺：正常需要 4，库存 2，当前分配 2"));
    EXPECT_FALSE(h.child<QPushButton>(QStringLiteral("ConfirmRationButton"))->isEnabled());
    EXPECT_NE(h.hint(), kRefused);  // nothing was refused: the dialog said so first
    EXPECT_EQ(h.daily_survival->pending_shortage["available"], (Record{{"water", 2}, {"food", 2}}));
    h.grab(QStringLiteral("main_ration_dialog_after_breach"));

    QTest::mouseClick(h.child<QPushButton>(QStringLiteral("water_chen_conserve")), Qt::LeftButton);
    h.confirm();
    EXPECT_FALSE(h.dialog->isVisible());
    EXPECT_EQ(h.daily_survival->last_settled_absolute_day, 2);
    EXPECT_EQ(h.inventory->get_quantity(QStringLiteral("clean_water")), 0);
}

// Stock that arrives or leaves while the dialog waits changes which resource is short: a
// resource that stops being short goes to normal rations, one that becomes short offers its
// choices from the fitting first choice, and the other keeps what the player chose.
TEST(RationDialogFlow, TheOpenDialogFollowsWhichResourceIsShort) {
    ShelterWithDialog h;
    h.inventory->add_item(QStringLiteral("clean_water"), 3);  // 6: water is covered
    end_day(h);
    ASSERT_TRUE(h.dialog->isVisible());
    EXPECT_FALSE(h.child<QPushButton>(QStringLiteral("water_lin_conserve"))->isEnabled());
    QTest::mouseClick(h.child<QPushButton>(QStringLiteral("food_lin_withhold")), Qt::LeftButton);

    ASSERT_TRUE(h.inventory->remove_item(QStringLiteral("clean_water"), 4));  // 2 left
    EXPECT_TRUE(h.child<QPushButton>(QStringLiteral("water_lin_conserve"))->isEnabled());
    EXPECT_EQ(h.dialog->get_selected_policies(),
              (Record{{"water", {{"chen", "conserve"}, {"lin", "conserve"}}},
                      {"food", {{"chen", "conserve"}, {"lin", "withhold"}}}}));
    EXPECT_EQ(h.child<QLabel>(QStringLiteral("WaterUsage"))->text(),
              QStringLiteral("饮水短缺：正常需要 4，库存 2，当前分配 2"));

    h.inventory->add_item(QStringLiteral("canned_food"), 5);  // 8: food is covered now
    EXPECT_FALSE(h.child<QPushButton>(QStringLiteral("food_lin_normal"))->isEnabled());
    EXPECT_EQ(h.child<QLabel>(QStringLiteral("FoodUsage"))->text(),
              QStringLiteral("食物充足：将自动正常配给，消耗 4 / 库存 8"));
    EXPECT_EQ(h.dialog->get_selected_policies()["water"],
              (Record{{"chen", "conserve"}, {"lin", "conserve"}}));

    h.clear_logs();
    h.confirm();
    EXPECT_FALSE(h.dialog->isVisible());
    EXPECT_EQ(h.daily_survival->last_settled_absolute_day, 2);
    EXPECT_EQ(h.inventory->get_quantity(QStringLiteral("clean_water")), 0);
    EXPECT_EQ(h.daily_survival->available_units(QStringLiteral("food"), h.inventory), 4);
    EXPECT_EQ(h.toasts.size(), 1) << h.toasts.join(' ').toStdString();  // no second shortage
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
            // Whole: nothing to scroll, and the confirmation below the last row.
            auto* list = h.child<QScrollArea>(QStringLiteral("RationScroll"));
            auto* confirm = h.child<QWidget>(QStringLiteral("ConfirmRationButton"));
            EXPECT_EQ(list->verticalScrollBar()->maximum(), 0);
            EXPECT_GT(confirm->geometry().top(), list->geometry().bottom());
        }
    }
}
