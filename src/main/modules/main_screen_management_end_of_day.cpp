// The end of the day: the calendar moves to the next 05:00 in one synchronous advance, behind a
// full-screen transition that runs on the game's stepped time. The room upgrade's day step,
// which runs inside that advance, lives here too.

#include "main/modules/main_screen_management.h"
#include "main/modules/main_screen_management_panels.h"

#include "main/main_screen.h"

#include "audio/game_audio_director.h"
#include "building/room_level_state.h"
#include "combat/combat_manager.h"
#include "goals/player_goal_manager.h"
#include "main/modules/main_screen_shell.h"
#include "main/shelter_world.h"
#include "survival/daily_survival_manager.h"
#include "time/calendar_manager.h"
#include "ui/color_layer.h"
#include "ui/fill_parent.h"
#include "ui/kit_button.h"
#include "ui/kit_label.h"
#include "ui/kit_progress_bar.h"
#include "ui/layers.h"
#include "ui/pixel_font.h"
#include "ui/pointer_mode.h"
#include "ui/stepped_time.h"
#include "ui/style_panel.h"

#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <functional>
#include <utility>

namespace main_screen_management {

namespace {

// Minute of the day at which an ended day resumes. The texts further down spell this hour out as
// 05:00, so they have to change together with it.
constexpr int MORNING_MINUTES = CalendarManager::DAWN_START_MINUTES;
constexpr int MINUTES_PER_DAY = CalendarManager::MINUTES_PER_DAY;

// Phase lengths in seconds of stepped time. Without a fight the run takes 0.28 + 0.42 + 0.24 +
// 0.42 + 0.32 = 1.68 seconds; the calendar advance sits between the second and third and has no
// length of its own.
constexpr double FADE_IN_SECONDS = 0.28;
constexpr double SETTLE_SECONDS = 0.42;
constexpr double FINISH_SECONDS = 0.24;
constexpr double HOLD_SECONDS = 0.42;
constexpr double FADE_OUT_SECONDS = 0.32;
// Percent on the bar. These are staged values, not measured work: the advance is a single call
// that reports nothing on its way, so the bar waits at 62 while it runs and goes on to 100
// afterwards.
constexpr double PROGRESS_START = 8.0;
constexpr double PROGRESS_SETTLED = 62.0;

// The shade keeps a little transparency even when fully faded in, because the fade multiplies this
// alpha instead of replacing it.
const QColor SHADE_COLOR = QColor::fromRgbF(0x08 / 255.0, 0x0c / 255.0, 0x0e / 255.0, 0.96);
const QColor CARD_FACE = QColor(0x151b1c);
const QColor HINT_COLOR = QColor(0x7d7c74);
const QColor PROGRESS_TRACK = QColor(0x2a3031);

// Fades the overlay through the alpha of everything it paints. A graphics effect would hold a
// picture of the whole screen, and inside the window's scaled canvas it draws that picture at
// the unscaled size: the card came up twice as large and off centre until it was opaque.
class OverlayFade {
public:
    // Takes a snapshot of the colours as they are now, so the overlay must be completely built and
    // at full strength. A widget added later is not faded, and a colour changed later is
    // overwritten by the next set(). The overlay is collected separately because findChildren
    // returns descendants only.
    explicit OverlayFade(QWidget* overlay) {
        if (!overlay) return;
        collect(overlay);
        for (QWidget* child : overlay->findChildren<QWidget*>()) collect(child);
    }

    // Works from the stored colours, never from those on screen, so calls do not compound:
    // set(0.5) twice leaves half the alpha, not a quarter.
    void set(double opacity) {
        const double a = std::clamp(opacity, 0.0, 1.0);
        for (const Part& part : parts_) {
            QWidget* widget = part.widget.data();
            if (!widget) continue;
            // The kinds are tested in the same order as in collect(); the two must agree, since
            // the kind decides what the stored pair of colours means.
            if (auto* layer = qobject_cast<ColorLayer*>(widget)) {
                layer->set_color(faded(part.first, a));
            } else if (auto* panel = qobject_cast<StylePanel*>(widget)) {
                // Starts from the panel's current box so that margins, border widths and radii
                // survive and only the two colours change.
                StyleBox box = panel->style_box();
                box.background = faded(part.first, a);
                box.border = faded(part.second, a);
                panel->set_style_box(box);
            } else if (auto* label = qobject_cast<KitLabel*>(widget)) {
                label->set_color(faded(part.first, a));
            } else if (auto* bar = qobject_cast<KitProgressBar*>(widget)) {
                bar->set_track_color(faded(part.first, a));
                bar->set_fill_color(faded(part.second, a));
            }
        }
    }

private:
    struct Part {
        QPointer<QWidget> widget;
        // The meaning depends on the widget: background and border for a panel, track and fill for
        // a bar. Layers and labels use only the first and leave the second invalid.
        QColor first, second;
    };

    // Scales the colour's own alpha: a shade of 0.96 at opacity 0.5 is painted at 0.48.
    static QColor faded(QColor color, double opacity) {
        color.setAlphaF(color.alphaF() * opacity);
        return color;
    }

    // Widgets of other kinds, such as the plain root, are passed over and do not fade.
    void collect(QWidget* widget) {
        if (auto* layer = qobject_cast<ColorLayer*>(widget))
            parts_.append({widget, layer->color(), {}});
        else if (auto* panel = qobject_cast<StylePanel*>(widget))
            parts_.append({widget, panel->style_box().background, panel->style_box().border});
        else if (auto* label = qobject_cast<KitLabel*>(widget))
            parts_.append({widget, label->color(), {}});
        else if (auto* bar = qobject_cast<KitProgressBar*>(widget))
            parts_.append({widget, bar->track_color(), bar->fill_color()});
    }

    QList<Part> parts_;
};

// One run of the transition. Each phase ends on a one-shot timer of the phase's length, so the
// run keeps its timing to the frame whatever the frame slicing; the tween only draws. The run
// belongs to its overlay and dies with it.
class AdvanceDayFlow : public QObject {
public:
    // The fade is built here from the finished overlay and then set to zero, so the first frame
    // shown is already transparent.
    AdvanceDayFlow(MainScreen& main, QWidget* overlay)
        : QObject(overlay),
          main_(main),
          overlay_(overlay),
          fade_(overlay),
          tween_(main.time_domain(), this),
          timer_(main.time_domain(), this) {
        fade_.set(0.0);
        timer_.set_single_shot(true);
        connect(&timer_, &SteppedTimer::timeout, this, [this] {
            // The step is moved out before it is called, because it usually stores its successor
            // through wait(). Emptying next_ after the call would wipe that successor, and leaving
            // the step in place would let it be overwritten while it still runs.
            if (next_) std::exchange(next_, nullptr)();
        });
    }

    // Starts the chain: fade in, settle(), advance(), fill the bar, hold, fade out, finish_run().
    // Each step is begun by the end of the one before it.
    void start() {
        phase(FADE_IN_SECONDS, 0.0, 1.0, Ease::QuadOut, &AdvanceDayFlow::set_opacity,
              [this] { settle(); });
    }

private:
    using Setter = void (AdvanceDayFlow::*)(double);

    // Runs one animated step: the tween feeds the setter, while the timer alone decides when the
    // step is over and calls then.
    void phase(double seconds, double from, double to, Ease ease, Setter setter,
               std::function<void()> then) {
        tween_.start(from, to, seconds, ease, [this, setter](double v) { (this->*setter)(v); });
        wait(seconds, [this, setter, to, then = std::move(then)] {
            // Killed before the final value is set, so no late tick can overwrite it; the step
            // then ends exactly on its target even if the tween had not got there. The tween is
            // also free again for the next phase.
            tween_.kill();
            (this->*setter)(to);
            then();
        });
    }

    // Holds one pending step only; a second call before the timeout replaces the first.
    void wait(double seconds, std::function<void()> then) {
        next_ = std::move(then);
        timer_.start(seconds);
    }

    void set_opacity(double value) {
        if (overlay_) fade_.set(value);
    }
    void set_progress(double value) {
        // Looked up on each tick because finish_run() clears the pointer. The bar takes whole
        // numbers, so 61.6 shows as 62.
        if (KitProgressBar* bar = main_.management_ui.advance_day_transition_progress)
            bar->setValue(int(std::lround(value)));
    }

    // Entered once the fade-in is complete, which keeps the calendar advance behind a full curtain
    // and gives the status text its time on screen before the blocking call.
    void settle() {
        set_text(main_.management_ui.advance_day_transition_status,
                 QStringLiteral("结算配给、工程与夜间风险…"));
        phase(SETTLE_SECONDS, PROGRESS_START, PROGRESS_SETTLED, Ease::SineInOut,
              &AdvanceDayFlow::set_progress, [this] { advance(); });
    }

    void advance() {
        // Blocks until the whole night is settled; neither the tween nor the timer moves
        // meanwhile.
        main_._advance_to_morning();
        if (overlay_.isNull()) return;
        // A fight that the night started is never fought behind the curtain.
        if (main_.combat_manager && main_.combat_manager->is_active()) {
            // Skips the remaining phases, including the fade-out, and releases the screen and the
            // button at once.
            finish_run(main_);
            return;
        }
        ManagementUi& ui = main_.management_ui;
        // Read back after the advance, so the title names the day the calendar really reached.
        const qint64 to_day = MainScreen::_calendar_absolute_day(main_._get_calendar());
        set_text(ui.advance_day_transition_phase, QStringLiteral("清晨到来"));
        set_text(ui.advance_day_transition_title,
                 QStringLiteral("第 %1 天 · 清晨 05:00").arg(to_day));
        set_text(ui.advance_day_transition_status, QStringLiteral("新的一天开始"));
        set_text(ui.advance_day_transition_hint, QStringLiteral("庇护所状态已更新"));
        phase(FINISH_SECONDS, PROGRESS_SETTLED, 100.0, Ease::QuadOut, &AdvanceDayFlow::set_progress,
              [this] {
                  // The hold draws nothing, so it uses the bare timer instead of a phase.
                  wait(HOLD_SECONDS, [this] {
                      phase(FADE_OUT_SECONDS, 1.0, 0.0, Ease::QuadIn, &AdvanceDayFlow::set_opacity,
                            [this] { finish_run(main_); });
                  });
              });
    }

    static void set_text(KitLabel* label, const QString& text) {
        if (label) label->setText(text);
    }

    MainScreen& main_;
    QPointer<QWidget> overlay_;
    OverlayFade fade_;
    Tween tween_;
    SteppedTimer timer_;
    std::function<void()> next_;

public:
    // Takes the overlay off the screen now and frees it once the current call has returned.
    static void finish_run(MainScreen& main) {
        ManagementUi& ui = main.management_ui;
        if (QWidget* overlay = ui.advance_day_transition_overlay) {
            overlay->hide();
            overlay->setParent(nullptr);
            // The flow is a child of the overlay and is usually inside its own callback here;
            // deleting at once would destroy it under its own feet.
            overlay->deleteLater();
        }
        // The null checks in set_text() and set_progress() rely on these being cleared.
        ui.advance_day_transition_overlay = nullptr;
        ui.advance_day_transition_phase = nullptr;
        ui.advance_day_transition_title = nullptr;
        ui.advance_day_transition_status = nullptr;
        ui.advance_day_transition_hint = nullptr;
        ui.advance_day_transition_progress = nullptr;
        // Lets the next request through; until here _request_advance_to_morning returns early.
        main.advance_day_transition_active = false;
        if (ui.advance_day_button) ui.advance_day_button->setEnabled(true);
#ifdef __GLIBC__
        // A day frees many screen-sized buffers; hand the freed pages back while the screen
        // is quiet, so they do not pile up as resident memory over a long game.
        malloc_trim(0);
#endif
    }
};

}  // namespace

void _advance_to_morning(MainScreen& main) {
    CalendarManager* calendar = main._get_calendar();
    if (!calendar) return;
    const int m = calendar->time_minutes;
    // Always more than zero. With dawn at minute 300, 02:00 gives 300 - 120 = 180 minutes, 22:00
    // gives 1440 - 1320 + 300 = 420, and exactly 05:00 gives a full day.
    const qint64 minutes =
        m < MORNING_MINUTES ? MORNING_MINUTES - m : MINUTES_PER_DAY - m + MORNING_MINUTES;
    // The new morning is drawn under the transition before it lifts: the settlement ends by
    // redrawing what it changed on the tab shown.
    calendar->advance_minutes(minutes);
    // The closing message is held back while a ration shortage is pending; without a survival
    // manager it is shown.
    if (!main.daily_survival_manager || !main.daily_survival_manager->has_pending_shortage())
        main._show_toast(QStringLiteral("夜间和配给结算完成，已到次日 05:00"));
}

// Returns the overlay without a parent, for the caller to place, but already stores its labels and
// bar in management_ui, where the flow looks them up.
QWidget* _build_advance_day_transition(MainScreen& main, qint64 from_day) {
    ManagementUi& ui = main.management_ui;
    auto* root = new QWidget;
    root->setObjectName(QStringLiteral("AdvanceDayTransition"));
    pointer_mode::set(root, PointerMode::Stop);
    // Keeps clicks on the curtain from reaching the main screen once the overlay is its child.
    root->setAttribute(Qt::WA_NoMousePropagation);

    // Created before the card, so it lies beneath it; it stays outside the layout.
    auto* shade = new ColorLayer(SHADE_COLOR, root);
    shade->setObjectName(QStringLiteral("AdvanceDayTransitionShade"));
    keep_filling_parent(shade);

    auto* centre = new QVBoxLayout(root);
    centre->setContentsMargins(48, 48, 48, 48);
    StyleBox face = main._panel_style(CARD_FACE, MainScreen::COLOR_BRASS, 12, 12, 12, 12);
    face.border_width = QMargins(2, 2, 2, 2);
    face.content_margin = QMargins(56, 44, 56, 44);
    auto* card = new StylePanel(face, root);
    card->setObjectName(QStringLiteral("AdvanceDayTransitionCard"));
    card->setMinimumWidth(600);
    card->setMaximumWidth(900);
    centre->addWidget(card, 0, Qt::AlignCenter);

    auto* column = new QVBoxLayout(card);
    // The layout repeats the margin of the style box, so both must come from the same face.
    column->setContentsMargins(face.content_margin);
    column->setSpacing(22);
    column->addWidget(KitLabel::make(QStringLiteral("A-17 避难所 · 日终结算"), 24,
                                     MainScreen::COLOR_MUTED, QString(), card,
                                     KitLabel::Wrap | KitLabel::Centred));
    ui.advance_day_transition_phase = KitLabel::make(
        QStringLiteral("夜幕降临"), 40, MainScreen::COLOR_BRASS,
        QStringLiteral("AdvanceDayTransitionPhase"), card, KitLabel::Wrap | KitLabel::Centred);
    column->addWidget(ui.advance_day_transition_phase);
    // Assumes the day ends before midnight; the caller replaces the text for the hours before
    // dawn.
    ui.advance_day_transition_title =
        KitLabel::make(QStringLiteral("第 %1 天  →  第 %2 天").arg(from_day).arg(from_day + 1), 56,
                       MainScreen::COLOR_TEXT, QStringLiteral("AdvanceDayTransitionTitle"), card,
                       KitLabel::Wrap | KitLabel::Centred);
    column->addWidget(ui.advance_day_transition_title);

    auto* bar = new KitProgressBar(card);
    bar->setObjectName(QStringLiteral("AdvanceDayTransitionProgress"));
    bar->setRange(0, 100);
    // Matches the start of the settling phase, so the bar does not jump when that begins.
    bar->setValue(int(PROGRESS_START));
    bar->setTextVisible(false);
    bar->setFixedHeight(10);
    bar->set_track_color(PROGRESS_TRACK);
    bar->set_fill_color(MainScreen::COLOR_BRASS);
    bar->set_radius(5);
    ui.advance_day_transition_progress = bar;
    column->addWidget(bar);

    ui.advance_day_transition_status = KitLabel::make(
        QStringLiteral("整理今日状态…"), 30, MainScreen::COLOR_TEXT,
        QStringLiteral("AdvanceDayTransitionStatus"), card, KitLabel::Wrap | KitLabel::Centred);
    column->addWidget(ui.advance_day_transition_status);
    ui.advance_day_transition_hint = KitLabel::make(
        QStringLiteral("日期将在结算完成后推进"), 22, HINT_COLOR,
        QStringLiteral("AdvanceDayTransitionHint"), card, KitLabel::Wrap | KitLabel::Centred);
    column->addWidget(ui.advance_day_transition_hint);
    return root;
}

// One run at a time: the flag refuses further requests and the button is disabled until
// finish_run(). The calendar is checked before the flag is set, since an early return after it
// would leave the flag raised.
void _request_advance_to_morning(MainScreen& main) {
    if (main.advance_day_transition_active) return;
    CalendarManager* calendar = main._get_calendar();
    if (!calendar) return;
    ManagementUi& ui = main.management_ui;
    main.advance_day_transition_active = true;
    if (ui.advance_day_button) ui.advance_day_button->setEnabled(false);

    // Ended before 05:00, the morning that follows is the same day's.
    const qint64 from_day = MainScreen::_calendar_absolute_day(calendar);
    QWidget* overlay = main._build_advance_day_transition(from_day);
    // At 02:00 on day 12 both places read 12, as no midnight lies between now and dawn.
    if (calendar->time_minutes < MORNING_MINUTES && ui.advance_day_transition_title)
        ui.advance_day_transition_title->setText(
            QStringLiteral("第 %1 天  →  第 %1 天").arg(from_day));
    ui.advance_day_transition_overlay = overlay;
    overlay->setParent(&main);
    keep_filling_parent(overlay);
    set_draw_layer(overlay, main_screen_shell::LAYER_FULL_SCREEN);
    // Made after the overlay is built, to capture its full colours, and before it is shown, to
    // avoid a flash at full strength. The overlay owns it, so no pointer is kept.
    auto* flow = new AdvanceDayFlow(main, overlay);
    overlay->show();
    restack_children(&main);
    flow->start();
}

// The room levels count the day; a finished upgrade is carried into the buildings, the gate and
// the builders' posts by the world, and told to the player here.
void _advance_room_upgrade_to_day(MainScreen& main, qint64 absolute_day) {
    ShelterWorld* world = main.world();
    if (!world || !main.room_level_state) return;
    const Record report = world->advance_room_upgrade_to_day(absolute_day);
    // A day that finishes no upgrade ends here without touching the screen.
    if (report.empty() || !rec::get_flag(report, "completed", false)) return;
    const QString room = rec::get_text(report, "room_id");
    const int level = int(rec::get_int(report, "target_level", 1));

    if (PlayerGoalManager* goals = main.goal_manager) {
        static const QStringList GOAL_ROOMS = {
            game_ids::ROOM_KITCHEN, game_ids::ROOM_WORKSHOP, game_ids::ROOM_BEDROOM};
        // Reports the current level of all three goal rooms, whichever room was upgraded, as a
        // level and not as a step.
        for (const QString& id : GOAL_ROOMS)
            goals->set_progress(id + QStringLiteral("_level"),
                                main.room_level_state->room_level(id));
    }
    main._sync_building_ui();
    main._sync_gate_ui();
    main._sync_shelter_room_functions();
    main._refresh_primary_action();
    // A hidden workshop is not redrawn.
    if (main.shell_ui.workshop_view && main.shell_ui.workshop_view->isVisible())
        main._refresh_workshop_upgrade_panel();
    main._views_changed(MainScreen::VIEW_RESIDENTS | MainScreen::VIEW_MANAGEMENT);
    if (main.audio_director)
        main.audio_director->play_event(QStringLiteral("construction_complete"));
    main._show_toast(QStringLiteral("%1已升至 Lv.%2 · 施工人员已回到待命")
                         .arg(main._room_display_name(room))
                         .arg(level));
    // Queued last, after the goals have taken the new level.
    main._queue_auto_save(QStringLiteral("room_upgrade_completed"));
}

}  // namespace main_screen_management
