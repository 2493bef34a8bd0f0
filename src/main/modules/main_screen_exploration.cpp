// The expedition under way: departure, the stage choices and the search with their costs, the
// on-site loot list and its weight line, the return home, abandoning, and resting instead of
// leaving. Costs are charged only after the session accepted a step: energy, then calendar
// minutes, then threat pressure, then the views and the auto-save.

#include "main/modules/main_screen_exploration.h"

#include "main/main_screen.h"

#include "audio/game_audio_director.h"
#include "combat/combat_manager.h"
#include "combat/monster_catalog.h"
#include "common/game_ids.h"
#include "exploration/exploration_manager.h"
#include "exploration/exploration_search_screen.h"
#include "exploration/exploration_session.h"
#include "exploration/exploration_stage_catalog.h"
#include "goals/player_goal_manager.h"
#include "items/inventory_manager.h"
#include "items/item_catalog.h"
#include "main/resident_roster_tables.h"
#include "main/shelter_world.h"
#include "recruitment/recruitment_manager.h"
#include "research/research_manager.h"
#include "shelter/resident_task_controller.h"
#include "shelter/shelter_screen.h"
#include "threat/threat_manager.h"
#include "time/calendar_manager.h"
#include "ui/kit_button.h"
#include "ui/kit_label.h"
#include "ui/pixel_font.h"
#include "weather/weather_gameplay.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLayout>
#include <QLineEdit>

#include <algorithm>
#include <cmath>

namespace main_screen_exploration {

// The coordinates lie between 0 and 1 and are not pixels. The table is built on the first call and
// lives until the program ends, so the returned reference can be kept.
const IdTable<QPointF>& LOCATION_MAP_POSITIONS() {
    static const IdTable<QPointF> table(game_ids::LOCATION_IDS,
                                        {{QStringLiteral("supermarket"), QPointF(0.31, 0.7)},
                                         {QStringLiteral("pharmacy"), QPointF(0.43, 0.62)},
                                         {QStringLiteral("hardware_store"), QPointF(0.66, 0.69)},
                                         {QStringLiteral("apartment"), QPointF(0.44, 0.49)},
                                         {QStringLiteral("water_plant"), QPointF(0.82, 0.42)},
                                         {QStringLiteral("hospital"), QPointF(0.23, 0.35)},
                                         {QStringLiteral("freight_depot"), QPointF(0.68, 0.3)}});
    return table;
}

// Keyed by the same location ids as the positions above; a new location needs an entry in both
// tables.
const IdTable<QString>& LOCATION_MAP_SHORT_NAMES() {
    static const IdTable<QString> table(
        game_ids::LOCATION_IDS, {{QStringLiteral("supermarket"), QStringLiteral("小超市")},
                                 {QStringLiteral("pharmacy"), QStringLiteral("街角药店")},
                                 {QStringLiteral("hardware_store"), QStringLiteral("五金市场")},
                                 {QStringLiteral("apartment"), QStringLiteral("住宅区")},
                                 {QStringLiteral("water_plant"), QStringLiteral("旧净水厂")},
                                 {QStringLiteral("hospital"), QStringLiteral("区立医院")},
                                 {QStringLiteral("freight_depot"), QStringLiteral("货运站")}});
    return table;
}

// The common test for a trip under way: null without a manager, without a session or once the
// session is finished. Most functions below start with it and do nothing on null, so a click that
// arrives after the trip has ended has no effect.
ExplorationSession* unfinished_session(const MainScreen& main) {
    ExplorationSession* session =
        main.exploration_manager ? main.exploration_manager->current_session() : nullptr;
    return session && !session->is_finished ? session : nullptr;
}

namespace {

// Null when the search view is missing or of another type; the callers check for that.
ExplorationSearchScreen* search_screen(MainScreen& main) {
    return qobject_cast<ExplorationSearchScreen*>(main.shell_ui.search_view);
}

bool fighting(const MainScreen& main) {
    return main.combat_manager && main.combat_manager->is_active();
}

void charge_energy(MainScreen& main, const QStringList& party, double cost) {
    // Does not check whether the energy suffices. A stage choice and a search therefore call
    // first_short_of_energy before the session takes the step, and come here only afterwards.
    for (const QString& id : party) {
        if (ResidentVitals* vitals = main.get_resident_vitals(id)) vitals->change_energy(-cost);
    }
}

// The first member who cannot pay `cost`, or empty when everyone can.
QString first_short_of_energy(MainScreen& main, const QStringList& party, double cost) {
    // A member with exactly the cost can pay: at a cost of 12, energy 12 passes and 11.9 does not.
    // A member without vitals counts as unable to pay.
    for (const QString& id : party) {
        const ResidentVitals* vitals = main.get_resident_vitals(id);
        if (!vitals || vitals->energy < cost) return id;
    }
    return {};
}

void advance_calendar(MainScreen& main, qint64 minutes) {
    // Time passing can do more than move the clock: it may end the expedition. A caller that still
    // needs its session afterwards has to look it up again.
    if (minutes <= 0) return;
    if (CalendarManager* calendar = main._get_calendar()) calendar->advance_minutes(minutes);
}

void add_threat(MainScreen& main, int amount) {
    // Zero and negative amounts are ignored, so callers can pass a computed pressure without
    // testing it first.
    if (amount <= 0 || !main.threat_manager) return;
    const WeatherDefinitionPtr weather = main._current_weather_definition();
    main.threat_manager->add_pressure(amount, weather.get(),
                                      MainScreen::_calendar_absolute_day(main._get_calendar()));
}

// The trip is over: the party is home, the search screen makes way for the map.
void bring_party_home(MainScreen& main) {
    // Goes first because it looks the party up through _active_party_ids. Once the list and the
    // single id below are cleared and the session is finished, nobody would be found and the
    // residents would stay marked as outside.
    main._set_active_explorers_external(false);
    main.active_explorer_ids->clear();
    main.active_explorer_id.clear();
    // The search view is hidden on any tab, but the map is shown only if the explore tab is open,
    // so ending a trip never brings the map up over another tab.
    if (main.shell_ui.search_view) main.shell_ui.search_view->hide();
    if (main.current_tab == MainScreen::TAB_EXPLORE && main.shell_ui.explore_view)
        main.shell_ui.explore_view->show();
    // The party holds its own posts again (a cook cooks, a guard guards).
    main._refresh_post_map_views();
}

// A pending encounter becomes a fight on the combat screen; its settlement comes back to the
// session and queues its own auto-save.
void begin_exploration_combat(MainScreen& main) { main._begin_exploration_combat(); }

// Written wherever the list is drawn: a trip that has found nothing yet must not keep the
// label the last trip ended with.
void label_select_all(MainScreen& main, const ExplorationSession* session) {
    // A null session counts as nothing selected, so the button then offers to select everything.
    if (main.shell_ui.select_all_button)
        main.shell_ui.select_all_button->setText(
            main._all_loot_selected(session) ? QStringLiteral("取消全选") : QStringLiteral("全选"));
}

void play_event(MainScreen& main, const QString& event_id) {
    if (main.audio_director) main.audio_director->play_event(event_id);
}

// Rows are rebuilt after the readability passes ran, so they take the button minimum and the
// large-text factor themselves, recording the base a later switch scales from.
void readable_text(MainScreen& main, QWidget* widget) {
    constexpr int BUTTON_TEXT = 30;
    widget->setProperty(main_screen_ui_factory::MOBILE_BASE_FONT_SIZE, BUTTON_TEXT);
    const double factor = main.large_text_enabled ? main_screen_ui_factory::LARGE_TEXT_FACTOR : 1.0;
    pixel_font::set_text_size(widget, int(std::lround(BUTTON_TEXT * factor)));
}

QString item_name(const MainScreen& main, const QString& item_id) {
    // Falls back to the raw id, so a stack whose item is missing from the catalogue still gets a
    // readable row.
    const ItemDefinition* definition =
        main.item_catalog ? main.item_catalog->find_definition(item_id) : nullptr;
    return definition ? definition->display_name : item_id;
}

}  // namespace

// --- context and party -------------------------------------------------------------------------

Record _weather_exploration_context(MainScreen& main, const LocationDefinition* location) {
    // Without the weather rules the context is an empty object, and the enemy pools are left out
    // of it too.
    if (!main.weather_gameplay) return Record::object();
    const WeatherDefinitionPtr weather = main._current_weather_definition();
    // Danger sense is asked of the one selected explorer, not of the whole selected party.
    const bool danger_sense =
        main.research_manager && main.research_manager->resident_has_danger_sense(
                                     main.get_resident_vitals(main.selected_explorer_id));
    Record context =
        main.weather_gameplay->exploration_context(location, weather.get(), danger_sense);
    // The pools below are written by key, which needs an object to write into.
    if (!context.is_object()) context = Record::object();
    // Two separate pools go with the context: ordinary enemies chosen by the place itself, and
    // monsters chosen by its danger level. Without a location neither key is present.
    if (location) {
        Record ordinary = Record::array();
        for (const QString& id : MonsterCatalog::ordinary_pool_for_location(location->location_id))
            ordinary.push_back(to_std(id));
        Record monsters = Record::array();
        for (const QString& id : MonsterCatalog::monster_pool_for_danger(int(location->danger)))
            monsters.push_back(to_std(id));
        context["ordinary_enemy_pool"] = std::move(ordinary);
        context["monster_enemy_pool"] = std::move(monsters);
    }
    return context;
}

const LocationDefinition* _selected_location(MainScreen& main) {
    // Null when there are no locations to look in; the functions that take a location here also
    // accept null.
    if (!main.locations) return nullptr;
    return LocationDefinition::find_in(*main.locations, main.selected_location_id);
}

double _selected_capacity(MainScreen& main) {
    // The party's capacity is the plain sum over the selected residents, so an empty selection can
    // carry 0.
    double total = 0.0;
    for (const QString& id : main.selected_explorer_ids)
        total += ResidentRosterTables::capacity_of(id);
    return total;
}

QString _explorer_names(MainScreen& main, const QStringList& resident_ids) {
    Q_UNUSED(main);
    QStringList names;
    for (const QString& id : resident_ids) names << ResidentRosterTables::display_name_of(id);
    return names.join(QStringLiteral("、"));
}

// The world's task board is the shelter view's board once that view exists.
void _set_active_explorers_external(MainScreen& main, bool external) {
    if (!main.world()) return;
    // Applies to whatever _active_party_ids returns at this moment. At departure the party list
    // must therefore be filled before this call, and at the end of a trip it must be cleared after
    // it.
    for (const QString& id : main._active_party_ids())
        main.world()->resident_tasks->set_resident_external(id, external);
}

QStringList _active_party_ids(MainScreen& main) {
    // Looks for the party in three places, the most specific first: the main screen's own list,
    // then the members of the unfinished session, then the single explorer id. The later ones
    // serve when the list is empty while a trip is still under way.
    if (main.active_explorer_ids && !main.active_explorer_ids->isEmpty())
        return *main.active_explorer_ids;
    if (const ExplorationSession* session = unfinished_session(main)) {
        if (!session->resident_ids.isEmpty()) return session->resident_ids;
    }
    if (!main.active_explorer_id.isEmpty()) return {main.active_explorer_id};
    return {};
}

bool _all_loot_selected(MainScreen& main, const ExplorationSession* session) {
    Q_UNUSED(main);
    // The test for an empty list is needed because all_of is true for no elements, and the button
    // would then offer to deselect loot that does not exist.
    if (!session || session->generated_loot.isEmpty()) return false;
    return std::all_of(session->generated_loot.cbegin(), session->generated_loot.cend(),
                       [](const ExplorationLootStack& stack) {
                           // A partly chosen stack does not count: with 2 of 3 units selected the
                           // answer is no, and the button still offers to take everything.
                           return stack.selected_quantity == stack.quantity;
                       });
}

void _add_residents_to_selector(MainScreen& main, QComboBox* selector) {
    if (!selector) return;
    // The visible text is the display name, while the id travels as the entry's data, so code
    // reading the selector does not depend on the name.
    for (const QString& id : main._resident_ids())
        selector->addItem(ResidentRosterTables::display_name_of(id), id);
}

// --- departure and stages ----------------------------------------------------------------------

void _start_exploration(MainScreen& main) {
    const MainScreen::RedrawBurst burst(main);  // the party out, its energy paid: one redraw
    const LocationDefinition* location = main._selected_location();
    // An empty record means the party may leave. Otherwise the message gives both the reason and
    // the way to solve it, and nothing has been changed yet.
    const Record issue = main._exploration_start_issue(location);
    if (!issue.empty()) {
        main._show_toast(
            QStringLiteral("无法出发：%1\n解决：%2")
                .arg(rec::get_text(issue, "reason"), rec::get_text(issue, "solution")));
        return;
    }
    ExplorationUi& ui = main.exploration_ui;
    bool seed_ok = false;
    // Text that is empty, not a number or too large for 64 bits leaves seed_ok false, as does a
    // missing input field, and the base seed is used. A typed 0 is a valid number and is kept as
    // the seed.
    qint64 seed = ui.seed_input ? ui.seed_input->text().toLongLong(&seed_ok) : 0;
    if (!seed_ok) seed = BASE_EXPEDITION_SEED;
    ExplorationSession* session = main.exploration_manager->start_exploration(
        location, main._selected_capacity(), seed, main._weather_exploration_context(location),
        main.selected_explorer_id, main.selected_explorer_ids);
    // Nothing has been charged or marked up to here, so a refused start leaves the residents as
    // they were.
    if (!session) {
        main._show_toast(QStringLiteral("暂时无法开始这次探索"));
        return;
    }
    *main.active_explorer_ids = main.selected_explorer_ids;
    main.active_explorer_id =
        main.active_explorer_ids->isEmpty() ? QString() : main.active_explorer_ids->first();
    // Works on the list filled just above; called earlier, it would mark the wrong residents or
    // none.
    main._set_active_explorers_external(true);
    main._refresh_post_map_views();
    charge_energy(main, *main.active_explorer_ids, main._travel_energy_cost());

    const QString names = main._explorer_names(*main.active_explorer_ids);
    if (ExplorationSearchScreen* screen = search_screen(main)) {
        screen->configure(location, names, main.exploration_manager->get_resource_level(location),
                          main._search_energy_cost(), session->danger_intel,
                          session->encounter_triggered);
    }
    if (main.shell_ui.explore_view) main.shell_ui.explore_view->hide();
    if (main.shell_ui.search_view) main.shell_ui.search_view->show();
    // The search view was set up for this trip, and the refresh also removes rows left from the
    // last one.
    main._refresh_loot_list();

    // An encounter on the way starts its fight at once. The arrival message is skipped, since the
    // party cannot search or choose a route until the encounter is resolved.
    if (session->encounter_triggered && !session->encounter_resolved) {
        begin_exploration_combat(main);
        return;
    }
    main._show_toast(
        session->uses_staged_exploration()
            ? QStringLiteral("%1 已抵达%2，请先判断进入路线").arg(names, location->display_name)
            : QStringLiteral("%1 已抵达%2，请开始搜索").arg(names, location->display_name));
}

void _choose_exploration_stage_option(MainScreen& main, const QString& option_id) {
    ExplorationSession* session = unfinished_session(main);
    // A choice is ignored while a fight is running, because its settlement may still end the
    // expedition.
    if (!session || fighting(main)) return;
    const MainScreen::RedrawBurst burst(main);  // energy, minutes and threat: one redraw
    if (session->encounter_triggered && !session->encounter_resolved) {
        main._show_toast(QStringLiteral("必须先处理当前遭遇"));
        return;
    }
    // An unknown option id gives an empty record and stops here, before anything is checked or
    // paid.
    const Record option = session->stage_option(option_id);
    if (option.empty()) return;
    // A negative cost is raised to 0, so an option can never hand out energy.
    const double cost = std::max(0.0, rec::get_real(option, "energy_cost", 0.0));
    const QStringList party = main._active_party_ids();
    // The step must be affordable for each member, since everyone pays the full cost. One tired
    // member is enough to refuse it, and that member is named.
    const QString short_member = first_short_of_energy(main, party, cost);
    if (!short_member.isEmpty()) {
        main._show_toast(QStringLiteral("%1精力不足，无法选择这条路线")
                             .arg(ResidentRosterTables::display_name_of(short_member)));
        return;
    }
    // Read before the choice, because the choice can move the session to another phase and the
    // message below depends on where the party stood.
    const QString phase_before = session->phase_id;
    const Record result = session->choose_stage_option(option_id);
    // A refused choice costs nothing: energy, time and threat follow only after the session has
    // returned a result.
    if (result.empty()) return;

    charge_energy(main, party, cost);
    advance_calendar(main, rec::get_int(result, "elapsed_minutes", 0));
    // The time on the way may have ended the trip (a member fell dying): nothing more follows,
    // and the interruption's own message stays on screen.
    if (unfinished_session(main) != session) {
        // When the interruption leaves no unfinished session, the refresh clears the rows and
        // disables the buttons for selecting and returning. The session is only compared by
        // address above and not read again.
        main._refresh_loot_list();
        return;
    }
    // Comes after the check on the session, so a trip that ended on the way adds no pressure for
    // this step.
    add_threat(main, int(rec::get_int(result, "threat_pressure", 0)));
    main._refresh_loot_list();

    const QString title = rec::get_text(option, "title", option_id);
    // The message goes first and the fight follows. The function then returns without its own
    // save, as the end of the fight queues one.
    if (rec::get_flag(result, "encounter_triggered", false)) {
        main._show_toast(QStringLiteral("%1惊动了附近的敌对生物").arg(title));
        begin_exploration_combat(main);
        return;
    }
    // The first choice picks the way in and leads to a search. After that phase the choice is
    // between leaving with what was found and going deeper, and the option id tells the two apart.
    if (phase_before == ExplorationStageCatalog::PHASE_APPROACH)
        main._show_toast(QStringLiteral("已从%1进入，可以搜索外围").arg(title));
    else if (option_id == ExplorationStageCatalog::LEAVE_NOW)
        main._show_toast(QStringLiteral("已经保住外围收获，可以整理返程"));
    else
        main._show_toast(QStringLiteral("深入搜索完成，剩余物资已经找到"));
    main._queue_auto_save(QStringLiteral("exploration_stage_choice"));
}

void _search_current_location(MainScreen& main) {
    ExplorationSession* session = unfinished_session(main);
    // A place is searched once per trip; a second click finds the flag set and costs nothing.
    if (!session || session->is_searched) return;
    const MainScreen::RedrawBurst burst(main);  // the whole party's energy: one redraw
    // Covers both an encounter still waiting for its fight and a fight already running, including
    // one at the gate.
    if ((session->encounter_triggered && !session->encounter_resolved) || fighting(main)) {
        main._show_toast(QStringLiteral("必须先处理途中遭遇"));
        return;
    }
    const double cost = main._search_energy_cost();
    const QStringList party = main._active_party_ids();
    const QString short_member = first_short_of_energy(main, party, cost);
    if (!short_member.isEmpty()) {
        main._show_toast(QStringLiteral("%1精力不足，无法继续搜索")
                             .arg(ResidentRosterTables::display_name_of(short_member)));
        return;
    }
    const bool staged = session->uses_staged_exploration();
    // The session has the last word. If it refuses, no sound is played and nobody pays energy.
    if (!session->search()) return;
    if (main.audio_director) main.audio_director->play_search();
    charge_energy(main, party, cost);
    bool met = false;
    // A search can also turn up a survivor. The candidate is kept as the recruitment manager's
    // pending visitor, and the name is read from there for the second message.
    if (main.recruitment_manager) {
        met = main.recruitment_manager->discover_search_candidate(
            session->location_id(), MainScreen::_calendar_absolute_day(main._get_calendar()));
    }
    main._show_toast(QString::asprintf("搜索完成，全队每人消耗 %.0f 精力", cost));
    if (met) {
        const QString name = rec::get_text(main.recruitment_manager->pending_visitor,
                                           "display_name", QStringLiteral("幸存者"));
        // An empty display name is replaced as well, so the sentence never has a gap where the
        // name belongs.
        main._show_toast(QStringLiteral("搜索途中遇到%1，对方会随队前往庇护所等待接纳")
                             .arg(name.isEmpty() ? QStringLiteral("幸存者") : name));
    }
    main._refresh_loot_list();
    // The flag was taken before the search, and only a staged expedition queues a save at this
    // point.
    if (staged) main._queue_auto_save(QStringLiteral("exploration_stage_search"));
}

// --- loot ---------------------------------------------------------------------------------------

void _refresh_loot_list(MainScreen& main) {
    QWidget* list = main.shell_ui.loot_list;
    ExplorationSearchScreen* screen = search_screen(main);
    // Without the list or the search screen there is nothing to draw on. Otherwise the list is
    // emptied and rebuilt in full on each call, so rows never have to be updated one by one.
    if (!list || !screen) return;
    main._clear_children(list);
    // Rows go into the list's layout if it has one; without a layout they at least become its
    // children, so the next clearing removes them and they do not leak.
    auto add = [list](QWidget* widget) {
        if (list->layout())
            list->layout()->addWidget(widget);
        else
            widget->setParent(list);
    };
    auto* weight = qobject_cast<KitLabel*>(main.shell_ui.loot_weight_label);
    ExplorationSession* session = unfinished_session(main);
    if (!session) {
        // With no trip under way neither button has anything to act on. The weight line shows the
        // capacity of the current selection instead of a session's, so the player sees what the
        // next party could carry.
        if (main.shell_ui.select_all_button) main.shell_ui.select_all_button->setEnabled(false);
        if (main.shell_ui.return_button) main.shell_ui.return_button->setEnabled(false);
        label_select_all(main, session);
        add(main._empty_label(QStringLiteral("开始探索后，发现的物资会显示在这里。")));
        if (weight)
            weight->setText(QString::asprintf("负重 0.0 / %.1f kg", main._selected_capacity()));
        return;
    }

    Record snapshot = session->stage_snapshot();
    const QStringList party = main._active_party_ids();
    if (snapshot.contains("options") && snapshot["options"].is_array()) {
        // The loop takes the options by reference, because the disabled flag has to end up in the
        // snapshot that is passed to the screen below. The session itself is not changed.
        for (Record& option : snapshot["options"]) {
            const QString id = rec::get_text(option, "id");
            const double cost = std::max(0.0, rec::get_real(option, "energy_cost", 0.0));
            // Leaving stays available whatever energy the party has left; the other options are
            // disabled as soon as one member cannot pay.
            const bool short_of_energy = id != ExplorationStageCatalog::LEAVE_NOW &&
                                         !first_short_of_energy(main, party, cost).isEmpty();
            option["disabled"] = short_of_energy;
        }
    }
    screen->set_stage(snapshot);

    // Before the search nothing is listed and the load reads 0.0. The hint depends on whether a
    // route has to be chosen first.
    if (!session->is_searched) {
        add(main._empty_label(session->uses_staged_exploration()
                                  ? QStringLiteral("选择进入路线后再搜索外围。")
                                  : QStringLiteral("点击“搜索物资”后，这里会显示本次发现。")));
        if (weight) weight->setText(QString::asprintf("负重 0.0 / %.1f kg", session->capacity));
        label_select_all(main, session);
        return;
    }
    // An empty find shows a note in place of rows. The function still runs to its end, so the
    // weight line and the return button are updated.
    if (session->generated_loot.isEmpty())
        add(main._empty_label(QStringLiteral("这里已经被翻得很干净，没有发现可带走的物资。")));

    // The handlers below identify a stack by its index. That holds because the loot functions
    // redraw the list after a change, giving each row a fresh index.
    for (int index = 0; index < session->generated_loot.size(); ++index) {
        const ExplorationLootStack& stack = session->generated_loot.at(index);
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("LootRow_") + stack.item_id);
        auto* row_layout = new QHBoxLayout(row);
        row_layout->setContentsMargins(0, 0, 0, 0);
        row_layout->setSpacing(8);

        // Shows the chosen and available units and the weight of one unit, for example 2/5 and
        // 0.50 kg. The text is formatted from UTF-8, which the %s of asprintf expects.
        QString text = QString::asprintf("%s  %lld/%lld    %.2f kg/件",
                                         qUtf8Printable(item_name(main, stack.item_id)),
                                         static_cast<long long>(stack.selected_quantity),
                                         static_cast<long long>(stack.quantity), stack.unit_weight);
        // An item wanted by the tracked project gets a second line, and the row grows to fit it.
        const QString hint = main._tracked_item_hint(stack.item_id);
        if (!hint.isEmpty()) text += QStringLiteral("\n★ ") + hint;
        KitButton* toggle = main._button(text, QStringLiteral("Loot_") + stack.item_id);
        toggle->setMinimumHeight(64);
        toggle->setCheckable(true);
        // Set before the signal is connected. The other way round, drawing a selected stack would
        // fire the handler, which redraws the list and would start over.
        toggle->setChecked(stack.selected_quantity > 0);
        toggle->set_text_alignment(Qt::AlignLeft | Qt::AlignVCenter);
        main._set_button_selected(toggle, stack.selected_quantity > 0);
        const ItemDefinition* definition =
            main.item_catalog ? main.item_catalog->find_definition(stack.item_id) : nullptr;
        if (definition) main._apply_button_icon(toggle, definition->icon_path, 56);
        readable_text(main, toggle);
        QObject::connect(toggle, &QAbstractButton::toggled, &main,
                         [&main, index](bool on) { main._on_loot_toggled(on, index); });
        row_layout->addWidget(toggle, 1);

        KitButton* decrease =
            main._button(QStringLiteral("−"), QStringLiteral("LootDecrease_%1").arg(index));
        decrease->setMinimumHeight(56);
        decrease->setFixedSize(56, 56);
        // The two small buttons stop at the ends of the range: at 0 of 3 only the plus works, at 3
        // of 3 only the minus.
        decrease->setEnabled(stack.selected_quantity > 0);
        readable_text(main, decrease);
        QObject::connect(decrease, &QAbstractButton::clicked, &main,
                         [&main, index] { main._change_loot_quantity(index, -1); });
        // Centred, so the small square keeps its size without capping the row's height at it:
        // a row whose name carries the tracked project's line needs two lines.
        row_layout->addWidget(decrease, 0, Qt::AlignVCenter);
        KitButton* increase =
            main._button(QStringLiteral("+"), QStringLiteral("LootIncrease_%1").arg(index));
        increase->setMinimumHeight(56);
        increase->setFixedSize(56, 56);
        increase->setEnabled(stack.selected_quantity < stack.quantity);
        readable_text(main, increase);
        QObject::connect(increase, &QAbstractButton::clicked, &main,
                         [&main, index] { main._change_loot_quantity(index, +1); });
        row_layout->addWidget(increase, 0, Qt::AlignVCenter);
        add(row);
    }
    // Runs last, once the rows stand, and also settles the return button and the label for
    // selecting everything.
    main._update_loot_weight();
}

void _update_loot_weight(MainScreen& main) {
    const ExplorationSession* session = unfinished_session(main);
    if (!session) return;
    const double selected = session->selected_weight();
    // The tolerance absorbs rounding in the summed weights, so a load exactly at the capacity is
    // not called too heavy because of a tiny floating-point excess.
    const bool over = selected > session->capacity + ExplorationSession::CAPACITY_TOLERANCE;
    if (auto* weight = qobject_cast<KitLabel*>(main.shell_ui.loot_weight_label)) {
        weight->setText(QString::asprintf("负重 %.2f / %.1f kg", selected, session->capacity) +
                        (over ? QStringLiteral(" · 已超重") : QString()));
        weight->set_color(over ? MainScreen::COLOR_DANGER : MainScreen::COLOR_TEXT);
    }
    // The session decides whether the party may go home; the button only mirrors its answer.
    if (main.shell_ui.return_button) main.shell_ui.return_button->setEnabled(session->can_return());
    label_select_all(main, session);
}

void _on_loot_toggled(MainScreen& main, bool selected, int loot_index) {
    ExplorationSession* session = unfinished_session(main);
    if (!session) return;
    // The selection changes first, so that the sound below is chosen by the new weight and a
    // warning matches what the player has just done.
    session->toggle_loot(loot_index, selected);
    if (loot_index >= 0 && loot_index < session->generated_loot.size() && main.audio_director) {
        main.audio_director->play_loot(session->generated_loot.at(loot_index).item_id, selected,
                                       session->selected_weight() > session->capacity);
    }
    main._refresh_loot_list();
}

void _change_loot_quantity(MainScreen& main, int loot_index, int delta) {
    ExplorationSession* session = unfinished_session(main);
    if (!session || loot_index < 0 || loot_index >= session->generated_loot.size()) return;
    const ExplorationLootStack& stack = session->generated_loot.at(loot_index);
    // The clamp keeps the amount between nothing and the whole stack. With 3 of 3 chosen, +1 gives
    // 4 and is cut back to 3; with 0 chosen, -1 gives -1 and becomes 0.
    session->set_selected_quantity(
        loot_index, std::clamp<qint64>(stack.selected_quantity + delta, 0, stack.quantity));
    if (main.audio_director) {
        main.audio_director->play_loot(stack.item_id, delta > 0,
                                       session->selected_weight() > session->capacity);
    }
    main._refresh_loot_list();
}

void _toggle_all_loot(MainScreen& main) {
    ExplorationSession* session = unfinished_session(main);
    if (!session) return;
    // Deselects only if everything is already chosen in full. With one stack at 5 of 5 and another
    // at 2 of 5, the click selects the rest instead.
    const bool select = !main._all_loot_selected(session);
    // The session is changed directly rather than through _on_loot_toggled, so the whole action
    // plays one sound and redraws the list once, not once per stack.
    for (int i = 0; i < session->generated_loot.size(); ++i) session->toggle_loot(i, select);
    if (!select)
        play_event(main, QStringLiteral("loot_deselect"));
    else if (session->selected_weight() > session->capacity)
        play_event(main, QStringLiteral("loot_capacity_warning"));
    else
        play_event(main, QStringLiteral("loot_select"));
    main._refresh_loot_list();
}

// --- home -------------------------------------------------------------------------------------

void _confirm_return(MainScreen& main) {
    const MainScreen::RedrawBurst burst(main);  // every item brought home, then one redraw
    ExplorationSession* session = unfinished_session(main);
    // The place must have been searched and the session must allow the return; otherwise the party
    // stays out and nothing is brought in.
    if (!session || !session->is_searched || !session->can_return()) {
        main._show_toast(QStringLiteral("尚未搜索或负重超出容量，无法返程"));
        return;
    }
    // Copied before the return is confirmed, because the danger level is still needed after the
    // session has ended. The travel time and the darkness flag are read before that point too, as
    // the calendar moves later.
    const std::optional<LocationDefinition> location = session->location;
    const Record timing = main._exploration_return_timing(location ? &*location : nullptr);
    const qint64 travel_minutes = rec::get_int(timing, "travel_minutes", 0);
    const bool after_dark = rec::get_flag(timing, "after_dark", false);

    const QList<Record> carried = main.exploration_manager->confirm_return();
    if (main.goal_manager)
        main.goal_manager->set_progress(QStringLiteral("completed_exploration"), 1);
    // Only what the stockpile took counts as brought home.
    qint64 items = 0;
    for (const Record& entry : carried) {
        const int quantity = int(rec::get_int(entry, "quantity", 0));
        if (main.inventory && main.inventory->add_item(rec::get_text(entry, "item_id"), quantity))
            items += quantity;
    }
    // Sets the pressure of the return from the danger level. With the fallback of 12, level 3 or
    // higher adds 12, level 2 adds max(1, 12 / 2) = 6 and anything lower adds nothing. The lower
    // bound of 1 matters when the configured value is 1, where halving gives 0. An unknown
    // location counts as danger 0.
    const qint64 danger = location ? location->danger : 0;
    const int configured = main.threat_manager && main.threat_manager->config
                               ? main.threat_manager->config->high_risk_exploration_pressure
                               : 12;
    int pressure = 0;
    if (danger >= 3)
        pressure = configured;
    else if (danger == 2)
        pressure = std::max(1, configured / 2);
    if (pressure > 0)
        add_threat(main, pressure);
    else
        pressure = 0;
    // Coming home in the dark adds its own pressure on top of the one for danger, and the message
    // shows the sum of both.
    if (after_dark) {
        add_threat(main, MainScreen::NIGHT_RETURN_THREAT_PRESSURE);
        pressure += MainScreen::NIGHT_RETURN_THREAT_PRESSURE;
    }
    // The travel time passes while the party is still marked as outside, so its members cannot
    // work at their posts on the way. Bringing them home first would let them do so.
    advance_calendar(main, travel_minutes);
    bring_party_home(main);
    main._show_toast(QStringLiteral("探索结束，耗时%1分钟，带回%2件物资 · 外围威胁 +%3")
                         .arg(travel_minutes)
                         .arg(items)
                         .arg(pressure));
    main._refresh_explore_view();
    main._queue_auto_save(QStringLiteral("exploration_return"));
}

void _abandon_exploration(MainScreen& main) {
    // An unfinished session can only come from an existing manager, so the manager needs no test
    // of its own below.
    if (!unfinished_session(main)) return;
    const MainScreen::RedrawBurst burst(main);  // the party home and the map: one redraw
    // Interrupts the session instead of confirming the return, so none of the loot reaches the
    // stockpile. The session has to end before the map is drawn again, or the views would still
    // show a trip under way.
    main.exploration_manager->interrupt_exploration();
    bring_party_home(main);
    main._show_toast(QStringLiteral("已放弃搜索，地点没有被搜空"));
    main._refresh_explore_view();
}

void _stay_home_and_rest(MainScreen& main) {
    if (!main.shelter_screen) return;
    const MainScreen::RedrawBurst burst(main);  // the post, the six hours and the map: one redraw
    ExplorationUi& ui = main.exploration_ui;
    // The resident chosen for staying home has priority; without such a choice the selected
    // explorer rests.
    const QString resident_id =
        !ui.stay_home_resident_id.isEmpty() ? ui.stay_home_resident_id : main.selected_explorer_id;
    if (resident_id.isEmpty()) {
        main._show_toast(QStringLiteral("请先选择一名需要休息的居民"));
        return;
    }
    // The rest is assigned before the clock moves, so the hours count as rest. If the shelter
    // refuses the post, no time passes.
    if (!main.shelter_screen->assign_resident_task(resident_id, game_ids::TASK_REST)) {
        main._show_toast(QStringLiteral("当前无法安排休息"));
        return;
    }
    advance_calendar(main, STAY_HOME_REST_MINUTES);
    // The six hours are written out in the text and do not follow the constant used above, so the
    // two have to be changed together.
    main._show_toast(QStringLiteral("%1 留在庇护所休整了 6 小时")
                         .arg(ResidentRosterTables::display_name_of(resident_id)));
    main._refresh_explore_view();
}

}  // namespace main_screen_exploration

// Expands this module's method list for the main screen, with the macro naming the namespace the
// functions above live in. A function added there has to be entered in the list as well before it
// can be called on the main screen.
#define QV_MODULE_NAMESPACE main_screen_exploration
QV_MAIN_SCREEN_EXPLORATION_METHODS(QV_DEFINE_MAIN_SCREEN_FORWARDER)
