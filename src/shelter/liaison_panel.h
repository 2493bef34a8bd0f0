#pragma once
// The comm tab's recruitment panel: a full-screen card that draws one of four states from a
// LiaisonSnapshot (roster complete, a visitor at the door, a distress call waiting, the idle
// receiver) and turns its buttons into requests. It never calls a manager; it keeps only the last
// snapshot, its state and the rescuer the player picked. The root comes from the layout
// scenes/shelter/LiaisonPanel.ui; everything inside is built here.

#include "common/record.h"

#include <QList>
#include <QString>
#include <QWidget>

class KitButton;
class KitLabel;
class QGridLayout;
class QScrollArea;
class StylePanel;
class TintedPicture;

class LiaisonPanel : public QWidget {
    Q_OBJECT
public:
    inline static const QString STATE_COMPLETED = QStringLiteral("completed");
    inline static const QString STATE_VISITOR = QStringLiteral("visitor");
    inline static const QString STATE_SIGNAL = QStringLiteral("signal");
    inline static const QString STATE_IDLE = QStringLiteral("idle");

    inline static const QString RADIO_TEXTURE =
        QStringLiteral("assets/game/items/item_radio_table_v1.png");
    // Both fixed texts carry the shipped figures (6 water, 6 food, 18 energy).
    inline static const QString ACCEPT_BLOCKED_TOOLTIP =
        QStringLiteral("接纳条件不足：先扩建卧室空出床位，并准备净水6份和食物6份");
    inline static const QString RESCUE_BLOCKED_TOOLTIP =
        QStringLiteral("需要空床位，并选择一名可行动且精力足够的居民");
    inline static const QString RESCUER_BLOCKED_TOOLTIP =
        QStringLiteral("需要可行动且至少18精力，外出居民不可参与");

    // Built from its layout, covering its parent and following its size, hidden.
    explicit LiaisonPanel(QWidget* parent = nullptr);

    // Keeps a deep copy, picks the state, draws it and shows the panel; keyboard focus goes to
    // the primary button, or to the secondary one when the primary is hidden.
    void show_with_snapshot(const Record& snapshot);
    // The same without showing or focusing; ignored while the panel is hidden.
    void refresh_with_snapshot(const Record& snapshot);

    static QString pick_state(const Record& snapshot);

    const Record& snapshot() const { return snapshot_; }
    const QString& state() const { return state_; }
    const QString& selected_rescuer_id() const { return selected_rescuer_id_; }
    // The living count: one rescuer option per resident who is not dead.
    int living_count() const;

signals:
    void closed();
    void accept_visitor_requested();
    void help_visitor_requested();
    void refuse_visitor_requested();
    void rescue_signal_requested(const QString& resident_id);
    void defer_signal_requested();
    void abandon_signal_requested();
    void scan_signal_requested();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void _build();
    void _draw();
    void _draw_visitor();
    void _draw_signal();
    void _draw_idle();
    void _draw_completed();
    void _draw_candidate_head(const Record& candidate, const QString& default_name);
    void _draw_rescuers();
    void _clear_rescuer_buttons();
    void _select_rescuer(const QString& resident_id);
    void _set_portrait(const QString& path);
    void _set_text(KitLabel* label, const QString& text);
    void _set_button(KitButton* button, const QString& text, bool enabled,
                     const QString& tooltip = {});
    QString _bed_line() const;

    void _on_primary();
    void _on_secondary();
    void _on_cancel();

    Record snapshot_ = Record::object();
    QString state_ = STATE_IDLE;
    QString selected_rescuer_id_;

    StylePanel* card_ = nullptr;
    KitLabel* title_ = nullptr;
    KitButton* close_button_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    TintedPicture* portrait_ = nullptr;
    KitLabel* name_ = nullptr;
    KitLabel* role_ = nullptr;
    KitLabel* description_ = nullptr;
    KitLabel* meta_ = nullptr;
    KitLabel* carry_ = nullptr;
    StylePanel* protocol_box_ = nullptr;
    KitLabel* protocol_text_ = nullptr;
    QWidget* rescuer_section_ = nullptr;
    QGridLayout* rescuer_grid_ = nullptr;
    QList<KitButton*> rescuer_buttons_;
    KitButton* secondary_button_ = nullptr;
    KitButton* cancel_button_ = nullptr;
    KitButton* primary_button_ = nullptr;
};
