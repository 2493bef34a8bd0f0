#include "main/modules/main_screen_save.h"

#include "combat/combat_manager.h"
#include "exploration/exploration_manager.h"
#include "exploration/exploration_session.h"
#include "main/day_cycle_driver.h"
#include "main/main_screen.h"
#include "main/resident_roster_tables.h"
#include "save/game_save_coordinator.h"
#include "save/game_state_contract.h"
#include "save/save_manager.h"
#include "survival/daily_survival_manager.h"
#include "survival/ration_shortage_dialog.h"
#include "ui/color_layer.h"
#include "ui/fill_parent.h"
#include "ui/kit_button.h"
#include "ui/kit_label.h"
#include "ui/layers.h"
#include "ui/pointer_mode.h"
#include "ui/stepped_time.h"
#include "ui/style_panel.h"

#include <QFileInfo>
#include <QLabel>
#include <QVBoxLayout>

namespace main_screen_save {

namespace {

bool fight_running(const MainScreen& main) {
    return main.combat_manager != nullptr && main.combat_manager->is_active();
}

QString file_name(const QString& path) { return QFileInfo(path).fileName(); }

// The toast of a save that failed, with the cause when the disk told it.
QString failed_toast(const QString& reason) {
    return reason.isEmpty() ? QStringLiteral("保存失败，原存档未被覆盖")
                            : QStringLiteral("保存失败：%1，原存档未被覆盖").arg(reason);
}

// A Continue that failed keeps the files it could not use: each is promised a name beside the
// slot now, and the player is told where it will be before playing on.
void keep_unusable_files(MainScreen& main, const QStringList& files, const QString& why) {
    SaveManager& writer = *main.save_manager;
    SaveState& state = main.save_state;
    QStringList names;
    for (const QString& file : files) {
        const QString kind = writer.aside_kind(file);
        if (kind.isEmpty()) continue;
        bool listed = false;
        for (const auto& pending : state.set_aside_pending) listed = listed || pending.first == file;
        if (listed) continue;
        const QString aside = writer.aside_name(file, kind);
        state.set_aside_pending.append({file, aside});
        names << file_name(aside);
    }
    if (names.isEmpty()) return;
    main._show_save_notice(
        QStringLiteral("原存档已保留"),
        QStringLiteral("%1，已开始新游戏。\n原存档不会被删除：新游戏第一次保存时，%2改名保留在存档所在的"
                       "文件夹里：\n%3\n之后的进度照常保存。")
            .arg(why, names.size() > 1 ? QStringLiteral("它们会") : QStringLiteral("它会"),
                 names.join(QLatin1Char('\n'))));
}

// Before a save writes anything, the files a failed Continue could not use go aside under the
// names the player was told. False, with the cause noted, when one of them cannot be moved.
bool move_pending_files_aside(MainScreen& main) {
    SaveState& state = main.save_state;
    while (!state.set_aside_pending.isEmpty()) {
        const auto [file, aside] = state.set_aside_pending.first();
        QString moved_to, error;
        const QString kind = aside.contains(QStringLiteral(".newer-")) ? SaveManager::ASIDE_NEWER
                                                                       : SaveManager::ASIDE_BROKEN;
        if (!main.save_manager->set_aside(file, kind, moved_to, error, aside)) {
            qWarning("could not set the unusable save aside: %s", qPrintable(error));
            return false;
        }
        state.set_aside_pending.removeFirst();
    }
    return true;
}

}  // namespace

QString failure_reason_text(SaveFileLayer::Cause cause) {
    switch (cause) {
        case SaveFileLayer::Cause::NoSpace:
            return QStringLiteral("存储空间不足");
        case SaveFileLayer::Cause::NoPermission:
            return QStringLiteral("没有写入存档的权限");
        case SaveFileLayer::Cause::Unknown:
            break;
    }
    return QString();
}

void _setup_auto_save(MainScreen& main) {
    if (main.save_state.auto_save_timer) return;
    auto* repeating = new SteppedTimer(main.time_domain(), &main);
    repeating->setObjectName(QStringLiteral("AutoSaveInterval"));
    repeating->set_interval(AUTO_SAVE_INTERVAL_SECONDS);
    QObject::connect(repeating, &SteppedTimer::timeout, &main,
                     [&main] { main._queue_auto_save(QStringLiteral("interval")); });
    auto* delay = new SteppedTimer(main.time_domain(), &main);
    delay->setObjectName(QStringLiteral("AutoSaveDebounce"));
    delay->set_single_shot(true);
    delay->set_interval(AUTO_SAVE_DELAY_SECONDS);
    QObject::connect(delay, &SteppedTimer::timeout, &main, &MainScreen::_flush_auto_save);
    main.save_state.auto_save_timer = repeating;
    main.save_state.auto_save_debounce = delay;
    main.set_auto_save_enabled(main.auto_save_enabled);
}

// Switching on saves nothing at once: the next interval request comes a full interval later.
// Switching off drops a request waiting for the delay.
void set_auto_save_enabled(MainScreen& main, bool enabled) {
    main.auto_save_enabled = enabled;
    SaveState& state = main.save_state;
    state.indicator_tooltip =
        enabled ? QStringLiteral("自动存档已开启") : QStringLiteral("自动存档已关闭");
    main._set_save_indicator(state.indicator_text, state.indicator_color, state.indicator_tooltip);
    if (main.shell_ui.status_bar) main._refresh_status_bar_layout();
    if (!state.auto_save_timer) return;
    if (enabled) {
        state.auto_save_timer->start();
    } else {
        state.auto_save_timer->stop();
        state.auto_save_debounce->stop();
        main.pending_auto_save_reason.clear();
    }
}

// Every request is announced; only one that the setting and the moment allow waits for the
// delay, and the last reason of a burst is the one saved.
void _queue_auto_save(MainScreen& main, const QString& reason) {
    emit main.auto_save_requested(reason);
    if (!main.save_system_ready || !main.auto_save_enabled || main.restoring_snapshot) return;
    if (main.combat_manager == nullptr || fight_running(main)) return;
    main.pending_auto_save_reason = reason;
    if (main.save_state.auto_save_debounce) main.save_state.auto_save_debounce->start();
}

void _flush_auto_save(MainScreen& main) {
    QString reason = main.pending_auto_save_reason;
    if (reason.isEmpty()) reason = QStringLiteral("state_change");
    main.pending_auto_save_reason.clear();
    main.save_game_now(reason);
}

bool save_game_now(MainScreen& main, const QString& reason) {
    const bool manual = reason == QStringLiteral("manual");
    if (!main.save_system_ready || main.restoring_snapshot) return false;
    if (main.save_manager == nullptr || main.save_coordinator == nullptr) return false;
    if (!main.save_coordinator->is_configured()) return false;  // both services are needed
    if (fight_running(main)) {
        if (manual) main._show_toast(QStringLiteral("战斗结束后才能保存"));
        return false;
    }
    SaveState& state = main.save_state;
    main._set_save_indicator(QStringLiteral("◌"), MainScreen::COLOR_BRASS, state.indicator_tooltip);
    // What a failed Continue could not use is kept; only then is the slot written.
    bool saved = move_pending_files_aside(main);
    if (saved)
        saved = main.save_manager->save_snapshot(
            main._create_game_snapshot(), SaveManager::DEFAULT_SAVE_PATH,
            [&main](const Record& snapshot) {
                return main._game_snapshot_validation_errors(snapshot);
            });
    state.failure_reason =
        saved ? QString() : failure_reason_text(main.save_manager->last_failure_cause());
    // A file the writer met on the way that could not be used was kept, not replaced.
    const QStringList kept = main.save_manager->take_set_aside_files();
    if (!kept.isEmpty()) {
        QStringList names;
        bool all_newer = true;
        for (const QString& file : kept) {
            names << file_name(file);
            all_newer = all_newer && names.last().contains(QStringLiteral(".newer-"));
        }
        const QString what = all_newer ? QStringLiteral("有存档文件来自更新版本的游戏，当前版本无法读取。")
                                       : QStringLiteral("有存档文件无法读取。");
        main._show_save_notice(
            QStringLiteral("旧存档已保留"),
            what + QStringLiteral("它没有被覆盖，已改名保留在存档所在的文件夹里：\n%1")
                       .arg(names.join(QLatin1Char('\n'))));
    }
    if (saved)
        main._set_save_indicator(QStringLiteral("●"), INDICATOR_SAVED_COLOR,
                                 QStringLiteral("进度已保存"));
    else
        main._set_save_indicator(QStringLiteral("!"), MainScreen::COLOR_DANGER,
                                 QStringLiteral("保存失败"));
    if (manual) {
        main._show_toast(saved ? QStringLiteral("进度已保存") : failed_toast(state.failure_reason));
    } else if (!saved && !state.failure_streak) {
        // Saves the player did not ask for speak up once per run of failures.
        main._show_toast(failed_toast(state.failure_reason));
    }
    state.failure_streak = !saved;
    return saved;
}

// Going to the background saves only once the game is up and while auto-save is on.
bool _save_in_background(MainScreen& main) {
    if (!main.save_system_ready || !main.auto_save_enabled) return false;
    return main.save_game_now(QStringLiteral("background"));
}

// The window closing or the application quitting: the background save, once.
bool _save_before_exit(MainScreen& main) {
    if (main.save_state.exit_save_done) return false;
    main.save_state.exit_save_done = true;
    return main._save_in_background();
}

// The window is asked to close: the background save, made once. False only when that save was
// due and did not happen; the game then stays, and the next try saves again.
bool _save_on_close(MainScreen& main) {
    SaveState& state = main.save_state;
    if (state.exit_save_done) return true;
    if (!main.save_system_ready || !main.auto_save_enabled) {
        state.exit_save_done = true;
        return true;
    }
    if (!main.save_game_now(QStringLiteral("background"))) return false;
    state.exit_save_done = true;
    return true;
}

// The player chose to leave after a failed save: nothing more is saved on the way out.
void _leave_without_saving(MainScreen& main) { main.save_state.exit_save_done = true; }

Record _create_game_snapshot(MainScreen& main) {
    if (main.save_coordinator == nullptr) return GameStateContract::empty_snapshot();
    return main.save_coordinator->create_snapshot();
}

QStringList _game_snapshot_validation_errors(MainScreen& main, const Record& snapshot) {
    if (main.save_coordinator == nullptr) return {QStringLiteral("存档协调器未初始化")};
    return main.save_coordinator->validation_errors(snapshot);
}

// The header's indicator follows (it is never shown; its tooltip tells the state).
void _set_save_indicator(MainScreen& main, const QString& text, const QColor& color,
                         const QString& tooltip) {
    SaveState& state = main.save_state;
    state.indicator_text = text;
    state.indicator_color = color;
    state.indicator_tooltip = tooltip;
    KitLabel* indicator = main.shell_ui.save_indicator;
    if (!indicator) return;
    if (!text.isEmpty()) indicator->setText(text);
    if (color.isValid()) indicator->set_color(color);
    indicator->setToolTip(tooltip);
}

// A card over the whole game that stays until the player closes it: what happened to a save
// file is worth more than a toast's second and a half.
void _show_save_notice(MainScreen& main, const QString& title, const QString& message) {
    SaveState& state = main.save_state;
    if (!state.notice) {
        auto* shade = new ColorLayer(QColor(4, 5, 6, 200), &main);
        shade->setObjectName(QStringLiteral("SaveNotice"));
        pointer_mode::set(shade, PointerMode::Stop);
        keep_filling_parent(shade);
        set_draw_layer(shade, LAYER_SAVE_NOTICE);
        auto* center = new QVBoxLayout(shade);
        center->setContentsMargins(32, 32, 32, 32);
        auto* panel = new StylePanel(main._information_panel_style(), shade);
        panel->setObjectName(QStringLiteral("SaveNoticePanel"));
        panel->setMaximumWidth(980);
        panel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
        center->addWidget(panel, 0, Qt::AlignCenter);
        auto* column = new QVBoxLayout(panel);
        column->setContentsMargins(44, 40, 44, 36);
        column->setSpacing(26);
        state.notice_title = main._title_label(title);
        state.notice_title->setObjectName(QStringLiteral("SaveNoticeTitle"));
        state.notice_title->setAlignment(Qt::AlignCenter);
        column->addWidget(state.notice_title);
        state.notice_message = main._body_label(message);
        state.notice_message->setObjectName(QStringLiteral("SaveNoticeMessage"));
        column->addWidget(state.notice_message);
        KitButton* close = main._button(QStringLiteral("知道了"), QStringLiteral("SaveNoticeClose"));
        column->addWidget(close);
        QObject::connect(close, &QAbstractButton::clicked, &main, &MainScreen::_close_save_notice);
        main._enforce_mobile_scale(shade);
        main._apply_large_text_scale(
            shade, main.large_text_enabled ? main_screen_ui_factory::LARGE_TEXT_FACTOR : 1.0);
        state.notice = shade;
        restack_children(&main);
    } else if (state.notice->isVisible()) {
        // A second notice while the first is open: both are kept on the card.
        state.notice_message->setText(state.notice_message->text() + QStringLiteral("\n\n") +
                                      message);
        return;
    }
    state.notice_title->setText(title);
    state.notice_message->setText(message);
    state.notice->show();
}

void _close_save_notice(MainScreen& main) {
    if (main.save_state.notice) main.save_state.notice->hide();
}

bool _load_game(MainScreen& main) {
    if (main.save_manager == nullptr || main.save_coordinator == nullptr) return false;
    const Record result = main.save_manager->load_snapshot(
        SaveManager::DEFAULT_SAVE_PATH, [&main](const Record& snapshot) {
            return main._game_snapshot_validation_errors(snapshot);
        });
    // A save that cannot be read or applied is kept beside the slot, and the new game saves as
    // usual once it is out of the way.
    const QString slot = SaveManager::resolve_path(SaveManager::DEFAULT_SAVE_PATH);
    if (!rec::get_flag(result, "ok")) {
        const bool newer = rec::get_flag(result, "newer_version");
        main._show_toast(newer ? QStringLiteral("读取失败：存档来自更新版本的游戏")
                               : QStringLiteral("读取失败：没有可用的主存档或备份"));
        keep_unusable_files(main, {slot, slot + SaveManager::BACKUP_SUFFIX},
                            newer ? QStringLiteral("存档来自更新版本的游戏，当前版本无法读取")
                                  : QStringLiteral("主存档和备份都无法读取"));
        return false;
    }
    main.restoring_snapshot = true;
    const bool applied = main._restore_game_snapshot(rec::get_record(result, "snapshot"));
    main.restoring_snapshot = false;
    if (!applied) {
        main._show_toast(QStringLiteral("读取失败：运行状态无法恢复"));
        // The file that would not apply, and the broken save file before it when the backup
        // was the one tried.
        QStringList files;
        if (rec::get_flag(result, "used_backup")) files << slot;
        files << rec::get_text(result, "path");
        keep_unusable_files(main, files, QStringLiteral("存档读取后无法恢复运行状态"));
        return false;
    }
    main._show_toast(rec::get_flag(result, "used_backup") ? QStringLiteral("已从备份恢复进度")
                                                          : QStringLiteral("进度读取完成"));
    return true;
}

// The driver loads the world (recruits in first, every manager silently, the gate, the
// mortality day and the board) and takes new baselines before the services announce, so the
// load settles nothing. Then the screen's own state follows the loaded game.
bool _restore_game_snapshot(MainScreen& main, const Record& snapshot) {
    DayCycleDriver* driver = main.day_cycle();
    if (!driver) return false;
    RationShortageDialog* dialog = main.shell_ui.ration_shortage_dialog;
    if (dialog) dialog->hide_dialog();
    // Saves asked for by the notices the restore sends are dropped.
    const bool was_restoring = main.restoring_snapshot;
    main.restoring_snapshot = true;
    const bool restored = driver->restore_snapshot(snapshot);
    main.restoring_snapshot = was_restoring;
    if (!restored) return false;

    // A running expedition's party is the selection again, its first member leading.
    const QStringList& party = *main.active_explorer_ids;
    main.active_explorer_id = party.isEmpty() ? QString() : party.first();
    if (!main.get_resident_vitals(main.selected_explorer_id))
        main.selected_explorer_id = QStringLiteral("lin");
    if (!party.isEmpty()) main.selected_explorer_id = party.first();
    main.selected_explorer_ids = party.isEmpty() ? QStringList{main.selected_explorer_id} : party;
    if (!main.get_resident_vitals(main.selected_status_resident_id))
        main.selected_status_resident_id = QStringLiteral("lin");
    if (!main.get_resident_vitals(main.selected_warehouse_resident_id))
        main.selected_warehouse_resident_id = QStringLiteral("lin");
    const ExplorationSession* session = main.exploration_manager->current_session();
    if (session && !session->is_finished) main.selected_location_id = session->location_id();

    DailySurvivalManager* rations = main.daily_survival_manager;
    if (main.management_ui.daily_report_label)
        main.management_ui.daily_report_label->setText(
            rations->last_report.empty() ? QStringLiteral("尚未进行每日配给结算")
                                         : main._daily_report_text(rations->last_report));
    if (dialog && rations->has_pending_shortage())
        dialog->show_shortage(rations->pending_shortage,
                              ResidentRosterTables::RESIDENT_NAMES().to_map());
    // An encounter saved before its fight was fought is fought again from the start.
    if (session && !session->is_finished && session->encounter_triggered &&
        !session->encounter_resolved)
        main._begin_exploration_combat();
    // The goal chain was restored silently: its facts follow the loaded game (a save from
    // before a fact was counted), and the tracker and the goal card show the loaded goal.
    main._synchronize_goal_facts();
    main._sync_fireplace_ui();
    main._sync_building_ui();
    main._sync_gate_ui();
    main._sync_shelter_room_functions();
    if (main.shell_ui.status_bar) main._update_status_bar();
    main.select_tab(main.current_tab);
    return true;
}

}  // namespace main_screen_save

bool MainScreen::save_game_now() { return save_game_now(QStringLiteral("manual")); }

#define QV_MODULE_NAMESPACE main_screen_save
QV_MAIN_SCREEN_SAVE_METHODS(QV_DEFINE_MAIN_SCREEN_FORWARDER)
