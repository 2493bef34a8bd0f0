/*
 * Runs the on-screen fight between the player and a CombatManager that holds the rules. present()
 * binds a manager and starts the frame clock; frames feed scaled time into the manager, and its
 * state signal brings back a snapshot that _refresh() turns into labels, cards and buttons. Player
 * controls mostly go the other way, as requests the manager may refuse. Opening a weapon or
 * medical sheet first pauses the fight, and close_sheet() resumes it. Since a request can end the
 * fight while its handler is still running, several handlers remember presentation_ and check it
 * through _attached() before going on. dismiss() clears manager_, which turns the clock callback,
 * the refresh and most controls into no-ops.
 */
#include "combat/combat_screen.h"

#include "combat/combat_manager.h"
#include "combat/combat_screen_widgets.h"
#include "combat/monster_mechanic_catalog.h"
#include "items/inventory_manager.h"
#include "ui/elided_label.h"
#include "ui/layers.h"
#include "ui/stepped_time.h"
#include "ui/tinted_picture.h"

#include "ui_CombatScreen.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// Sizes in canvas pixels.
constexpr int TITLE_TEXT = 46;
constexpr int SUBTITLE_TEXT = 24;
constexpr int STATE_TEXT = 32;
constexpr int ACTION_TEXT = 32;
constexpr int URGENT_MEDICAL_TEXT = 22;
constexpr int ACTION_BUTTON_HEIGHT = 116;
constexpr int SHEET_HEADING_TEXT = 32;
constexpr int SHEET_CHOICE_TEXT = 30;
constexpr int SHEET_CHOICE_HEIGHT = 100;
constexpr int SHEET_TOP_FROM_BOTTOM = 780;
constexpr int SHEET_MARGIN = 24;

// The fourth number is alpha out of 255, so buttons and panels let a little of the backdrop
// through, while SHEET_FILL has none and is opaque.
const QColor BUTTON_FILL{0x1c, 0x22, 0x23, 235};
const QColor BUTTON_BORDER{0x59, 0x65, 0x62};
const QColor PANEL_FILL{0x11, 0x17, 0x18, 215};
const QColor SHEET_FILL{0x1a, 0x20, 0x21};
// The backdrop sits behind everything, dimmed so the cards stay readable.
const QColor BACKDROP_DIM{0x6e, 0x6e, 0x6e};

// Sizes are set in pixels, not points, so text keeps its proportion to the pixel heights above
// whatever the screen's DPI.
QFont pixel_font(int pixels, bool bold = false) {
    QFont font;
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// Refreshes call this again and again with the same colour, so an unchanged one returns early and
// spares the palette change and the repaint it would cause.
void set_text_color(QWidget* widget, const QColor& color) {
    if (widget->palette().color(QPalette::WindowText) == color) return;
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

// std::lround has no defined result for NaN or infinity, so those become 0. Halves round away from
// zero: 12.5 gives 13.
int rounded(double value) {
    return std::isfinite(value) ? static_cast<int>(std::lround(value)) : 0;
}

}  // namespace

// The amounts are fixed text and are not read from the combat rules, so a change to what an item
// heals must be repeated here. An unlisted item shows its raw id.
QString CombatScreen::medical_label(const QString& item_id) {
    if (item_id == QStringLiteral("bandage")) return QStringLiteral("绷带 +12");
    if (item_id == QStringLiteral("first_aid_kit")) return QStringLiteral("急救包 +40 / 可救濒死");
    if (item_id == QStringLiteral("antibiotics")) return QStringLiteral("抗生素 +45");
    return item_id;
}

CombatScreen::CombatScreen(TimeDomain& time, QWidget* parent)
    : QWidget(parent), time_(time), ui_(std::make_unique<Ui::CombatScreen>()) {
    // The widgets behind ui_ exist only after this call, so it must come before _build() and
    // _build_battlefield().
    ui_->setupUi(this);
    setObjectName(QStringLiteral("CombatScreen"));
    // Nothing under the fight may be used while it runs.
    setAttribute(Qt::WA_NoMousePropagation);
    setFocusPolicy(Qt::StrongFocus);
    // A child widget does not paint its own background unless told to; without this the parent's
    // contents would show behind the fight.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, COLOR_BACKGROUND);
    setPalette(palette);

    // present() switches this clock on and dismiss() switches it off, so time is fed to the
    // manager only while a fight is on screen.
    clock_ = new FrameSubscription(
        time_, [this](double dt) { _on_frame(dt); }, this);
    _build();
    _build_battlefield();
    if (parent != nullptr) {
        // The filter lets the screen follow its parent's size: a resize seen there leads to
        // _fit_parent(). The call below sets the first size.
        parent->installEventFilter(this);
        _fit_parent();
    }
    // An explicit hide keeps the screen shut when the parent is shown later; only present() opens
    // it.
    hide();
    set_draw_layer(this, DRAW_LAYER);
}

// Defined here because unique_ptr needs the complete Ui::CombatScreen type, which comes from
// ui_CombatScreen.h, to delete it.
CombatScreen::~CombatScreen() = default;

// One-time styling and wiring. What depends on the fight is set in present(), and what depends on
// its current state in _refresh().
void CombatScreen::_build() {
    ui_->CombatBackdrop->set_fit(TintedPicture::Fit::KeepAspectCovered);
    ui_->CombatBackdrop->set_tint(BACKDROP_DIM);

    ui_->CombatHeader->set_colors(PANEL_FILL, QColor(0xb7, 0x99, 0x59, 150));
    title_ = new ElidedLabel(QStringLiteral("遭遇战"), ui_->CombatHeader);
    title_->setObjectName(QStringLiteral("CombatTitle"));
    title_->setFont(pixel_font(TITLE_TEXT, true));
    title_->setColor(COLOR_TEXT);
    title_->setMinimumHeight(TITLE_TEXT + 16);
    // Index 0 places the title first in its row, and the stretch of 1 lets it take up spare width.
    ui_->CombatTitleRow->insertWidget(0, title_, 1);
    ui_->CombatStateLabel->setText(QStringLiteral("自动"));
    ui_->CombatStateLabel->setFont(pixel_font(STATE_TEXT, true));
    set_text_color(ui_->CombatStateLabel, COLOR_RUNNING);
    ui_->CombatSubtitle->setText(QStringLiteral("自动交战 · 行动条满后出手"));
    ui_->CombatSubtitle->setFont(pixel_font(SUBTITLE_TEXT));
    set_text_color(ui_->CombatSubtitle, COLOR_MUTED);

    struct Control {
        CombatButton* button;
        QString text;
        QString hint;
        QColor text_color;
        QColor border;
        void (CombatScreen::*action)();
    };
    // One row per action button. The actions take no arguments, so the checked flag that clicked
    // carries is dropped by the connection. To add a button, add a row here and a void() method.
    const QList<Control> controls = {
        {ui_->CombatTargetButton, QStringLiteral("◎  集火"),
         QStringLiteral("先点击敌人名称选择目标，再让全队集中攻击"), COLOR_TEXT, BUTTON_BORDER,
         &CombatScreen::focus_fire},
        {ui_->CombatDefenderButton, QStringLiteral("盾  抗伤"),
         QStringLiteral("先选择居民，再指定其承受普通敌方攻击"), COLOR_TEXT, BUTTON_BORDER,
         &CombatScreen::toggle_defender},
        {ui_->CombatWeaponButton, QStringLiteral("⚔  武器"), QString(), COLOR_TEXT, BUTTON_BORDER,
         &CombatScreen::open_weapon_sheet},
        {ui_->CombatMedicalButton, QStringLiteral("✚  医疗"), QString(), COLOR_DANGER, COLOR_DANGER,
         &CombatScreen::open_medical_sheet},
        {ui_->CombatSpeedButton, QStringLiteral("速度 ×%1").arg(selected_speed_multiplier_),
         QStringLiteral("普通战斗速度；怪物机制出现时自动恢复常速"), COLOR_TEXT, BUTTON_BORDER,
         &CombatScreen::next_speed},
        {ui_->CombatRetreatButton, QStringLiteral("↙  撤退"), QString(), COLOR_DANGER, COLOR_DANGER,
         &CombatScreen::retreat},
    };
    for (const Control& c : controls) {
        c.button->setText(c.text);
        c.button->setToolTip(c.hint);
        c.button->set_pixel_size(ACTION_TEXT);
        c.button->set_colors(c.text_color, c.border, BUTTON_FILL);
        c.button->setFixedHeight(ACTION_BUTTON_HEIGHT);
        connect(c.button, &QPushButton::clicked, this, c.action);
    }
    // Stays disabled until a refresh finds an enemy that can be targeted.
    ui_->CombatTargetButton->setEnabled(false);

    ui_->CombatAuxPanel->set_colors(SHEET_FILL, COLOR_BRASS);
    ui_->CombatAuxPanel->set_radius(18);
    ui_->CombatAuxHeading->setFont(pixel_font(SHEET_HEADING_TEXT, true));
    set_text_color(ui_->CombatAuxHeading, COLOR_BRASS);
    ui_->CombatAuxCloseButton->setText(QStringLiteral("关闭并继续战斗"));
    ui_->CombatAuxCloseButton->set_pixel_size(SHEET_CHOICE_TEXT);
    ui_->CombatAuxCloseButton->set_colors(COLOR_BRASS, COLOR_BRASS, BUTTON_FILL);
    ui_->CombatAuxCloseButton->setFixedHeight(SHEET_CHOICE_HEIGHT);
    connect(ui_->CombatAuxCloseButton, &QPushButton::clicked, this, &CombatScreen::close_sheet);
    ui_->CombatAuxPanel->hide();
}

// ---- showing and hiding ----------------------------------------------------------------------

void CombatScreen::present(CombatManager* combat_manager, InventoryManager* inventory_manager,
                           const QMap<QString, QString>& names,
                           const QMap<QString, QImage>& textures, const QString& title,
                           const QImage& backdrop) {
    if (combat_manager == nullptr) return;
    // A new number makes handlers still running for the previous fight fail their _attached()
    // check, even when the same manager object is used again.
    ++presentation_;
    manager_ = combat_manager;
    inventory_ = inventory_manager;
    resident_names_ = names;
    resident_textures_ = textures;
    ui_->CombatBackdrop->set_image(backdrop);
    ui_->BattlefieldBackdrop->set_image(backdrop);
    title_->setText(title);
    // Forgetting the signature makes a fight with the same line-up as the last one rebuild its
    // cards, so they pick up the new names and pictures.
    stage_signature_.clear();
    // A sheet left from an earlier fight belongs to it; it is not resumed.
    ui_->CombatAuxPanel->hide();
    _clear_sheet();

    const Record snapshot = manager_->snapshot();
    const Record residents = rec::get_list(snapshot, "residents");
    // The first resident is selected by default. The empty check matters because front() must not
    // be called on an empty list.
    selected_resident_id_ =
        residents.empty() ? QString() : rec::get_text(residents.front(), "resident_id");
    // Left empty on purpose: the _refresh() below reaches _reselect_enemy(), which picks the first
    // targetable enemy.
    selected_enemy_id_.clear();
    selected_speed_multiplier_ = static_cast<int>(DEFAULT_COMBAT_SPEED_MULTIPLIER);

    _connect_manager(manager_);
    _set_log(QStringLiteral("自动攻击已启动"));
    // Filled in before show(), so the first painted picture already belongs to this fight and not
    // to the last one.
    _refresh(snapshot);
    show();
    set_draw_layer(this, DRAW_LAYER);
    setFocus(Qt::OtherFocusReason);
    clock_->set_active(true);
}

// Ends the display of a fight without telling the manager anything. presentation_ need not change
// here, because _attached() already fails once manager_ is null, and the next present() raises it.
void CombatScreen::dismiss() {
    hide();
    clock_->set_active(false);
    ui_->CombatAuxPanel->hide();
    manager_ = nullptr;
    // What the fight built goes with it: its cards, its sheet and every picture it was shown.
    // The next fight is presented afresh.
    _clear_sheet();
    _clear_stages();
    stage_signature_.clear();
    resident_textures_.clear();
    ui_->CombatBackdrop->set_image(QImage());
    ui_->BattlefieldBackdrop->set_image(QImage());
    TextureCache::shared().trim();
}

// The signals stay connected after dismiss(), and a state change arriving then is dropped by the
// manager_ check in _refresh(). Connecting the same manager twice would run the handlers twice per
// signal, hence the early return.
void CombatScreen::_connect_manager(CombatManager* combat_manager) {
    // Connected once and kept for later fights; a different engine replaces the old one.
    if (connected_manager_ == combat_manager) return;
    if (connected_manager_) disconnect(connected_manager_, nullptr, this, nullptr);
    connect(combat_manager, &CombatManager::combat_state_changed, this,
            &CombatScreen::_on_state_changed);
    connect(combat_manager, &CombatManager::combat_action, this, &CombatScreen::_on_combat_action);
    connected_manager_ = combat_manager;
}

// Tells a handler whether the fight it started in is still shown. If it began under number 4 and
// its request led to dismiss() and a new present(), manager_ is set again but the number is 5, so
// the answer is false.
bool CombatScreen::_attached(quint64 presentation) const {
    return manager_ && presentation == presentation_;
}

// ---- the clock and the refresh ---------------------------------------------------------------

void CombatScreen::_on_frame(double dt) {
    // With a multiplier of 3, a frame of 0.016 advances the fight by 0.048.
    if (!manager_) return;
    // The engine ignores this unless the fight runs; its announcement sets the next multiplier.
    manager_->advance(dt * current_time_multiplier_);
}

void CombatScreen::_on_state_changed(const Record& snapshot) { _refresh(snapshot); }

// Picks the speed for the coming frames. The player's choice is left untouched, so it applies
// again by itself once the fight runs and no mechanic is active.
double CombatScreen::_time_multiplier(const Record& snapshot) const {
    if (rec::get_text(snapshot, "state") != CombatManager::STATE_RUNNING) return 1.0;
    // Every mechanic plays out in real seconds so the player has time to answer it.
    for (const Record& enemy : rec::get_list(snapshot, "enemies")) {
        // An enemy record without mechanic_state counts as idle and does not slow the fight.
        if (rec::get_text(enemy, "mechanic_state", MonsterMechanicCatalog::STATE_IDLE) !=
            MonsterMechanicCatalog::STATE_IDLE)
            return 1.0;
    }
    return selected_speed_multiplier_;
}

// Brings the whole display in line with one snapshot. The order matters: the state label reads the
// multiplier computed just before it, and the action buttons read the enemy selection made by
// _reselect_enemy(). The stages are rebuilt only when the signature changes; their values are
// updated each time.
void CombatScreen::_refresh(const Record& snapshot) {
    if (!manager_) return;
    current_time_multiplier_ = _time_multiplier(snapshot);
    _update_state_label(snapshot);
    _reselect_enemy(snapshot);
    const QString signature = _stage_signature(snapshot);
    if (signature != stage_signature_) {
        _rebuild_stages(snapshot);
        stage_signature_ = signature;
    }
    _update_stage_values(snapshot);
    _update_medical_button(snapshot);
    _update_action_buttons(snapshot);
}

void CombatScreen::_update_state_label(const Record& snapshot) {
    QLabel* label = ui_->CombatStateLabel;
    // Tested first because a paused fight also has a multiplier of 1.0 and would otherwise fall
    // into the next branch.
    if (rec::get_text(snapshot, "state") == CombatManager::STATE_PAUSED) {
        label->setText(QStringLiteral("暂停"));
        set_text_color(label, COLOR_BRASS);
    } else if (current_time_multiplier_ == 1.0) {
        label->setText(QStringLiteral("预兆 · 常速"));
        set_text_color(label, COLOR_DANGER);
    } else {
        label->setText(QStringLiteral("自动 ×%1").arg(rounded(current_time_multiplier_)));
        set_text_color(label, COLOR_RUNNING);
    }
}

// Keeps the selected enemy while it is targetable, else moves to the first targetable one, or to
// none. With A no longer targetable and B and C left, a selection of A becomes B, while a
// selection of C stays although B comes first.
void CombatScreen::_reselect_enemy(const Record& snapshot) {
    QString first_targetable;
    for (const Record& enemy : rec::get_list(snapshot, "enemies")) {
        if (!rec::get_flag(enemy, "targetable")) continue;
        const QString id = rec::get_text(enemy, "enemy_id");
        if (id == selected_enemy_id_) return;
        if (first_targetable.isEmpty()) first_targetable = id;
    }
    selected_enemy_id_ = first_targetable;
}

void CombatScreen::_update_medical_button(const Record& snapshot) {
    // Full health is assumed when the selected resident is not in the snapshot, so the button
    // stays calm.
    double health = 100.0;
    for (const Record& resident : rec::get_list(snapshot, "residents")) {
        if (rec::get_text(resident, "resident_id") == selected_resident_id_) {
            health = rec::get_real(resident, "health", 100.0);
            break;
        }
    }
    CombatButton* button = ui_->CombatMedicalButton;
    if (health < 50.0) {
        // Pulses while refreshes come every frame, holds while the fight is paused.
        const double t = time_.now() * 1000.0;
        // The sine swings p between 0.2 and 1.0, so green and blue below run from 0.17 to 0.85
        // while red stays full. The phase moves 6 radians per unit of now(), about 1.05 units per
        // pulse.
        const double p = 0.6 + 0.4 * std::sin(0.006 * t);
        button->set_tint(QColor::fromRgbF(1.0, 0.85 * p, 0.85 * p));
    } else {
        button->set_tint(Qt::white);
    }
    // A second, lower threshold: at 40 the button only pulses, at 20 it pulses and also shows the
    // number. The number is rounded, so 24.6 is shown as 25.
    if (health < 25.0) {
        button->setText(QStringLiteral("✚  该治疗了 · 血量 %1").arg(rounded(health)));
        button->set_text_color(COLOR_URGENT);
        // The warning is much longer than the usual caption and needs the smaller text to fit the
        // button.
        button->set_pixel_size(URGENT_MEDICAL_TEXT);
    } else {
        button->setText(QStringLiteral("✚  医疗"));
        button->set_text_color(COLOR_DANGER);
        button->set_pixel_size(ACTION_TEXT);
    }
}

void CombatScreen::_update_action_buttons(const Record& snapshot) {
    ui_->CombatTargetButton->setEnabled(!selected_enemy_id_.isEmpty());
    ui_->CombatTargetButton->setText(QStringLiteral("◎  集火"));
    // With nobody selected, an empty id would equal an empty defender_id and the button would
    // offer to cancel a defence that does not exist, so the selection is checked first.
    const bool defending = !selected_resident_id_.isEmpty() &&
                           rec::get_text(snapshot, "defender_id") == selected_resident_id_;
    ui_->CombatDefenderButton->setText(defending ? QStringLiteral("盾  取消抗伤")
                                                 : QStringLiteral("盾  抗伤"));
    ui_->CombatDefenderButton->set_colors(defending ? COLOR_BRASS : COLOR_TEXT,
                                          defending ? COLOR_BRASS : BUTTON_BORDER, BUTTON_FILL);
    ui_->CombatSpeedButton->setText(QStringLiteral("速度 ×%1").arg(selected_speed_multiplier_));
}

// ---- the controls -----------------------------------------------------------------------------

void CombatScreen::focus_fire() {
    if (!manager_) return;
    // Taken before any request to the manager, since set_target() may announce a change that
    // closes this fight in the middle of the loop.
    const quint64 presentation = presentation_;
    const Record snapshot = manager_->snapshot();
    _reselect_enemy(snapshot);
    if (selected_enemy_id_.isEmpty()) return;
    // A copy, because a refresh set off by set_target() may move selected_enemy_id_ to another
    // enemy, and all residents must get the same target.
    const QString enemy_id = selected_enemy_id_;
    int accepted = 0;
    for (const Record& resident : rec::get_list(snapshot, "residents")) {
        if (!rec::get_flag(resident, "can_act")) continue;
        if (!_attached(presentation)) return;
        if (manager_->set_target(rec::get_text(resident, "resident_id"), enemy_id)) ++accepted;
    }
    // The log is written only if at least one resident took the order and the same fight is still
    // shown.
    if (accepted == 0 || !_attached(presentation)) return;
    QString name = enemy_id;
    for (const Record& enemy : rec::get_list(snapshot, "enemies")) {
        if (rec::get_text(enemy, "enemy_id") == enemy_id)
            name = rec::get_text(enemy, "display_name", enemy_id);
    }
    // The default above covers a missing display_name; this covers one that is present but empty.
    if (name.isEmpty()) name = enemy_id;
    _set_log(QStringLiteral("全员集火：%1").arg(name));
}

void CombatScreen::toggle_defender() {
    if (!manager_ || selected_resident_id_.isEmpty()) return;
    const quint64 presentation = presentation_;
    const QString resident_id = selected_resident_id_;
    // Pressing the button for the current defender cancels the role, which is asked for with an
    // empty id. For anyone else it hands the role to the selected resident.
    const bool clearing = rec::get_text(manager_->snapshot(), "defender_id") == resident_id;
    if (!manager_->set_defender(clearing ? QString() : resident_id)) return;
    if (!_attached(presentation)) return;
    _set_log(clearing ? QStringLiteral("已取消指定抗伤")
                      : QStringLiteral("%1开始抗伤 · 普通攻击优先命中").arg(_name_of(resident_id)));
}

void CombatScreen::open_weapon_sheet() {
    // Pausing is refused once the fight is over; then the sheet stays shut.
    if (!manager_ || !manager_->set_paused(true)) return;
    _open_sheet(QStringLiteral("选择武器 · 不会消耗武器本身"));
    // One ammo count serves all weapons that use it. Without an inventory, ammo and stock are 0
    // and only the unarmed choice can be enabled.
    const int ammo = inventory_ ? inventory_->get_quantity(CombatManager::AMMO_ITEM_ID) : 0;
    for (const CombatWeaponRule& rule : CombatManager::WEAPON_RULES) {
        const bool unarmed = rule.weapon_id == QStringLiteral("unarmed");
        const int stock = inventory_ ? inventory_->get_quantity(rule.weapon_id) : 0;
        const QString text =
            QStringLiteral("%1%2 · 伤害 %3%4")
                .arg(rule.display_name, unarmed ? QString() : QStringLiteral(" ×%1").arg(stock))
                .arg(rounded(rule.damage))
                .arg(rule.uses_ammo ? QStringLiteral(" · 弹药×%1").arg(ammo) : QString());
        // Two weapons in stock with no ammo left are disabled if they use ammo; one that needs
        // none is enabled with a stock of 1. Unarmed ignores both counts.
        const bool enabled = unarmed || (stock > 0 && (!rule.uses_ammo || ammo > 0));
        CombatButton* button =
            _add_sheet_choice(QStringLiteral("Weapon_") + rule.weapon_id, text, enabled);
        // The click comes long after this loop has ended, so the lambda holds its own copy of the
        // id.
        const QString weapon_id = rule.weapon_id;
        connect(button, &QPushButton::clicked, this,
                [this, weapon_id] { choose_weapon(weapon_id); });
    }
}

void CombatScreen::open_medical_sheet() {
    // As with the weapon sheet, a refused pause leaves the sheet shut, so it cannot be opened over
    // a fight that is still advancing.
    if (!manager_ || !manager_->set_paused(true)) return;
    _open_sheet(QStringLiteral("给%1使用医疗物品").arg(_name_of(selected_resident_id_)));
    for (const QString& item_id : MEDICAL_SHEET_ITEMS) {
        const int stock = inventory_ ? inventory_->get_quantity(item_id) : 0;
        CombatButton* button = _add_sheet_choice(
            QStringLiteral("Medical_") + item_id,
            QStringLiteral("%1 · ×%2").arg(medical_label(item_id)).arg(stock), stock > 0);
        connect(button, &QPushButton::clicked, this, [this, item_id] { choose_medical(item_id); });
    }
}

void CombatScreen::choose_weapon(const QString& weapon_id) {
    if (manager_) {
        const quint64 presentation = presentation_;
        const QString resident_id = selected_resident_id_;
        const bool accepted = manager_->set_weapon(resident_id, weapon_id);
        // Returning without close_sheet() is deliberate: it would resume whichever fight is on
        // screen by now. A refused weapon, in contrast, does close the sheet and resume this
        // fight.
        if (!_attached(presentation)) return;
        if (accepted) {
            _set_log(QStringLiteral("%1切换为%2")
                         .arg(_name_of(resident_id),
                              CombatManager::weapon_rule(weapon_id).display_name));
        }
    }
    close_sheet();
}

void CombatScreen::choose_medical(const QString& item_id) {
    if (manager_) {
        const quint64 presentation = presentation_;
        const QString resident_id = selected_resident_id_;
        const bool accepted = manager_->use_medical(item_id, resident_id);
        // Antibiotics can end the fight in there: the screen is dismissed (and a following
        // fight may already be on it), so nothing is resumed.
        if (!_attached(presentation)) return;
        if (accepted) _set_log(QStringLiteral("%1使用了医疗物品").arg(_name_of(resident_id)));
    }
    close_sheet();
}

// Hiding the panel and resuming go together, since opening a sheet is what paused the fight. The
// choice buttons stay in the hidden panel until _clear_sheet() removes them.
void CombatScreen::close_sheet() {
    ui_->CombatAuxPanel->hide();
    if (manager_) manager_->set_paused(false);
}

void CombatScreen::next_speed() {
    const int speed = selected_speed_multiplier_;
    // Cycles 1, 2, 3 and back to 1; any other value also leads to 1.
    selected_speed_multiplier_ = speed == 1 ? 2 : speed == 2 ? 3 : 1;
    if (!manager_) {
        ui_->CombatSpeedButton->setText(QStringLiteral("速度 ×%1").arg(selected_speed_multiplier_));
        return;
    }
    // Recomputes the multiplier at once. While a mechanic is active it stays 1.0, and the new
    // choice shows only on the button until the mechanic is over.
    _refresh(manager_->snapshot());
}

// Only asks the manager; the screen itself stays up until dismiss() is called.
void CombatScreen::retreat() {
    if (manager_) manager_->retreat();
}

// Ignores unknown and untargetable enemies. Accepting an untargetable one would be pointless, as
// _reselect_enemy() in the refresh would replace it straight away.
void CombatScreen::select_enemy(const QString& enemy_id) {
    if (!manager_) return;
    const Record snapshot = manager_->snapshot();
    for (const Record& enemy : rec::get_list(snapshot, "enemies")) {
        if (rec::get_text(enemy, "enemy_id") != enemy_id) continue;
        if (!rec::get_flag(enemy, "targetable")) return;
        selected_enemy_id_ = enemy_id;
        _refresh(snapshot);
        return;
    }
}

// The id is not checked against the snapshot; an unknown one makes the medical button assume full
// health.
void CombatScreen::select_resident(const QString& resident_id) {
    selected_resident_id_ = resident_id;
    if (manager_) _refresh(manager_->snapshot());
}

// The answer sent is the response_id in the enemy's own record, so callers only need to know which
// enemy was clicked. An unknown enemy does nothing.
void CombatScreen::respond_to_mechanic(const QString& enemy_id) {
    if (!manager_) return;
    for (const Record& enemy : rec::get_list(manager_->snapshot(), "enemies")) {
        if (rec::get_text(enemy, "enemy_id") != enemy_id) continue;
        // An accepted answer comes back as an event, which writes the log.
        manager_->respond_to_mechanic(enemy_id, rec::get_text(enemy, "response_id"));
        return;
    }
}

// ---- the sheet ---------------------------------------------------------------------------------

bool CombatScreen::is_sheet_open() const { return !ui_->CombatAuxPanel->isHidden(); }

// Old choices are cleared first, so a caller starts with an empty list and then adds its own.
// Callers pause the fight before coming here.
void CombatScreen::_open_sheet(const QString& heading) {
    _clear_sheet();
    ui_->CombatAuxHeading->setText(heading);
    ui_->CombatAuxPanel->show();
    _place_sheet();
}

void CombatScreen::_clear_sheet() {
    // Old choices leave the tree at once so their names can be taken again.
    for (QWidget* widget : std::as_const(sheet_choices_)) {
        ui_->CombatAuxChoicesLayout->removeWidget(widget);
        widget->hide();
        widget->setParent(nullptr);
        // Deletion is deferred because the button may be the one whose click is still being
        // handled: choosing medicine can end the fight and lead here through dismiss(). Deleting
        // it at once would destroy the lambda, and the item id it holds, while they are in use.
        widget->deleteLater();
    }
    sheet_choices_.clear();
}

// Builds and records a choice but leaves the click to the caller. The entry in sheet_choices_ is
// what lets _clear_sheet() find the button again.
CombatButton* CombatScreen::_add_sheet_choice(const QString& name, const QString& text,
                                              bool enabled) {
    auto* button = new CombatButton(ui_->CombatAuxChoices);
    button->setObjectName(name);
    button->setText(text);
    button->set_pixel_size(SHEET_CHOICE_TEXT);
    button->set_colors(COLOR_TEXT, BUTTON_BORDER, BUTTON_FILL);
    button->setFixedHeight(SHEET_CHOICE_HEIGHT);
    button->setEnabled(enabled);
    ui_->CombatAuxChoicesLayout->addWidget(button);
    button->show();
    sheet_choices_.append(button);
    return button;
}

void CombatScreen::_place_sheet() {
    // On a 1080 by 1920 screen the top is 1920 - 780 = 1140 and the panel is 1032 wide and 756
    // high, ending 24 above the bottom. At a height of 600 the difference is negative, so the top
    // stays at 24 and the panel shrinks to 552. The zero limits below keep tiny windows from
    // giving negative sizes.
    const int top = std::max(SHEET_MARGIN, height() - SHEET_TOP_FROM_BOTTOM);
    ui_->CombatAuxPanel->setGeometry(SHEET_MARGIN, top, std::max(0, width() - 2 * SHEET_MARGIN),
                                     std::max(0, height() - SHEET_MARGIN - top));
}

// ---- helpers and events ------------------------------------------------------------------------

CombatManager* CombatScreen::manager() const { return manager_; }

InventoryManager* CombatScreen::inventory() const { return inventory_; }

QString CombatScreen::log_text() const { return log_->text(); }

void CombatScreen::_set_log(const QString& line) { log_->setText(line); }

// A resident with a missing or empty name is shown by id, so log lines and headings are not left
// with a gap.
QString CombatScreen::_name_of(const QString& resident_id) const {
    const QString name = resident_names_.value(resident_id);
    return name.isEmpty() ? resident_id : name;
}

void CombatScreen::_fit_parent() {
    // rect() starts at 0,0, which is what a child's geometry needs; geometry() would add the
    // parent's own offset.
    if (QWidget* host = parentWidget()) setGeometry(host->rect());
}

bool CombatScreen::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize) {
        if (watched == parentWidget()) {
            _fit_parent();
        } else if (watched == ui_->Battlefield) {
            // Both layers get the new size before _place_all() runs, so that placement happens
            // against the current battlefield.
            ui_->BattlefieldBackdrop->setGeometry(ui_->Battlefield->rect());
            ui_->BattlefieldLayer->setGeometry(ui_->Battlefield->rect());
            _place_all();
        }
    }
    // The event is only observed: the base class returns false, so the watched widget still
    // handles its own resize.
    return QWidget::eventFilter(watched, event);
}

void CombatScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The backdrop and the content both cover the whole screen, so they are sized by hand here,
    // and the sheet is placed again because its position depends on the height.
    ui_->CombatBackdrop->setGeometry(rect());
    ui_->CombatContent->setGeometry(rect());
    _place_sheet();
}

// QWidget ignores mouse events by default, which would offer them to the parent. Accepting them
// ends their journey here.
void CombatScreen::mousePressEvent(QMouseEvent* event) { event->accept(); }
void CombatScreen::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }
void CombatScreen::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }
void CombatScreen::wheelEvent(QWheelEvent* event) { event->accept(); }
// The mouse propagation attribute does not cover keys, so this is what stops a key press from
// climbing to the parent during a fight.
void CombatScreen::keyPressEvent(QKeyEvent* event) { event->accept(); }
