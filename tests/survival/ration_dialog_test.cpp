/*
 * Drives a RationShortageDialog inside a tall host widget and checks what it shows, stores and
 * emits. Tests feed it a shortage record, change policies through button clicks or select_policy,
 * and read the result from the labels, the selections record or the allocation_confirmed signal.
 * Widgets are found by object name, so the names built from resource, resident id and policy are
 * part of what is tested. A shortage has to be shown before policies can be picked, and showing
 * one again starts the choices over. Two tests bring in a real DailySurvivalManager to hold both
 * sides to the same figures.
 */
#include "survival/ration_shortage_dialog.h"

#include "items/inventory_manager.h"
#include "main/resident_roster_tables.h"
#include "support/test_paths.h"
#include "survival/daily_survival_manager.h"
#include "ui/kit_button.h"
#include "ui/kit_label.h"
#include "ui/layers.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QMap<QString, QString> NAMES = {{"lin", "林"}, {"chen", "陈"}, {"yun", "云岚"}};

// A shortage report as the rations build it.
Record report(QStringList ids, bool water_short, int water_available, int water_normal,
              bool food_short, int food_available, int food_normal, int food_saved = 0,
              int water_conserve = 1) {
    // The figures are taken as given and nothing ties them together, so a test can flag a resource
    // short while its stock would cover the need.
    Record r = Record::object();
    r["absolute_day"] = 4;
    r["resident_ids"] = rec::from_string_list(ids);
    r["water_consumption_multiplier"] = 1.0;
    r["cook_count"] = food_saved > 0 ? 1 : 0;
    r["passive_food_reduction"] = 0;
    r["food_units_saved"] = food_saved;
    r["available"] = {{"water", water_available}, {"food", food_available}};
    r["normal_required"] = {{"water", water_normal}, {"food", food_normal}};
    r["shortage"] = {{"water", water_short}, {"food", food_short}};
    // Units one resident costs under each policy. Only water's conserve cost can be varied, which
    // lets a test make a single reduced ration larger than the stock.
    r["policy_units"] = {{"water", {{"normal", 2}, {"conserve", water_conserve}, {"withhold", 0}}},
                         {"food", {{"normal", 2}, {"conserve", 1}, {"withhold", 0}}}};
    return r;
}

class RationDialog : public ::testing::Test {
protected:
    void SetUp() override {
        host.resize(1080, 1920);
        // The host owns the dialog through Qt parenting. The dialog is built before the host is
        // shown because Qt shows such children along with their parent unless they were explicitly
        // hidden, and the first test relies on that to prove the dialog hides itself.
        dialog = new RationShortageDialog(&host);
        host.show();
    }

    QPushButton* button(const QString& name) const { return host.findChild<QPushButton*>(name); }
    QLabel* label(const QString& name) const { return host.findChild<QLabel*>(name); }
    QString policy(const char* resource, const char* id) const {
        return rec::get_text(rec::get_record(dialog->selections, resource), id);
    }
    bool in_danger(const QLabel* line) const {
        const auto* kit = qobject_cast<const KitLabel*>(line);
        return kit != nullptr && kit->color() == QColor(0xd06f5f);
    }
    // Sends a mouse click, which a disabled button ignores just as it would on screen. The ASSERT
    // leaves only this helper, so the calling test runs on after a missing button.
    void click(const QString& name) {
        QPushButton* b = button(name);
        ASSERT_NE(b, nullptr) << name.toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
    }
    void save_screenshot(const QString& file) {
        QApplication::processEvents();
        ASSERT_TRUE(host.grab().save(test_paths::output_dir() + "/" + file));
    }

    QWidget host;
    RationShortageDialog* dialog = nullptr;
};

}  // namespace

TEST_F(RationDialog, BuiltHiddenOverTheWholeScreen) {
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->objectName(), "RationShortageDialog");
    EXPECT_EQ(draw_layer(dialog), 900);
    EXPECT_EQ(dialog->geometry(), host.rect());
    host.resize(720, 1280);
    EXPECT_EQ(dialog->geometry(), QRect(0, 0, 720, 1280));
    EXPECT_TRUE(dialog->current_report.empty());
}

TEST_F(RationDialog, FoodShortWithKitchenSavingStartsEveryoneOnConserve) {
    // Three conserve rations make 3 units, less the 1 saved gives 2, which just fits the stock of
    // 2. The normal need of 5 is three times 2 less the same 1.
    dialog->show_shortage(report({"chen", "lin", "yun"}, false, 10, 6, true, 2, 5, 1), NAMES);
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_EQ(label("RationTitle")->text(), "第4天 · 食水短缺");
    for (const char* id : {"chen", "lin", "yun"}) {
        EXPECT_EQ(policy("food", id), "conserve");
        EXPECT_EQ(policy("water", id), "normal");
    }
    // This pointer is used again after the clicks below, so a selection has to update the label in
    // place and not replace it.
    QLabel* food = label("FoodUsage");
    EXPECT_EQ(food->text(), "食物短缺：正常需要 5，库存 2，当前分配 2");
    EXPECT_FALSE(in_danger(food));
    EXPECT_EQ(label("WaterUsage")->text(), "饮水充足：将自动正常配给，消耗 6 / 库存 10");
    EXPECT_TRUE(button("ConfirmRationButton")->isEnabled());
    save_screenshot("ration_dialog_food_short.png");

    // Raising one resident to normal: raw 4, effective 3, past the stock of 2.
    click("food_lin_normal");
    EXPECT_EQ(policy("food", "lin"), "normal");
    EXPECT_EQ(food->text(), "食物短缺：正常需要 5，库存 2，当前分配 3");
    EXPECT_TRUE(in_danger(food));
    EXPECT_FALSE(button("ConfirmRationButton")->isEnabled());
    save_screenshot("ration_dialog_over_stock.png");
    // lin on normal (2), yun on conserve (1) and chen withheld (0) make 3, less 1 saved is 2, so
    // both the warning and the block must be lifted.
    click("food_chen_withhold");
    EXPECT_EQ(food->text(), "食物短缺：正常需要 5，库存 2，当前分配 2");
    EXPECT_FALSE(in_danger(food));
    EXPECT_TRUE(button("ConfirmRationButton")->isEnabled());
}

TEST_F(RationDialog, ResourceThatIsNotShortIsLockedOnNormal) {
    dialog->show_shortage(report({"chen", "lin"}, false, 10, 4, true, 1, 4), NAMES);
    for (const char* policy_id : {"normal", "conserve", "withhold"}) {
        EXPECT_FALSE(button(QStringLiteral("water_lin_%1").arg(policy_id))->isEnabled());
        EXPECT_TRUE(button(QStringLiteral("food_lin_%1").arg(policy_id))->isEnabled());
    }
    click("water_lin_withhold");
    // A direct call does not pass through the disabled buttons, so the refusal has to sit in
    // select_policy as well.
    dialog->select_policy("water", "lin", "withhold");
    EXPECT_EQ(policy("water", "lin"), "normal");
    EXPECT_EQ(label("WaterUsage")->text(), "饮水充足：将自动正常配给，消耗 4 / 库存 10");
}

TEST_F(RationDialog, InitialPoliciesConserveGreedilyWithinStock) {
    struct Case {
        int available;
        int conserve_units;
        QStringList expected;
    };
    // Residents are served in report order, each getting conserve while it still fits and withhold
    // otherwise. With 3 units at 2 each, chen takes 2 and the 1 left cannot serve lin or yun. The
    // last case has stock for the full need of 6 but is flagged short, so the flag and not the
    // arithmetic decides that everyone starts on conserve.
    const Case cases[] = {
        {2, 1, {"conserve", "conserve", "withhold"}}, {3, 2, {"conserve", "withhold", "withhold"}},
        {1, 2, {"withhold", "withhold", "withhold"}}, {0, 1, {"withhold", "withhold", "withhold"}},
        {6, 2, {"conserve", "conserve", "conserve"}},
    };
    for (const Case& c : cases) {
        dialog->show_shortage(
            report({"chen", "lin", "yun"}, true, c.available, 6, false, 10, 6, 0, c.conserve_units),
            NAMES);
        const QStringList got = {policy("water", "chen"), policy("water", "lin"),
                                 policy("water", "yun")};
        EXPECT_EQ(got, c.expected) << c.available << "/" << c.conserve_units;
        EXPECT_TRUE(button("ConfirmRationButton")->isEnabled());
        EXPECT_FALSE(in_danger(label("WaterUsage")));
    }
    // Nothing fits at all: the usage is 0.
    dialog->show_shortage(report({"chen", "lin", "yun"}, true, 0, 6, false, 10, 6), NAMES);
    EXPECT_EQ(label("WaterUsage")->text(), "饮水短缺：正常需要 6，库存 0，当前分配 0");
}

TEST_F(RationDialog, ConfirmEmitsEveryResidentForBothResources) {
    // Both start on conserve for 2 units; raising chen to normal makes 3, exactly the stock, so
    // the button stays enabled.
    dialog->show_shortage(report({"chen", "lin"}, true, 3, 4, false, 10, 4), NAMES);
    click("water_chen_normal");
    QList<Record> confirmed;
    QObject::connect(dialog, &RationShortageDialog::allocation_confirmed,
                     [&](const Record& allocation) { confirmed.append(allocation); });
    click("ConfirmRationButton");
    ASSERT_EQ(confirmed.size(), 1);
    EXPECT_EQ(confirmed[0], Record::parse(R"({"water": {"chen": "normal", "lin": "conserve"},
                                              "food": {"chen": "normal", "lin": "normal"}})"));
    EXPECT_TRUE(dialog->isVisible());  // hiding is the main screen's call
    dialog->hide_dialog();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(dialog->current_report.empty());
}

TEST_F(RationDialog, IgnoredSelectionsAndUnnamedResidents) {
    dialog->show_shortage(report({"lin", "stranger"}, false, 10, 4, true, 1, 4), NAMES);
    const Record before = dialog->get_selected_policies();
    // One call each for an unknown resident, an unknown resource and an unknown policy. The other
    // arguments are valid, so each check is tried on its own.
    dialog->select_policy("food", "ghost", "normal");
    dialog->select_policy("fuel", "lin", "normal");
    dialog->select_policy("food", "lin", "feast");
    EXPECT_EQ(dialog->get_selected_policies(), before);
    QWidget* row = host.findChild<QWidget*>("Food_strangerRationRow");
    ASSERT_NE(row, nullptr);
    QStringList texts;
    // The row must hold exactly one QLabel, the name, which falls back to the id because NAMES has
    // no entry for it.
    for (QLabel* l : row->findChildren<QLabel*>()) texts << l->text();
    EXPECT_EQ(texts, QStringList{"stranger"});
    EXPECT_NE(host.findChild<QWidget*>("FoodRationSection"), nullptr);
}

TEST_F(RationDialog, ErrorStaysUntilShownAgainButLosesItsColourOnTheNextSelection) {
    const Record r = report({"chen", "lin"}, false, 10, 4, true, 2, 4);
    dialog->show_shortage(r, NAMES);
    const QString error = "当前分配超过库存，请降低一名居民的配给档位。";
    dialog->set_error(error);
    // The pointer is kept across show_shortage, so the hint must outlive the rebuilding of the
    // rows.
    QLabel* hint = label("RationHint");
    EXPECT_EQ(hint->text(), error);
    EXPECT_TRUE(in_danger(hint));
    save_screenshot("ration_dialog_error.png");
    click("food_lin_withhold");
    EXPECT_EQ(hint->text(), error);
    EXPECT_FALSE(in_danger(hint));
    dialog->show_shortage(r, NAMES);
    EXPECT_EQ(hint->text(),
              "库存无法满足全部正常配给。请分别安排饮水和食物，确认后才会完成今日结算。");
    EXPECT_EQ(policy("food", "lin"), "conserve");  // earlier choices are discarded
}

TEST_F(RationDialog, ShowingAgainReplacesRowsSoNamesStayUnique) {
    // Both reports are shown with no event loop in between. The first set of rows must leave the
    // widget tree at once; rows merely scheduled for deletion would still be found by name and
    // could take the clicks meant for the new ones.
    dialog->show_shortage(report({"chen", "lin", "yun"}, true, 2, 6, true, 2, 6), NAMES);
    dialog->show_shortage(report({"lin"}, true, 1, 2, false, 5, 2), NAMES);
    EXPECT_EQ(host.findChildren<QPushButton*>("water_lin_normal").size(), 1);
    EXPECT_EQ(host.findChildren<QWidget*>("Water_chenRationRow").size(), 0);
    EXPECT_EQ(host.findChildren<QLabel*>("WaterHeading").size(), 1);
    EXPECT_EQ(rec::get_record(dialog->selections, "water").size(), 1u);
    // A normal ration costs 2 against a stock of 1: going over the stock is allowed as a choice
    // and only stops the confirmation.
    click("water_lin_normal");
    EXPECT_EQ(policy("water", "lin"), "normal");
}

TEST_F(RationDialog, TapsOnTheBackdropDoNotReachWhatLiesBeneath) {
    // Created after the dialog, so Qt puts it on top at first, which is why the host is restacked
    // before the click.
    auto* beneath = new QPushButton("beneath", &host);
    beneath->setGeometry(0, 0, 200, 200);
    beneath->show();
    dialog->show_shortage(report({"lin"}, true, 1, 2, false, 5, 2), NAMES);
    restack_children(&host);  // as the main screen stacks its layers
    int pressed = 0;
    QObject::connect(beneath, &QPushButton::clicked, [&] { ++pressed; });
    QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_EQ(pressed, 0);
}

// A report read back from a mangled save: wrong kinds of values show a usable dialog.
TEST_F(RationDialog, MangledReportsStillShowAUsableDialog) {
    // The first record has a text day, a number among the ids and the wrong kinds of values for
    // its tables. The second has a negative stock and numbers far beyond the range of int. The
    // third is not an object at all.
    const char* mangled[] = {
        R"({"absolute_day": "4", "resident_ids": ["lin", 7, "chen"], "shortage": {"food": 1},
            "available": [], "policy_units": "many"})",
        R"({"absolute_day": 4, "resident_ids": "lin", "shortage": {"water": true},
            "available": {"water": -5}, "food_units_saved": 1e300,
            "policy_units": {"water": {"conserve": 9e18}}})",
        R"([1, 2, 3])",
    };
    for (const char* json : mangled) {
        dialog->show_shortage(Record::parse(json), NAMES);
        EXPECT_TRUE(dialog->isVisible()) << json;
        QList<Record> confirmed;
        auto connection = QObject::connect(dialog, &RationShortageDialog::allocation_confirmed,
                                           [&](const Record& a) { confirmed.append(a); });
        if (button("ConfirmRationButton")->isEnabled()) click("ConfirmRationButton");
        // The handler refers to this turn's list, which ends with the turn, so it must not stay
        // connected for the next one.
        QObject::disconnect(connection);
        for (const Record& a : confirmed) {
            EXPECT_TRUE(rec::get_record(a, "water").is_object()) << json;
            EXPECT_TRUE(rec::get_record(a, "food").is_object()) << json;
        }
    }
    // The first one lists lin and chen; every policy names one of the three.
    dialog->show_shortage(Record::parse(mangled[0]), NAMES);
    EXPECT_EQ(rec::get_record(dialog->selections, "water").size(), 2u);
    EXPECT_EQ(policy("water", "chen"), "normal");
}

TEST_F(RationDialog, FullRosterScrollsAndScreensLookSane) {
    QStringList ids = ResidentRosterTables::RESIDENT_NAMES().ids();
    std::sort(ids.begin(), ids.end());
    dialog->show_shortage(report(ids, true, 20, 42, true, 10, 41, 1),
                          ResidentRosterTables::RESIDENT_NAMES().to_map());
    // The panel must stay within the host however many rows there are, leaving the list to scroll.
    EXPECT_LE(host.findChild<QWidget*>("RationPanel")->geometry().bottom(), host.height());
    EXPECT_TRUE(button("ConfirmRationButton")->isVisible());
    save_screenshot("ration_dialog_full_roster.png");
}

// The dialog and the rations wired as the main screen wires them: a gate fight lost after the
// shortage was shown takes the water, the confirmation is refused as a dead end, and the
// dialog is shown anew with water now short, from which the day completes.
TEST_F(RationDialog, StockLostWhileShownBringsTheDialogBackAndTheDayCompletes) {
    auto catalog = ItemCatalog::load();
    ASSERT_NE(catalog, nullptr);
    InventoryManager inventory;
    inventory.set_catalog(catalog);
    // Two normal rations need exactly these 4 units, so water is not short at first; the 1 can is
    // well below the 4 units of food needed.
    ASSERT_TRUE(inventory.add_item("clean_water", 4));
    ASSERT_TRUE(inventory.add_item("canned_food", 1));
    ResidentVitals lin, chen;
    // The map holds plain pointers, and resolve_pending later works on these same objects and on
    // the inventory without being handed them again. They are declared before the manager so that
    // they outlive it.
    ResidentVitalsMap vitals{{"lin", &lin}, {"chen", &chen}};
    DailySurvivalManager rations;
    rations.set_config(DailySurvivalConfig{});
    rations.begin_at_day(1);
    int settled = 0;
    // Tells two kinds of refusal apart. The shortage signal arrives inside the resolve_pending
    // call, so the flag is cleared before that call and read after it.
    bool announced_again = false;
    QObject::connect(&rations, &DailySurvivalManager::shortage_detected, dialog,
                     [&](const Record& r) {
                         announced_again = true;
                         dialog->show_shortage(r, NAMES);
                     });
    QObject::connect(&rations, &DailySurvivalManager::day_settled, [&] { ++settled; });
    QObject::connect(dialog, &RationShortageDialog::allocation_confirmed, [&](const Record& a) {
        announced_again = false;
        if (rations.resolve_pending(a))
            dialog->hide_dialog();
        else if (!announced_again)  // re-announced: the dialog was just shown anew
            dialog->set_error("当前分配超过库存，请降低一名居民的配给档位。");
    });

    // From 08:00 on day 1 (minute 480) to 06:00 on day 2 (1440 + 360), a stretch that holds one
    // settling at 05:00.
    rations.advance_time(480, 1440 + 360, {.inventory = &inventory, .vitals_by_resident = &vitals});
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_FALSE(button("water_lin_normal")->isEnabled());
    ASSERT_TRUE(inventory.remove_item("clean_water", 3));

    click("ConfirmRationButton");
    EXPECT_EQ(settled, 0);
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_TRUE(button("water_lin_normal")->isEnabled());
    EXPECT_EQ(label("WaterUsage")->text(), "饮水短缺：正常需要 4，库存 1，当前分配 1");
    // The opening text and not the error: calling set_error after the re-announcement would have
    // covered the fresh dialog with a refusal.
    EXPECT_EQ(label("RationHint")->text(),
              "库存无法满足全部正常配给。请分别安排饮水和食物，确认后才会完成今日结算。");

    // chen gets the single unit of water and the single can on conserve, lin is withheld both, and
    // this fits.
    click("ConfirmRationButton");
    EXPECT_EQ(settled, 1);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(inventory.get_quantity("clean_water"), 0);
}

// The dialog paints its own faces: no control under it carries a style sheet of its own after
// any number of refreshes (the list's scroll bar keeps the one look it was built with), and the
// chosen policy shows the brass face.
TEST_F(RationDialog, RefreshesRestyleFacesWithoutStyleSheets) {
    dialog->show_shortage(report({"chen", "lin"}, false, 10, 4, true, 2, 4), NAMES);
    click("food_lin_normal");
    click("food_lin_withhold");
    dialog->set_error("当前分配超过库存，请降低一名居民的配给档位。");
    // Walks all descendants, unnamed ones included, since a style sheet on one widget also reaches
    // its children.
    for (QWidget* w : dialog->findChildren<QWidget*>()) {
        if (qobject_cast<QScrollBar*>(w) != nullptr) continue;
        EXPECT_TRUE(w->styleSheet().isEmpty()) << w->objectName().toStdString();
    }
    // The list lets the panel show through between the sections.
    QWidget* content = host.findChild<QWidget*>("RationScrollContent");
    ASSERT_NE(content, nullptr);
    EXPECT_FALSE(content->autoFillBackground());
    auto* chosen = qobject_cast<KitButton*>(button("food_lin_withhold"));
    auto* other = qobject_cast<KitButton*>(button("food_lin_normal"));
    ASSERT_NE(chosen, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(chosen->face(KitButton::Face::Normal).border, QColor(0xb79959));
    EXPECT_EQ(chosen->face(KitButton::Face::Normal).background, QColor(0x3b403e));
    EXPECT_EQ(other->face(KitButton::Face::Normal).border, QColor(0x555958));
    EXPECT_EQ(other->face(KitButton::Face::Normal).background, QColor(0x303536));
}

// The food the dialog counts is the rations' own figure: for every allocation of three
// residents, its usage line shows what the manager would take with one cook in the kitchen.
TEST_F(RationDialog, FoodUsageIsTheRationsOwnKitchenFigure) {
    DailySurvivalManager rations;
    rations.set_config(DailySurvivalConfig{});
    const QStringList ids = {"chen", "lin", "yun"};
    Record r = report(ids, false, 10, 6, true, 100, 6, 0);
    r["policy_units"]["food"] = {{"normal", rations.policy_units("food", "normal")},
                                 {"conserve", rations.policy_units("food", "conserve")},
                                 {"withhold", 0}};
    // report() was given no saving and so wrote a cook_count of 0; the dialog's figure has to
    // follow food_units_saved.
    r["food_units_saved"] = 1;  // one cook, as the rations report it
    const QStringList policies = {"normal", "conserve", "withhold"};
    dialog->show_shortage(r, NAMES);
    // All 27 combinations are tried because the saving is not a plain subtraction: three normal
    // rations cost 6 - 1 = 5, but a single conserve ration stays at 1 and three withheld ones at
    // 0.
    for (const QString& a : policies) {
        for (const QString& b : policies) {
            for (const QString& c : policies) {
                dialog->select_policy("food", "chen", a);
                dialog->select_policy("food", "lin", b);
                dialog->select_policy("food", "yun", c);
                Record allocation = Record::object();
                allocation["chen"] = to_std(a);
                allocation["lin"] = to_std(b);
                allocation["yun"] = to_std(c);
                const int expected = rations.required_units("food", allocation, 1.0, 1);
                EXPECT_EQ(
                    label("FoodUsage")->text(),
                    QStringLiteral("食物短缺：正常需要 6，库存 100，当前分配 %1").arg(expected))
                    << a.toStdString() << b.toStdString() << c.toStdString();
            }
        }
    }
}
