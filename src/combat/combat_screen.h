#pragma once
// The full-screen overlay on which a fight is watched and steered, and the fight's clock: each
// frame it advances the engine by the frame's time times the current speed. Every control is a
// request to the engine; the screen draws only from the engine's snapshots and events and keeps
// nothing of the fight beyond its selections and the chosen speed. The battlefield (cards, log
// and flashes) lives in combat_screen_battlefield.cpp.

#include "common/record.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

class CombatBar;
class CombatButton;
class CombatManager;
class CombatPanel;
class ElidedLabel;
class FrameSubscription;
class InventoryManager;
class QLabel;
class TimeDomain;
class TintedPicture;
class Tween;

namespace Ui {
class CombatScreen;
}

class CombatScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr double DEFAULT_COMBAT_SPEED_MULTIPLIER = 2.0;
    static constexpr int DRAW_LAYER = 1000;  // above every other panel of the game
    inline static const QColor COLOR_BACKGROUND{0x11, 0x17, 0x18};
    inline static const QColor COLOR_BRASS{0xb7, 0x99, 0x59};
    inline static const QColor COLOR_TEXT{0xee, 0xe9, 0xdc};
    inline static const QColor COLOR_MUTED{0xaa, 0xa9, 0x9f};
    inline static const QColor COLOR_DANGER{0xd0, 0x6f, 0x5f};
    inline static const QColor COLOR_RUNNING{0x8e, 0xb1, 0x8d};
    inline static const QColor COLOR_URGENT{0xff, 0x8b, 0x78};
    inline static const QColor COLOR_MECHANIC_IDLE{0xf0, 0xc9, 0x86};
    inline static const QColor COLOR_ENEMY_ACTION{0xc7, 0x83, 0x62};
    inline static const QColor COLOR_RESIDENT_HEALTH{0x6f, 0x9c, 0x78};
    inline static const QColor COLOR_RESIDENT_BORDER{0x59, 0x65, 0x62};

    // Medical items in the sheet's order, with their fixed labels.
    inline static const QStringList MEDICAL_SHEET_ITEMS = {
        QStringLiteral("bandage"), QStringLiteral("first_aid_kit"), QStringLiteral("antibiotics")};
    static QString medical_label(const QString& item_id);

    // Built hidden; it covers its parent whole and follows the parent's size. Its clock, tweens
    // and pulse run on `time`.
    explicit CombatScreen(TimeDomain& time, QWidget* parent = nullptr);
    ~CombatScreen() override;

    // Shows the screen for the fight the engine has just started: resets the selections and the
    // speed, rebuilds the cards and starts the clock. `names` and `textures` map resident ids to
    // display names and figure images; a missing name shows the id, a missing image nothing.
    // `backdrop` may be null.
    void present(CombatManager* combat_manager, InventoryManager* inventory_manager,
                 const QMap<QString, QString>& names, const QMap<QString, QImage>& textures,
                 const QString& title, const QImage& backdrop);
    // Hides the screen, stops the clock, closes the sheet and lets go of the fight: its cards
    // (deleted later, as they may be in the middle of a press) and every picture it was given.
    void dismiss();

    // What the screen holds; the manager is null while dismissed.
    CombatManager* manager() const;
    InventoryManager* inventory() const;
    const QMap<QString, QString>& resident_names() const { return resident_names_; }
    const QString& selected_resident_id() const { return selected_resident_id_; }
    const QString& selected_enemy_id() const { return selected_enemy_id_; }
    int selected_speed_multiplier() const { return selected_speed_multiplier_; }
    double current_time_multiplier() const { return current_time_multiplier_; }
    QString log_text() const;
    bool is_sheet_open() const;

    // The controls' actions, also reachable from the buttons. Each does nothing without a fight.
    void focus_fire();
    void toggle_defender();
    void open_weapon_sheet();
    void open_medical_sheet();
    void next_speed();
    void retreat();
    void choose_weapon(const QString& weapon_id);
    void choose_medical(const QString& item_id);
    void close_sheet();
    // From the cards.
    void select_enemy(const QString& enemy_id);
    void select_resident(const QString& resident_id);
    void respond_to_mechanic(const QString& enemy_id);

    // A fighter's name size on the resident cards, by the name's length and the party's size.
    static int _resident_name_font_size(const QString& display_name, int party_size);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct EnemyWidgets {
        CombatPanel* card = nullptr;
        CombatButton* name = nullptr;
        TintedPicture* picture = nullptr;
        CombatBar* health = nullptr;
        CombatBar* action = nullptr;
        QLabel* mechanic = nullptr;  // the rest only for an enemy with a mechanic
        CombatBar* omen = nullptr;
        CombatButton* response = nullptr;
    };
    struct ResidentWidgets {
        CombatPanel* card = nullptr;
        TintedPicture* figure = nullptr;
        CombatButton* name = nullptr;
        QLabel* weapon = nullptr;
        CombatBar* health = nullptr;
        CombatBar* action = nullptr;
    };
    struct Flash {
        Tween* tint = nullptr;
        Tween* shift = nullptr;
    };

    // The frame (combat_screen.cpp).
    void _build();
    void _fit_parent();
    void _connect_manager(CombatManager* combat_manager);
    void _on_frame(double dt);
    void _on_state_changed(const Record& snapshot);
    void _refresh(const Record& snapshot);
    double _time_multiplier(const Record& snapshot) const;
    void _update_state_label(const Record& snapshot);
    void _reselect_enemy(const Record& snapshot);
    void _update_medical_button(const Record& snapshot);
    void _update_action_buttons(const Record& snapshot);
    void _open_sheet(const QString& heading);
    void _clear_sheet();
    CombatButton* _add_sheet_choice(const QString& name, const QString& text, bool enabled);
    void _place_sheet();
    void _set_log(const QString& line);
    QString _name_of(const QString& resident_id) const;
    bool _attached(quint64 presentation) const;

    // The battlefield (combat_screen_battlefield.cpp).
    void _build_battlefield();
    QString _stage_signature(const Record& snapshot) const;
    void _rebuild_stages(const Record& snapshot);
    void _clear_stages();
    void _build_enemy_card(const Record& enemy, int index, int count);
    void _build_resident_card(const Record& resident, int index, int count);
    void _update_stage_values(const Record& snapshot);
    void _update_enemy_card(EnemyWidgets& w, const Record& enemy);
    void _update_resident_card(ResidentWidgets& w, const Record& resident,
                               const QString& defender_id, int party_size);
    void _on_combat_action(const Record& event);
    void _flash_card(const QString& card_name, const QColor& color);
    void _place(QWidget* widget);
    void _place_all();
    QImage _enemy_picture(const QString& path);

    TimeDomain& time_;
    std::unique_ptr<Ui::CombatScreen> ui_;
    FrameSubscription* clock_ = nullptr;
    ElidedLabel* title_ = nullptr;
    ElidedLabel* log_ = nullptr;

    QPointer<CombatManager> manager_;
    QPointer<CombatManager> connected_manager_;
    QPointer<InventoryManager> inventory_;
    QMap<QString, QString> resident_names_;
    QMap<QString, QImage> resident_textures_;
    QString selected_resident_id_;
    QString selected_enemy_id_;
    int selected_speed_multiplier_ = static_cast<int>(DEFAULT_COMBAT_SPEED_MULTIPLIER);
    double current_time_multiplier_ = DEFAULT_COMBAT_SPEED_MULTIPLIER;
    // Counts presents, so a handler can tell that the fight it talked to ended (and maybe a
    // new one began) inside its own engine call.
    quint64 presentation_ = 0;

    QHash<QString, EnemyWidgets> enemy_widgets_;
    QHash<QString, ResidentWidgets> resident_widgets_;
    QString stage_signature_;
    QList<QWidget*> sheet_choices_;
    QHash<QString, Flash> flashes_;
};
