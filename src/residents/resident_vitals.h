#pragma once
// One resident's four vitals and condition (well, dying, dead). The record only enforces the
// bounds and the freezes of each condition; the daily rules that move it live elsewhere.

#include "common/record.h"
#include "items/item_use_effects.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

class ResidentVitals : public QObject {
    Q_OBJECT
public:
    static constexpr double MIN_VITAL = 0.0;
    static constexpr double MAX_VITAL = 100.0;
    inline static const QString UNKNOWN_CAUSE = QStringLiteral("unknown");

    explicit ResidentVitals(QObject* parent = nullptr);

    // Read freely; change through the operations below so bounds and freezes hold. The creator
    // may set the starting vitals directly before anyone listens.
    double hydration = 100.0;
    double satiety = 100.0;
    double energy = 100.0;
    double health = 100.0;
    bool is_dying = false;
    bool is_dead = false;
    qint64 dying_deadline_absolute_day = 0;  // last day a revival is possible; 0 when not dying
    QString dying_cause_id;                  // empty when not dying
    QString last_health_change_cause_id = UNKNOWN_CAUSE;
    qint64 last_health_change_absolute_day = 0;  // 0 when the change carried no day
    QString active_ability_id;                   // empty, or danger_sense

    // Refused while dead; allowed while dying.
    void change_hydration(double amount);
    void change_satiety(double amount);
    void change_energy(double amount);
    // Refused while dying or dead. Records the cause and day only when the value moves.
    void change_health(double amount, const QString& cause_id = UNKNOWN_CAUSE,
                       qint64 absolute_day = 0);
    // One item's effect; announces once even when nothing moved.
    void apply_effects(const std::optional<ItemUseEffects>& effects,
                       const QString& source_id = UNKNOWN_CAUSE);

    bool enter_dying(qint64 deadline_absolute_day, const QString& cause_id);
    bool revive(double restored_health);
    bool mark_dead();
    bool can_act() const { return !is_dying && !is_dead; }

    // The vitals part of a ResidentSaveEntry.
    Record export_state() const;
    static QStringList state_validation_errors(const Record& state);
    bool restore_state(const Record& state, bool emit_change = true);

signals:
    // After every stored change of a vital, and after revival and death.
    void vitals_changed();
    // After revival, death and an announced restore, for views that show the condition.
    void condition_changed();

private:
    bool change_vital(double& vital, double amount);
};

// The main screen's map from resident id to record; shared by reference, never copied.
using ResidentVitalsMap = QMap<QString, ResidentVitals*>;
