#pragma once
// The constant table of the nine enemy mechanics: names, texts, the player's answer and the
// tuning numbers. Every other number of a mechanic is a fixed rule of the combat engine.

#include "combat/monster_mechanic_state.h"
#include "common/record.h"

#include <QList>
#include <QString>

struct MonsterMechanicDefinition {
    QString enemy_id;
    QString mechanic_id;
    QString name;
    QString idle_text;
    QString telegraph_text;
    QString hidden_text;
    QString stance_text;
    double telegraph_duration = 0.0;  // 0: the mechanic has no fixed telegraph
    int trigger_every = 0;            // 0: not driven by full bars
    int initial_layers = 0;
    QList<double> health_thresholds;  // descending fractions of max health
    QString response_id;
    QString response_label;

    Record to_record() const;
};

class MonsterMechanicCatalog {
public:
    MonsterMechanicCatalog() = delete;

    inline static const QString STATE_IDLE = QStringLiteral("idle");
    inline static const QString STATE_TELEGRAPH = QStringLiteral("telegraph");
    inline static const QString STATE_HIDDEN = QStringLiteral("hidden");
    inline static const QString STATE_STANCE = QStringLiteral("stance");

    static bool has_mechanic(const QString& enemy_id);
    // A deep copy of the enemy's record; empty for an id without a mechanic.
    static Record definition(const QString& enemy_id);
    // A fresh runtime record for the start of a fight; empty for an id without a mechanic.
    static Record runtime_state(const QString& enemy_id);
    // The text of a state, falling back to the idle text; empty for an id without a record.
    static QString state_text(const QString& enemy_id, const QString& state_id);

    // Typed access for the engine. The table is constant, so handing out a pointer is safe.
    static const MonsterMechanicDefinition* find(const QString& enemy_id);
    // The typed runtime state; `mechanic_id` is empty for an id without a mechanic.
    static MonsterMechanicState new_state(const QString& enemy_id);
};
