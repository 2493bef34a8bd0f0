/*
 * Builds the mechanic table once, on first use, and serves it as typed definitions or as records.
 * Each lookup goes through find(), which scans the table by enemy id, and the other methods turn
 * its null into false, an empty record, an empty state or an empty text. The definitions stay
 * constant; what changes in a fight lives in the separate state that new_state() returns.
 */
#include "combat/monster_mechanic_catalog.h"

#include <QHash>

namespace {

// Each entry sets only what its mechanic uses. The rest keeps the struct's defaults, and
// to_record() and state_text() read an empty text or a zero as "not used".
QList<MonsterMechanicDefinition> build_table() {
    QList<MonsterMechanicDefinition> table;

    MonsterMechanicDefinition dog;
    dog.enemy_id = QStringLiteral("wasteland_dog");
    dog.mechanic_id = QStringLiteral("dog_pounce");
    dog.name = QStringLiteral("扑咬");
    dog.idle_text = QStringLiteral("行动接近完成时会扑向最虚弱的居民");
    dog.telegraph_text = QStringLiteral("压低身体，正准备扑向伤员");
    dog.response_id = QStringLiteral("brace");
    dog.response_label = QStringLiteral("结阵挡住");
    table.append(dog);

    MonsterMechanicDefinition spore;
    spore.enemy_id = QStringLiteral("spore_crawler");
    spore.mechanic_id = QStringLiteral("spore_burst");
    spore.name = QStringLiteral("孢囊膨胀");
    spore.idle_text = QStringLiteral("每第二次行动会蓄积一次全队孢雾");
    spore.telegraph_text = QStringLiteral("孢囊正在膨胀，命中它即可打断");
    // A duration above 0 gives the telegraph a fixed length; the dog's entry has a telegraph text
    // but leaves this at 0.
    spore.telegraph_duration = 2.2;
    // The idle text spells out the same interval, so the number and the wording must change
    // together.
    spore.trigger_every = 2;
    table.append(spore);

    MonsterMechanicDefinition shriek;
    shriek.enemy_id = QStringLiteral("nightwing_shrieker");
    shriek.mechanic_id = QStringLiteral("disrupting_shriek");
    shriek.name = QStringLiteral("震慑尖啸");
    shriek.idle_text = QStringLiteral("每第三次行动会蓄力尖啸");
    shriek.telegraph_text = QStringLiteral("正在吸气，只有手枪命中能打断");
    shriek.telegraph_duration = 2.0;
    shriek.trigger_every = 3;
    table.append(shriek);

    MonsterMechanicDefinition brute;
    brute.enemy_id = QStringLiteral("ironjaw_brute");
    brute.mechanic_id = QStringLiteral("bone_armor");
    brute.name = QStringLiteral("骨甲");
    brute.idle_text = QStringLiteral("骨甲会减免伤害，棒球棍可以逐层击碎");
    // new_state() copies this into armor_layers, so a fight with the brute starts at 3 layers and
    // the others at 0.
    brute.initial_layers = 3;
    table.append(brute);

    MonsterMechanicDefinition shadow;
    shadow.enemy_id = QStringLiteral("shadow_stalker");
    shadow.mechanic_id = QStringLiteral("vanish");
    shadow.name = QStringLiteral("隐没");
    shadow.idle_text = QStringLiteral("每次攻击后隐没，显形后的下一击会强化");
    // The only entry with a hidden text; for the others the hidden state shows the idle text.
    shadow.hidden_text = QStringLiteral("藏入阴影，暂时无法被自动攻击");
    shadow.response_id = QStringLiteral("keep_guard");
    shadow.response_label = QStringLiteral("保持警戒");
    table.append(shadow);

    MonsterMechanicDefinition warden;
    warden.enemy_id = QStringLiteral("warped_warden");
    warden.mechanic_id = QStringLiteral("counter_stance");
    warden.name = QStringLiteral("反击架势");
    warden.idle_text = QStringLiteral("每第二次受击会架起肢体准备反击");
    // Likewise the only entry with a stance text.
    warden.stance_text = QStringLiteral("再次命中会受反击，且本次伤害减半");
    warden.response_id = QStringLiteral("wait_opening");
    warden.response_label = QStringLiteral("等待破绽");
    table.append(warden);

    // With nothing but an idle text, this mechanic reads the same in every state.
    MonsterMechanicDefinition echo;
    echo.enemy_id = QStringLiteral("echo_stalker");
    echo.mechanic_id = QStringLiteral("weapon_mimic");
    echo.name = QStringLiteral("模仿武器");
    echo.idle_text = QStringLiteral("连续两次用同种武器命中，会强化它的下一击");
    table.append(echo);

    MonsterMechanicDefinition mother;
    mother.enemy_id = QStringLiteral("hollow_mother");
    mother.mechanic_id = QStringLiteral("parasitic_drain");
    mother.name = QStringLiteral("寄生汲取");
    mother.idle_text = QStringLiteral("生命降到 65% 和 35% 时会吸取全队生命");
    mother.telegraph_text = QStringLiteral("正在汲取生命；使用抗生素治疗可将其反转");
    mother.telegraph_duration = 2.5;
    // Kept in descending order, and the same 65% and 35% that the idle text names.
    mother.health_thresholds = {0.65, 0.35};
    table.append(mother);

    MonsterMechanicDefinition colossus;
    colossus.enemy_id = QStringLiteral("eldritch_colossus");
    colossus.mechanic_id = QStringLiteral("ground_stomp");
    colossus.name = QStringLiteral("地裂重踏");
    colossus.idle_text = QStringLiteral("生命跨过 75% / 50% / 25% 时会发动重踏");
    colossus.telegraph_text = QStringLiteral("地面正在开裂，重踏将伤害并打乱全队");
    colossus.telegraph_duration = 3.0;
    // Three steps, matching the 75%, 50% and 25% written in the idle text.
    colossus.health_thresholds = {0.75, 0.5, 0.25};
    colossus.response_id = QStringLiteral("drop_prone");
    colossus.response_label = QStringLiteral("分散卧倒");
    table.append(colossus);

    return table;
}

const QList<MonsterMechanicDefinition>& table() {
    // A local static is built on the first call, once even if threads race for it. The list is
    // const from then on, so the pointers find() hands out into it stay valid while the program
    // runs.
    static const QList<MonsterMechanicDefinition> t = build_table();
    return t;
}

}  // namespace

Record MonsterMechanicDefinition::to_record() const {
    // Only the fields a mechanic uses are written, as the designers list them.
    Record r = Record::object();
    // These three keys are written for every mechanic; enemy_id is left out, so a caller has to
    // remember which enemy it asked for.
    r["mechanic_id"] = to_std(mechanic_id);
    r["name"] = to_std(name);
    r["idle_text"] = to_std(idle_text);
    if (!telegraph_text.isEmpty()) r["telegraph_text"] = to_std(telegraph_text);
    if (!hidden_text.isEmpty()) r["hidden_text"] = to_std(hidden_text);
    if (!stance_text.isEmpty()) r["stance_text"] = to_std(stance_text);
    if (telegraph_duration > 0.0) r["telegraph_duration"] = telegraph_duration;
    if (trigger_every > 0) r["trigger_every"] = trigger_every;
    if (initial_layers > 0) r["initial_layers"] = initial_layers;
    if (!health_thresholds.isEmpty()) {
        Record list = Record::array();
        for (double t : health_thresholds) list.push_back(t);
        r["health_thresholds"] = list;
    }
    // The id decides for both keys, so a label without an id would not be written.
    if (!response_id.isEmpty()) {
        r["response_id"] = to_std(response_id);
        r["response_label"] = to_std(response_label);
    }
    return r;
}

const MonsterMechanicDefinition* MonsterMechanicCatalog::find(const QString& enemy_id) {
    for (const MonsterMechanicDefinition& d : table()) {
        if (d.enemy_id == enemy_id) return &d;
    }
    return nullptr;
}

bool MonsterMechanicCatalog::has_mechanic(const QString& enemy_id) {
    return find(enemy_id) != nullptr;
}

// Builds the record anew on each call, so a caller may change its copy without touching the table.
Record MonsterMechanicCatalog::definition(const QString& enemy_id) {
    const MonsterMechanicDefinition* d = find(enemy_id);
    return d ? d->to_record() : Record::object();
}

MonsterMechanicState MonsterMechanicCatalog::new_state(const QString& enemy_id) {
    MonsterMechanicState s;
    const MonsterMechanicDefinition* d = find(enemy_id);
    // An unknown enemy keeps the default state, whose empty mechanic_id makes has_mechanic() false
    // and its record empty.
    if (!d) return s;
    s.mechanic_id = d->mechanic_id;
    // Only the id and the layers come from the definition; the telegraph duration stays 0 in a new
    // state.
    s.armor_layers = d->initial_layers;
    return s;
}

Record MonsterMechanicCatalog::runtime_state(const QString& enemy_id) {
    return new_state(enemy_id).to_record();
}

QString MonsterMechanicCatalog::state_text(const QString& enemy_id, const QString& state_id) {
    const MonsterMechanicDefinition* d = find(enemy_id);
    if (!d) return {};
    QString text;
    if (state_id == STATE_TELEGRAPH)
        text = d->telegraph_text;
    else if (state_id == STATE_HIDDEN)
        text = d->hidden_text;
    else if (state_id == STATE_STANCE)
        text = d->stance_text;
    // Covers the idle state, an unknown state id and a state the mechanic has no text for:
    // "hidden" for the wasteland dog gives its idle text.
    return text.isEmpty() ? d->idle_text : text;
}
