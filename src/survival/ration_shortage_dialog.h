#pragma once
// The full-screen overlay in which the player splits short water and food between the
// residents, one policy per resident and resource. It only collects the choice: the main screen
// hands the confirmed allocation to the rations and hides the dialog, or shows the refusal in
// the hint line. It is built from the painted kit controls (faces and colours are values, never
// style sheets) at its own small sizes and palette; the kitchen saving is the rations' own rule.

#include "common/game_ids.h"
#include "common/record.h"

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QWidget>

class KitButton;
class KitLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class StylePanel;

class RationShortageDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int DRAW_LAYER = 900;  // above the toast (400), below combat (1000)
    inline static const QStringList& RESOURCE_IDS = game_ids::RESOURCE_IDS;
    inline static const QStringList& POLICY_IDS = game_ids::RATION_POLICY_IDS;
    static QString resource_label(const QString& resource_id);
    static QString policy_label(const QString& policy_id);

    // Built hidden; it covers its parent whole and follows the parent's size.
    explicit RationShortageDialog(QWidget* parent = nullptr);

    // Deep copies of what is shown.
    Record current_report = Record::object();  // RationShortageReport; empty when hidden
    Record selections = Record::object();      // RationAllocation being edited
    QMap<QString, QString> resident_names;

    void show_shortage(const Record& report, const QMap<QString, QString>& names);
    // The shown day looked at again (stock taken or brought while it waits): the figures
    // follow it. A resource whose shortness and residents stay keeps the player's choices; one
    // that changed starts again from the initial policies. Ignored while hidden; another day
    // is shown anew.
    void follow_report(const Record& report);
    void hide_dialog();
    void set_error(const QString& message);
    void select_policy(const QString& resource_id, const QString& resident_id,
                       const QString& policy_id);
    Record get_selected_policies() const { return selections; }
    // The units the allocation takes from stock for a raw sum: for food, the rations' kitchen
    // saving with the report's saved units.
    qint64 effective_usage(const QString& resource_id, qint64 raw_units) const;

    QPushButton* policy_button(const QString& resource_id, const QString& resident_id,
                               const QString& policy_id) const;

signals:
    void allocation_confirmed(const Record& policies_by_resource);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    struct Section {
        StylePanel* frame = nullptr;
        QVBoxLayout* layout = nullptr;
        KitLabel* usage = nullptr;
        QList<QWidget*> rebuilt;  // heading and rows of the current showing
    };

    void _build();
    void _rebuild_section(const QString& resource_id);
    void _choose_initial_policies(const QString& resource_id);
    void _refresh();
    bool _is_short(const QString& resource_id) const;
    int _policy_units(const QString& resource_id, const QString& policy_id) const;
    void _set_hint_danger(bool danger);
    void _fit_parent();

    StylePanel* panel_ = nullptr;
    KitLabel* title_label_ = nullptr;
    KitLabel* hint_label_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    KitButton* confirm_button_ = nullptr;
    QHash<QString, Section> sections_;
    QHash<QString, KitButton*> buttons_;  // "resource:resident:policy"
};
