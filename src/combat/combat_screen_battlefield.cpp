// The battlefield of the combat screen: the enemy cards above the ground line, the party's
// cards below it, the one-line battle log and the cards' flashes. Every element sits on a
// rectangle given in fractions of the battlefield and is placed again whenever it changes size.

#include "combat/combat_manager.h"
#include "combat/combat_screen.h"
#include "combat/combat_screen_widgets.h"
#include "combat/monster_mechanic_catalog.h"
#include "ui/elided_label.h"
#include "ui/stepped_time.h"
#include "ui/texture_cache.h"
#include "ui/tinted_picture.h"

#include "ui_CombatScreen.h"

#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Name of the dynamic property that holds a widget's rectangle as fractions of the battlefield.
// set_fraction writes it and _place reads it back, so a widget carries its own position and can be
// placed again at any size without a separate table.
const char* const FRACTION = "qv_fraction";

constexpr int TAG_TEXT = 26;
constexpr int LOG_TEXT = 28;
constexpr int MECHANIC_TEXT = 22;
constexpr int WEAPON_LINE_TEXT = 22;
constexpr int BAR_TEXT = 20;
// Sideways jolt of a flashed card in pixels; the two durations below are in seconds. The shift
// must end before the tint, since the clean-up that puts the card back hangs on the tint's end.
constexpr double FLASH_SHIFT = 10.0;
constexpr double FLASH_TINT_SECONDS = 0.18;
constexpr double FLASH_SHIFT_SECONDS = 0.12;

const QColor CARD_FILL{0x12, 0x17, 0x18, 205};
const QColor NAME_FILL{0x0c, 0x10, 0x11, 150};
const QColor OMEN_COLOR{0xe3, 0x9a, 0x5b};

QFont pixel_font(int pixels, bool bold = false) {
    QFont font;
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// Runs on card refreshes as well as at build time, so it leaves the palette alone when the colour
// is already right; setting it again would send a palette change to the widget for nothing.
void set_text_color(QWidget* widget, const QColor& color) {
    if (widget->palette().color(QPalette::WindowText) == color) return;
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

// Rounds to the nearest whole number, halves away from zero: 12.5 gives 13. The result of lround
// is unspecified for infinity and NaN, so those become 0 before they can reach a label.
int rounded(double value) {
    return std::isfinite(value) ? static_cast<int>(std::lround(value)) : 0;
}

// Only stores the rectangle; nothing moves until _place runs. The fractions are of the whole
// battlefield, even for a card that is a child of a stage.
void set_fraction(QWidget* widget, double x, double y, double w, double h) {
    widget->setProperty(FRACTION, QRectF(x, y, w, h));
}

QColor with_alpha(QColor color, int alpha) {
    color.setAlpha(alpha);
    return color;
}

// Blends channel by channel: t = 0 gives a, t = 1 gives b, 0.5 the midpoint. Alpha is not carried
// over, so the result is opaque whatever the inputs were.
QColor mixed(const QColor& a, const QColor& b, double t) {
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t,
                            a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t);
}

// Enemy cards narrow as their number grows; so do their texts.
int enemy_name_size(int count) { return count <= 1 ? 32 : count == 2 ? 28 : 24; }

}  // namespace

// Sets up the parts that outlive a single fight: tags, ground line, log and the two stages. It
// only records fractions, so the geometry comes from a later _place_all. The cards are made per
// fight by _rebuild_stages.
void CombatScreen::_build_battlefield() {
    // The battlefield is a child widget with a size of its own, so its events are passed to this
    // screen's eventFilter; the screen's resizeEvent reports only the screen's own size.
    ui_->Battlefield->installEventFilter(this);
    ui_->BattlefieldBackdrop->set_fit(TintedPicture::Fit::KeepAspectCovered);
    ui_->BattlefieldBackdrop->set_tint(QColor(0x78, 0x78, 0x78));

    ui_->EnemySideTag->setText(QStringLiteral("威胁目标"));
    ui_->EnemySideTag->setFont(pixel_font(TAG_TEXT, true));
    ui_->EnemySideTag->setAlignment(Qt::AlignRight | Qt::AlignTop);
    set_text_color(ui_->EnemySideTag, COLOR_DANGER);
    set_fraction(ui_->EnemySideTag, 0.64, 0.025, 0.3, 0.05);

    ui_->SquadSideTag->setText(QStringLiteral("我方小队"));
    ui_->SquadSideTag->setFont(pixel_font(TAG_TEXT, true));
    ui_->SquadSideTag->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    set_text_color(ui_->SquadSideTag, COLOR_BRASS);
    set_fraction(ui_->SquadSideTag, 0.04, 0.49, 0.3, 0.045);

    ui_->BattlefieldGroundLine->set_colors(with_alpha(COLOR_BRASS, 200), Qt::transparent, 0);
    ui_->BattlefieldGroundLine->set_radius(1);
    set_fraction(ui_->BattlefieldGroundLine, 0.04, 0.545, 0.92, 0.0025);

    ui_->CombatLogPanel->set_colors(QColor(0x11, 0x17, 0x18, 225), with_alpha(COLOR_BRASS, 120));
    log_ = new ElidedLabel(QString(), ui_->CombatLogPanel);
    log_->setObjectName(QStringLiteral("CombatLogLabel"));
    log_->setFont(pixel_font(LOG_TEXT));
    log_->setColor(COLOR_TEXT);
    log_->setAlignment(Qt::AlignCenter);
    ui_->CombatLogLayout->addWidget(log_);
    set_fraction(ui_->CombatLogPanel, 0.045, 0.89, 0.91, 0.085);

    // The stages hold the cards; they must not overlap, or the upper one would take the
    // lower one's presses.
    set_fraction(ui_->EnemyStage, 0.0, 0.0, 1.0, 0.48);
    // The enemy stage ends at 0.48 and this one runs from 0.55 to 0.885, which leaves the band
    // between them to the squad tag and the ground line and ends just above the log panel at 0.89.
    // Moving one of these edges means checking its neighbours.
    set_fraction(ui_->ResidentStage, 0.0, 0.55, 1.0, 0.335);
}

// ---- placing -----------------------------------------------------------------------------------

void CombatScreen::_place(QWidget* widget) {
    // The fraction must have been set before; without the property this reads as an empty
    // rectangle and the widget collapses to nothing.
    const QRectF f = widget->property(FRACTION).toRectF();
    const QSizeF size = ui_->Battlefield->size();
    QRect r(qRound(f.x() * size.width()), qRound(f.y() * size.height()),
            qRound(f.width() * size.width()), qRound(f.height() * size.height()));
    // A thin element would vanish on a small battlefield: the ground line's 0.0025 of 150 pixels
    // is 0.375, which rounds to 0. It is kept at one pixel as long as its fraction is above zero.
    if (r.height() < 1 && f.height() > 0.0) r.setHeight(1);
    // Cards sit on a stage; their fractions are of the whole battlefield.
    QWidget* parent = widget->parentWidget();
    // Turns battlefield coordinates into the stage's own. With a battlefield 800 high, the
    // resident stage starts at 440 and a lone resident's card at 0.565 belongs at 452, so inside
    // the stage it goes to 12. This relies on the stage already being in its current place.
    if (parent != nullptr && parent != ui_->BattlefieldLayer) r.translate(-parent->pos());
    widget->setGeometry(r);
}

void CombatScreen::_place_all() {
    // Stages go first, because _place subtracts a stage's position when it places the cards on it.
    // Placing cards before their stage would use the position from the previous size.
    for (QWidget* stage : {ui_->EnemyStage, ui_->ResidentStage}) _place(stage);
    for (QWidget* fixed :
         {static_cast<QWidget*>(ui_->EnemySideTag), static_cast<QWidget*>(ui_->SquadSideTag),
          static_cast<QWidget*>(ui_->BattlefieldGroundLine),
          static_cast<QWidget*>(ui_->CombatLogPanel)})
        _place(fixed);
    // A card in the middle of a flash also snaps back to its resting place here; the next step of
    // its shift tween applies the remaining offset from there.
    for (const EnemyWidgets& w : std::as_const(enemy_widgets_)) _place(w.card);
    for (const ResidentWidgets& w : std::as_const(resident_widgets_)) _place(w.card);
}

// ---- the cards ---------------------------------------------------------------------------------

QString CombatScreen::_stage_signature(const Record& snapshot) const {
    // Describes what the set of cards depends on: who is present, in which order, and which
    // resident is selected. Enemies e1 and e2 with residents r1 and r2, r2 selected, give
    // "e1,e2|r1,r2|r2". Health, action and the selected enemy are left out, as
    // _update_stage_values brings those up to date on existing cards.
    QStringList enemies;
    for (const Record& enemy : rec::get_list(snapshot, "enemies"))
        enemies << rec::get_text(enemy, "enemy_id");
    QStringList residents;
    for (const Record& resident : rec::get_list(snapshot, "residents"))
        residents << rec::get_text(resident, "resident_id");
    // The selected resident belongs here because the colours of a resident's name button are set
    // only in _build_resident_card; _update_resident_card renews the card's border but not those.
    return enemies.join(QLatin1Char(',')) + QLatin1Char('|') + residents.join(QLatin1Char(',')) +
           QLatin1Char('|') + selected_resident_id_;
}

void CombatScreen::_clear_stages() {
    // Tweens are stopped while their cards still exist, since their steps move and tint the card
    // through a captured pointer. The entries go too, so that a later card with the same name
    // starts with tweens of its own.
    for (const Flash& flash : std::as_const(flashes_)) {
        flash.tint->kill();
        flash.shift->kill();
    }
    flashes_.clear();
    QList<QWidget*> cards;
    for (const EnemyWidgets& w : std::as_const(enemy_widgets_)) cards << w.card;
    for (const ResidentWidgets& w : std::as_const(resident_widgets_)) cards << w.card;
    // Old cards leave the tree at once so their names can be taken again. A card may be
    // rebuilt from inside its own button's press, so it is deleted later.
    for (QWidget* card : cards) {
        // The loop works on a separate list of cards, and both maps are emptied afterwards, so no
        // raw pointer to a card awaiting deletion stays where an update could find it.
        card->hide();
        card->setParent(nullptr);
        card->deleteLater();
    }
    enemy_widgets_.clear();
    resident_widgets_.clear();
}

// Builds cards in snapshot order, which fixes their place from left to right. A new card has no
// bar values yet, and an enemy's name is still blank, so _update_stage_values has to follow before
// the cards show the fight.
void CombatScreen::_rebuild_stages(const Record& snapshot) {
    _clear_stages();
    const Record enemies = rec::get_list(snapshot, "enemies");
    const int enemy_count = static_cast<int>(enemies.size());
    for (int i = 0; i < enemy_count; ++i) _build_enemy_card(enemies[i], i, enemy_count);
    const Record residents = rec::get_list(snapshot, "residents");
    const int resident_count = static_cast<int>(residents.size());
    for (int i = 0; i < resident_count; ++i) _build_resident_card(residents[i], i, resident_count);
}

// Builds one enemy's card as a column: name button, picture, health, action, then the mechanic
// rows if it has any. The count sets both the card's width and the sizes of its texts; it is at
// least 1, as the caller loops over the same list.
void CombatScreen::_build_enemy_card(const Record& enemy, int index, int count) {
    const QString id = rec::get_text(enemy, "enemy_id");
    EnemyWidgets w;
    w.card = new CombatPanel(ui_->EnemyStage);
    w.card->setObjectName(QStringLiteral("EnemyCard_") + id);
    w.card->set_colors(CARD_FILL, COLOR_DANGER, 3);
    w.card->set_radius(16);
    auto* layout = new QVBoxLayout(w.card);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(8);

    const int name_size = enemy_name_size(count);
    w.name = new CombatButton(w.card);
    w.name->setObjectName(QStringLiteral("CombatEnemyTarget_") + id);
    w.name->set_pixel_size(name_size);
    w.name->set_colors(COLOR_TEXT, with_alpha(COLOR_DANGER, 150), NAME_FILL);
    w.name->setFixedHeight(name_size + 30);
    // The handler keeps the id by value rather than a pointer to a widget, so it depends neither
    // on the snapshot record nor on the widget maps, which may be rebuilt while the press is being
    // handled.
    connect(w.name, &QPushButton::clicked, this, [this, id] { select_enemy(id); });
    layout->addWidget(w.name);

    w.picture = new TintedPicture(w.card);
    w.picture->setObjectName(QStringLiteral("EnemyPicture"));
    w.picture->set_fit(TintedPicture::Fit::KeepAspect);
    w.picture->set_image(_enemy_picture(rec::get_text(enemy, "battle_texture")));
    // The image's own size has no say in the layout. With the only stretch in the column, the
    // picture takes the height the other rows leave, so a large texture cannot squeeze the bars.
    w.picture->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    layout->addWidget(w.picture, 1);

    const int bar_size = count >= 3 ? BAR_TEXT - 2 : BAR_TEXT;
    w.health = new CombatBar(COLOR_DANGER, w.card);
    w.health->setObjectName(QStringLiteral("HealthBar"));
    w.health->setFont(pixel_font(bar_size));
    layout->addWidget(w.health);
    w.action = new CombatBar(COLOR_ENEMY_ACTION, w.card);
    w.action->setObjectName(QStringLiteral("ActionBar"));
    w.action->setFont(pixel_font(bar_size));
    layout->addWidget(w.action);

    // Without a mechanic the last three pointers of EnemyWidgets stay null, and _update_enemy_card
    // relies on that: it tests the mechanic label and returns before it touches the omen bar or
    // the response button.
    if (!rec::get_text(enemy, "mechanic_id").isEmpty()) {
        w.mechanic = new QLabel(w.card);
        w.mechanic->setObjectName(QStringLiteral("MechanicLine"));
        w.mechanic->setWordWrap(true);
        w.mechanic->setFont(pixel_font(count >= 3 ? MECHANIC_TEXT - 4 : MECHANIC_TEXT));
        w.mechanic->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        layout->addWidget(w.mechanic);
        w.omen = new CombatBar(OMEN_COLOR, w.card);
        w.omen->setObjectName(QStringLiteral("OmenBar"));
        w.omen->setFont(pixel_font(bar_size));
        // The omen bar and the response button start hidden; each refresh decides anew whether
        // they show, from the mechanic's state and the response label.
        w.omen->hide();
        layout->addWidget(w.omen);
        w.response = new CombatButton(w.card);
        w.response->setObjectName(QStringLiteral("MechanicResponse_") + id);
        w.response->set_pixel_size(count >= 3 ? 22 : 26);
        w.response->set_colors(COLOR_BRASS, COLOR_BRASS, QColor(0x2a, 0x26, 0x1c, 230));
        w.response->setFixedHeight(count >= 3 ? 56 : 64);
        w.response->hide();
        connect(w.response, &QPushButton::clicked, this, [this, id] { respond_to_mechanic(id); });
        layout->addWidget(w.response);
    }

    // Enemies share the strip from 0.39 to 0.97, with a gap of 0.02 after each card. Two enemies
    // get slots of 0.29: cards 0.27 wide at 0.39 and 0.68, the last ending at 0.95. One enemy
    // fills 0.39 to 0.95.
    const double width = 0.58 / count;
    set_fraction(w.card, 0.39 + width * index, 0.055, width - 0.02, 0.405);
    // The card is placed and shown here because it joins a stage that may already be on screen: Qt
    // keeps a child added to a visible parent hidden until it is shown, and no resize need follow
    // to place it.
    _place(w.card);
    w.card->show();
    enemy_widgets_.insert(id, w);
}

void CombatScreen::_build_resident_card(const Record& resident, int index, int count) {
    const QString id = rec::get_text(resident, "resident_id");
    const bool selected = id == selected_resident_id_;
    ResidentWidgets w;
    w.card = new CombatPanel(ui_->ResidentStage);
    w.card->setObjectName(QStringLiteral("ResidentCard_") + id);
    w.card->set_colors(CARD_FILL, selected ? COLOR_BRASS : COLOR_RESIDENT_BORDER, selected ? 4 : 2);
    w.card->set_radius(16);
    auto* layout = new QVBoxLayout(w.card);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(6);

    w.figure = new TintedPicture(w.card);
    w.figure->setObjectName(QStringLiteral("ResidentFigure"));
    w.figure->set_fit(TintedPicture::Fit::KeepAspect);
    // A resident without an image gets a default, null QImage here, so the figure stays blank
    // while its row keeps its space.
    w.figure->set_image(resident_textures_.value(id));
    w.figure->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    layout->addWidget(w.figure, 1);

    const QString name = _name_of(id);
    w.name = new CombatButton(w.card);
    w.name->setObjectName(QStringLiteral("CombatResident_") + id);
    w.name->setText(name);
    w.name->setToolTip(name);
    w.name->set_pixel_size(_resident_name_font_size(name, count));
    // These colours are not renewed by _update_resident_card. A new selection reaches the name
    // button only through a rebuild of the card.
    w.name->set_colors(selected ? COLOR_BRASS : COLOR_TEXT,
                       selected ? COLOR_BRASS : COLOR_RESIDENT_BORDER, NAME_FILL);
    w.name->setFixedHeight(58);
    connect(w.name, &QPushButton::clicked, this, [this, id] { select_resident(id); });
    layout->addWidget(w.name);

    w.weapon = new QLabel(w.card);
    w.weapon->setObjectName(QStringLiteral("CombatWeaponState_") + id);
    w.weapon->setFont(pixel_font(WEAPON_LINE_TEXT));
    w.weapon->setAlignment(Qt::AlignCenter);
    w.weapon->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    set_text_color(w.weapon, COLOR_MUTED);
    layout->addWidget(w.weapon);

    const int bar_size = count >= 4 ? BAR_TEXT - 2 : BAR_TEXT;
    w.health = new CombatBar(COLOR_RESIDENT_HEALTH, w.card);
    w.health->setObjectName(QStringLiteral("HealthBar"));
    w.health->setFont(pixel_font(bar_size));
    // Residents are measured on a fixed scale of 100, which the "/ 100" in the bar's text repeats;
    // an enemy's maximum comes from the snapshot instead. Changing the scale means changing both
    // places.
    w.health->set_maximum(100.0);
    layout->addWidget(w.health);
    w.action = new CombatBar(COLOR_BRASS, w.card);
    w.action->setObjectName(QStringLiteral("ActionBar"));
    w.action->setFont(pixel_font(bar_size));
    w.action->set_maximum(100.0);
    layout->addWidget(w.action);

    // A lone resident gets a wide, taller card, 0.04 to 0.59. Larger parties split 0.92 of the
    // width: four members get slots of 0.23, so cards 0.21 wide at 0.04, 0.27, 0.50 and 0.73.
    // Either way the bottom edge, 0.88 or 0.875, stays inside the stage, which ends at 0.885.
    if (count <= 1) {
        set_fraction(w.card, 0.04, 0.565, 0.55, 0.315);
    } else {
        const double width = 0.92 / count;
        set_fraction(w.card, 0.04 + width * index, 0.6, width - 0.02, 0.275);
    }
    _place(w.card);
    w.card->show();
    resident_widgets_.insert(id, w);
}

// Bigger parties mean narrower cards, and long names lose two pixels at five characters and two
// more at seven. In a party of three a seven-character name gets 26 - 2 - 2 = 22; in a party of
// four it gets 18, the floor.
int CombatScreen::_resident_name_font_size(const QString& display_name, int party_size) {
    int size = 32;
    if (party_size >= 4)
        size = 22;
    else if (party_size == 3)
        size = 26;
    if (display_name.size() >= 5) size -= 2;
    if (display_name.size() >= 7) size -= 2;
    return std::max(size, 18);
}

// Refreshes existing cards in place and creates none: a fighter whose id has no card is passed
// over. New fighters therefore need _rebuild_stages first.
void CombatScreen::_update_stage_values(const Record& snapshot) {
    for (const Record& enemy : rec::get_list(snapshot, "enemies")) {
        const auto it = enemy_widgets_.find(rec::get_text(enemy, "enemy_id"));
        if (it != enemy_widgets_.end()) _update_enemy_card(it.value(), enemy);
    }
    const Record residents = rec::get_list(snapshot, "residents");
    const QString defender_id = rec::get_text(snapshot, "defender_id");
    for (const Record& resident : residents) {
        const auto it = resident_widgets_.find(rec::get_text(resident, "resident_id"));
        if (it != resident_widgets_.end())
            _update_resident_card(it.value(), resident, defender_id,
                                  static_cast<int>(residents.size()));
    }
}

void CombatScreen::_update_enemy_card(EnemyWidgets& w, const Record& enemy) {
    const QString id = rec::get_text(enemy, "enemy_id");
    const double health = rec::get_real(enemy, "health");
    const double max_health = rec::get_real(enemy, "max_health");
    const bool selected = id == selected_enemy_id_;
    QString name = rec::get_text(enemy, "display_name");
    // The mark for a downed enemy goes by the exact health, not the rounded figure in the bar, so
    // 0.4 health reads as 0 there without the mark. Name and marks are put together afresh on each
    // refresh and cannot pile up.
    if (health <= 0.0) name += QStringLiteral(" · 击倒");
    if (selected) name += QStringLiteral("  ◎");
    w.name->setText(name);
    w.name->setEnabled(rec::get_flag(enemy, "targetable"));
    w.name->set_colors(selected ? COLOR_BRASS : COLOR_TEXT,
                       selected ? COLOR_BRASS : with_alpha(COLOR_DANGER, 150), NAME_FILL);

    w.health->set_maximum(max_health);
    w.health->set_value(health);
    w.health->set_text(
        QStringLiteral("生命 %1 / %2").arg(rounded(health)).arg(rounded(max_health)));
    const double action = rec::get_real(enemy, "action");
    w.action->set_value(action);
    w.action->set_text(QStringLiteral("下一击 %1%").arg(rounded(action)));

    if (w.mechanic == nullptr) return;
    // An absent state counts as idle, so the mechanic is active only when the snapshot names some
    // other state. This flag drives the line's colour, the omen bar and the wording of the
    // response button.
    const bool active =
        rec::get_text(enemy, "mechanic_state", MonsterMechanicCatalog::STATE_IDLE) !=
        MonsterMechanicCatalog::STATE_IDLE;
    // Both texts are passed in one arg call, which fills the places in a single pass; a percent
    // sign followed by a digit inside the name is then not taken for a place to fill.
    w.mechanic->setText(QStringLiteral("%1 · %2").arg(rec::get_text(enemy, "mechanic_name"),
                                                      rec::get_text(enemy, "mechanic_text")));
    set_text_color(w.mechanic, active ? COLOR_DANGER : COLOR_MECHANIC_IDLE);
    const double progress = rec::get_real(enemy, "mechanic_progress");
    w.omen->setVisible(active);
    w.omen->set_value(progress);
    w.omen->set_text(QStringLiteral("预兆 %1%").arg(rounded(progress)));
    const QString label = rec::get_text(enemy, "response_label");
    const bool available = rec::get_flag(enemy, "response_available");
    // The button shows whenever the enemy has a response label, even while it can't be pressed.
    // Active but unavailable reads as already answered; idle shows the plain label, greyed out;
    // available shows the label and takes presses.
    w.response->setVisible(!label.isEmpty());
    w.response->setEnabled(available);
    w.response->setText(!available && active ? QStringLiteral("已经应对") : label);
}

void CombatScreen::_update_resident_card(ResidentWidgets& w, const Record& resident,
                                         const QString& defender_id, int party_size) {
    const QString id = rec::get_text(resident, "resident_id");
    const bool selected = id == selected_resident_id_;
    // Colour and border width are set for both cases, so a resident who loses the selection goes
    // back to the thin plain border without a rebuild.
    w.card->set_colors(CARD_FILL, selected ? COLOR_BRASS : COLOR_RESIDENT_BORDER, selected ? 4 : 2);
    const QString name = _name_of(id);
    w.name->setText(name);
    w.name->setToolTip(name);
    w.name->set_pixel_size(_resident_name_font_size(name, party_size));
    // The defender's weapon line starts with the word for shield instead of weapon and turns
    // brass; everyone else's goes back to muted, so the mark follows when the defender changes.
    w.weapon->setText(QStringLiteral("%1 · %2").arg(
        id == defender_id ? QStringLiteral("盾") : QStringLiteral("武器"),
        CombatManager::weapon_rule(rec::get_text(resident, "weapon_id")).display_name));
    set_text_color(w.weapon, id == defender_id ? COLOR_BRASS : COLOR_MUTED);
    const double health = rec::get_real(resident, "health");
    w.health->set_value(health);
    w.health->set_text(QStringLiteral("生命 %1 / 100").arg(rounded(health)));
    const double action = rec::get_real(resident, "action");
    w.action->set_value(action);
    w.action->set_text(QStringLiteral("行动 %1%").arg(rounded(action)));
}

QImage CombatScreen::_enemy_picture(const QString& path) {
    // A picture not made yet (or unreadable) leaves the card without one.
    return TextureCache::shared().load(path);
}

// ---- the battle log and flashes ---------------------------------------------------------------

void CombatScreen::_on_combat_action(const Record& event) {
    // An event that arrives once the fight has been let go must not write to the log or look for
    // cards.
    if (!manager_) return;
    const QString type = rec::get_text(event, "type");
    const QString mechanic = rec::get_text(event, "mechanic_id");
    const QString target = rec::get_text(event, "target_id");
    // Mechanic events name their enemy in enemy_id. In attack events target_id is whoever was hit:
    // an enemy for resident_attack, a resident for enemy_attack. The branches below pick the
    // card's prefix to match.
    const QString enemy_card = QStringLiteral("EnemyCard_") + rec::get_text(event, "enemy_id");
    const int damage = rounded(rec::get_real(event, "damage"));
    QString line;
    QString flash;
    QColor flash_color = COLOR_DANGER;

    if (type == QStringLiteral("resident_attack")) {
        line = QStringLiteral("%1造成%2点伤害")
                   .arg(_name_of(rec::get_text(event, "resident_id")))
                   .arg(damage);
        flash = QStringLiteral("EnemyCard_") + target;
    } else if (type == QStringLiteral("enemy_attack")) {
        const QString name = _name_of(target);
        if (mechanic == QStringLiteral("dog_pounce")) {
            line = QStringLiteral("荒原犬扑中%1，造成%2点伤害%3")
                       .arg(name)
                       .arg(damage)
                       .arg(rec::get_flag(event, "countered") ? QStringLiteral("（结阵减伤）")
                                                              : QString());
        } else if (mechanic == QStringLiteral("vanish")) {
            line = QStringLiteral("暗影伏击%1，造成%2点强化伤害").arg(name).arg(damage);
        } else if (mechanic == QStringLiteral("weapon_mimic")) {
            line = QStringLiteral("回声模仿命中%1：%2伤害，攻击者行动归零").arg(name).arg(damage);
        } else {
            line = QStringLiteral("敌人攻击%1，造成%2点伤害").arg(name).arg(damage);
        }
        flash = QStringLiteral("ResidentCard_") + target;
    } else if (type == QStringLiteral("empty_ammo")) {
        line = QStringLiteral("弹药耗尽，自动改为徒手");
    } else if (type == QStringLiteral("ability_dodge")) {
        line = QStringLiteral("%1提前感知攻击，自动闪避了这次伤害").arg(_name_of(target));
        flash = QStringLiteral("ResidentCard_") + target;
        flash_color = COLOR_BRASS;
    } else if (type == QStringLiteral("mechanic_telegraph")) {
        // The tables in these branches are built once, on first use. A mechanic that has no entry
        // falls back to a general sentence, so a new one still leaves a line in the log.
        static const QHash<QString, QString> lines = {
            {QStringLiteral("dog_pounce"), QStringLiteral("荒原犬压低身体，正准备扑向伤员")},
            {QStringLiteral("spore_burst"), QStringLiteral("孢囊开始膨胀，命中它即可打断")},
            {QStringLiteral("disrupting_shriek"),
             QStringLiteral("夜翼正在吸气，只有手枪能打断尖啸")},
            {QStringLiteral("parasitic_drain"), QStringLiteral("母体正在汲取：抗生素治疗可反转")},
            {QStringLiteral("ground_stomp"), QStringLiteral("地面正在开裂，巨像即将重踏")}};
        line = lines.value(mechanic, QStringLiteral("敌人正在准备特殊行动"));
    } else if (type == QStringLiteral("mechanic_response")) {
        static const QHash<QString, QString> lines = {
            {QStringLiteral("dog_pounce"), QStringLiteral("全队结阵，扑咬伤害已经降低")},
            {QStringLiteral("vanish"), QStringLiteral("全队保持警戒，暗影强化已经取消")},
            {QStringLiteral("counter_stance"), QStringLiteral("全队收手，等待守望者露出破绽")},
            {QStringLiteral("ground_stomp"), QStringLiteral("全队分散卧倒，重踏伤害已经降低")}};
        line = lines.value(mechanic, QStringLiteral("全队已经应对敌人机制"));
    } else if (type == QStringLiteral("mechanic_countered")) {
        static const QHash<QString, QString> lines = {
            {QStringLiteral("spore_burst"), QStringLiteral("命中孢囊：打断并追加8点伤害")},
            {QStringLiteral("disrupting_shriek"), QStringLiteral("手枪打断了夜翼尖啸")},
            {QStringLiteral("parasitic_drain"), QStringLiteral("抗生素污染母体：反受18点伤害")}};
        line = lines.value(mechanic, QStringLiteral("敌人机制已经打断"));
        flash = enemy_card;
        flash_color = COLOR_BRASS;
    } else if (type == QStringLiteral("mechanic_effect")) {
        // Handled apart from the table because its sentence depends on whether the party countered
        // it, which a lookup by mechanic alone can't express.
        if (mechanic == QStringLiteral("ground_stomp")) {
            line = rec::get_flag(event, "countered")
                       ? QStringLiteral("全队卧倒：重踏仅造成3点伤害")
                       : QStringLiteral("地裂重踏：全队受14伤害，行动归零");
        } else {
            static const QHash<QString, QString> lines = {
                {QStringLiteral("spore_burst"), QStringLiteral("孢雾爆开：全队受伤，行动延后")},
                {QStringLiteral("disrupting_shriek"), QStringLiteral("尖啸震慑全队，行动大幅延后")},
                {QStringLiteral("vanish"), QStringLiteral("暗影重新显形，下一次攻击已经强化")},
                {QStringLiteral("parasitic_drain"),
                 QStringLiteral("母体完成汲取：全队失血，自身恢复18")}};
            line = lines.value(mechanic, QStringLiteral("敌人机制已经生效"));
        }
    } else if (type == QStringLiteral("mechanic_armor_break")) {
        line = QStringLiteral("棒球棍击碎一层骨甲，还剩%1层").arg(rec::get_int(event, "layers"));
        flash = enemy_card;
        flash_color = COLOR_BRASS;
    } else if (type == QStringLiteral("mechanic_hidden")) {
        line = QStringLiteral("暗影潜行兽隐没了，暂时无法自动攻击");
    } else if (type == QStringLiteral("mechanic_stance")) {
        line = QStringLiteral("守望者反击架势：攻击会反伤");
    } else if (type == QStringLiteral("mechanic_counterattack")) {
        const QString resident_id = rec::get_text(event, "resident_id");
        line = QStringLiteral("%1遭到反击，受到%2点伤害").arg(_name_of(resident_id)).arg(damage);
        flash = QStringLiteral("ResidentCard_") + resident_id;
    } else if (type == QStringLiteral("mechanic_opening")) {
        line = QStringLiteral("守望者露出破绽，全队行动提前");
    } else if (type == QStringLiteral("mechanic_mimic_ready")) {
        line = QStringLiteral("回声已模仿%1：下次攻击强化")
                   .arg(CombatManager::weapon_rule(rec::get_text(event, "weapon_id")).display_name);
    } else {
        // weapon, medical and anything new: the control that caused it writes the line.
        return;
    }
    _set_log(line);
    // Events without a card to point at, such as empty ammunition or a telegraph, leave the name
    // empty and only write the line.
    if (!flash.isEmpty()) _flash_card(flash, flash_color);
}

// Tints a card, fades the tint to white and lets the card slide back from a small jolt. The card
// is looked up by object name among this screen's children, so a name with no card does nothing,
// and cards already cleared are not found.
void CombatScreen::_flash_card(const QString& card_name, const QColor& color) {
    auto* card = findChild<CombatPanel*>(card_name);
    if (card == nullptr) return;
    Flash& flash = flashes_[card_name];
    // The two tweens are made at a card's first flash and reused afterwards. The finished handler
    // is connected in the same step, so repeated flashes do not add further connections.
    if (flash.tint == nullptr) {
        flash.tint = new Tween(time_, card);
        flash.shift = new Tween(time_, card);
        connect(flash.tint, &Tween::finished, card, [this, card] {
            card->setGraphicsEffect(nullptr);
            // Overlapping flashes and resizes leave no offset behind.
            _place(card);
        });
    }
    // A new flash takes over from one still running.
    flash.tint->kill();
    // Both stop before the new start values are set; otherwise a running step could write its old
    // colour or offset over them.
    flash.shift->kill();
    auto* effect = qobject_cast<CombatTintEffect*>(card->graphicsEffect());
    // Ending a flash removes the effect, and Qt deletes an effect when it is replaced, so a later
    // flash finds none and makes a new one. A flash that interrupts another finds the effect still
    // there and only recolours it.
    if (effect == nullptr) {
        effect = new CombatTintEffect(card);
        card->setGraphicsEffect(effect);
    }
    effect->set_tint(color);
    // The card returns to its resting place before the jolt. Without this, a flash that interrupts
    // another at offset 6 would push the card to 16 instead of 10.
    _place(card);
    card->move(card->x() + qRound(FLASH_SHIFT), card->y());
    const QColor from = color;
    // Halfway through, at 0.09 s, the tint is midway between the flash colour and white. Each step
    // asks the card for its effect again instead of keeping a pointer, since the effect can be
    // gone by then.
    flash.tint->start(0.0, 1.0, FLASH_TINT_SECONDS, Ease::Linear, [card, from](double t) {
        if (auto* e = qobject_cast<CombatTintEffect*>(card->graphicsEffect()))
            e->set_tint(mixed(from, Qt::white, t));
    });
    // The offset counts from the resting place, not from the last step, so every step places the
    // card first. At 0.06 s it stands 5 pixels to the right, and a resize during the flash is
    // taken up at the next step.
    flash.shift->start(FLASH_SHIFT, 0.0, FLASH_SHIFT_SECONDS, Ease::Linear,
                       [this, card](double offset) {
                           _place(card);
                           card->move(card->x() + qRound(offset), card->y());
                       });
}
