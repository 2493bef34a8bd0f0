#pragma once
// The on-site panel of a live expedition: where the party is, the staged choices or the search
// button, the loot list and the carried weight. It holds no game state: the main screen pushes
// values in through the three setters and every button press becomes a request signal.

#include "common/record.h"
#include "exploration/location_definition.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class KitButton;
class KitLabel;

namespace Ui {
class ExplorationSearchScreen;
}

class ExplorationSearchScreen : public QWidget {
    Q_OBJECT
public:
    inline static const QString DEFAULT_ARRIVAL_STATUS =
        QStringLiteral("已抵达现场。搜索后才会发现物资。");
    inline static const QString SEARCHED_STATUS = QStringLiteral("搜索完成，请挑选要带回的物资");
    static constexpr int STAGE_CHOICE_TEXT_SIZE = 20;
    static constexpr int STAGE_CHOICE_MIN_HEIGHT = 76;

    explicit ExplorationSearchScreen(QWidget* parent = nullptr);
    ~ExplorationSearchScreen() override;

    // Departure and a load start the panel afresh; an absent location changes nothing.
    void configure(const LocationDefinition* location, const QString& explorer_names,
                   double abundance, double search_cost, const QString& danger_intel,
                   bool encounter_triggered);
    // The look of an expedition without stages, before or after its one search.
    void set_searched(bool searched);
    // The session's stage snapshot; rebuilds the choice buttons.
    void set_stage(const Record& snapshot);

    QString arrival_status() const { return arrival_status_; }

    // Filled and written by the main screen's loot-list refresh. Rows added to the list are
    // prepared for drag scrolling at the end of the frame.
    QWidget* loot_list = nullptr;
    KitLabel* weight_label = nullptr;
    KitButton* return_button = nullptr;
    KitButton* select_all_button = nullptr;

    // The look of the fixed buttons and the stage choices.
    static void apply_action_look(KitButton* button);

signals:
    void search_requested();
    void stage_choice_requested(const QString& option_id);
    void select_all_requested();
    void return_requested();
    void abandon_requested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void clear_stage_choices();
    void add_stage_choice(const Record& option);
    void set_loot_shown(bool shown);
    void set_carry_enabled(bool enabled);
    void set_search_button_live(bool live);
    void prepare_added_rows();

    std::unique_ptr<Ui::ExplorationSearchScreen> ui_;
    QString arrival_status_ = DEFAULT_ARRIVAL_STATUS;
    QList<QPointer<QWidget>> rows_to_prepare_;
};
