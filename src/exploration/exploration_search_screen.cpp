#include "exploration/exploration_search_screen.h"

#include "common/game_data.h"
#include "exploration/exploration_stage_catalog.h"
#include "ui/tinted_picture.h"
#include "ui_ExplorationSearchScreen.h"

#include <QChildEvent>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScroller>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

const QString TEXT = QStringLiteral("#eee9dc");
const QString MUTED = QStringLiteral("#aaa99f");
const QString BRASS = QStringLiteral("#b79959");

void set_text_size(QWidget* widget, int pixels) {
    QFont font = widget->font();
    font.setPixelSize(pixels);
    widget->setFont(font);
}

void set_label_look(QLabel* label, const QString& color, int pixels) {
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(color));
    set_text_size(label, pixels);
}

// Light text on a flat face; brass when pressed, dark and dimmed when disabled.
void apply_action_look(QPushButton* button) {
    button->setStyleSheet(QStringLiteral(
        "QPushButton { color: #e4dfd2; background: #2b3032; border: 1px solid #5b5649;"
        " border-radius: 4px; padding: 8px 14px; }"
        "QPushButton:hover { color: #ffffff; background: #33393b; }"
        "QPushButton:pressed { color: #171a1b; background: #b79959; border-color: #d6bd83; }"
        "QPushButton:disabled { color: rgba(228, 223, 210, 90); background: #1d2021;"
        " border-color: #2e3234; }"));
}

// Drag scrolling of the loot list on a touch screen; buttons in the rows keep their taps.
void prepare_touch_scroll(QScrollArea* scroll) {
    QScroller::grabGesture(scroll->viewport(), QScroller::TouchGesture);
}

// A row added later lets touches it does not use reach the list, so a drag on it scrolls.
void prepare_touch_branch(QWidget* branch) {
    branch->setAttribute(Qt::WA_AcceptTouchEvents, false);
    for (QWidget* child : branch->findChildren<QWidget*>())
        child->setAttribute(Qt::WA_AcceptTouchEvents, false);
}

QString fixed(double value, int decimals) {
    return QString::asprintf("%.*f", decimals, value);
}

}  // namespace

ExplorationSearchScreen::ExplorationSearchScreen(QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::ExplorationSearchScreen>()) {
    ui_->setupUi(this);
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#ExplorationSearchScreen { background: #171a1b; }"
                                 "#SiteCard { background: #202425; border: 1px solid #3a3a33;"
                                 " border-radius: 6px; }"
                                 "#LocationImage { background: #141718; border-radius: 4px; }"
                                 "#LootScroll, #LootList { background: transparent; }"));
    ui_->LocationImage->setAttribute(Qt::WA_StyledBackground, true);
    setObjectName(QStringLiteral("ExplorationSearchScreen"));

    loot_list = ui_->LootList;
    weight_label = ui_->WeightLabel;
    return_button = ui_->ReturnButton;
    select_all_button = ui_->SelectAllButton;

    set_label_look(ui_->LocationTitle, BRASS, 44);
    set_label_look(ui_->ExplorerLabel, TEXT, 28);
    set_label_look(ui_->LocationMeta, MUTED, 28);
    set_label_look(ui_->ResourceLabel, TEXT, 28);
    set_label_look(ui_->SearchStatus, TEXT, 30);
    set_label_look(ui_->LootHeading, BRASS, 32);
    set_label_look(ui_->LootHint, MUTED, 28);
    set_label_look(ui_->WeightLabel, TEXT, 30);
    ui_->ResourceBar->setStyleSheet(
        QStringLiteral("QProgressBar { background: #2a2e2f; border: none; border-radius: 7px; }"
                       "QProgressBar::chunk { background: #b79959; border-radius: 7px; }"));
    ui_->LocationImage->set_fit(TintedPicture::Fit::KeepAspectCovered);

    for (QPushButton* button : {ui_->SearchButton, ui_->SelectAllButton, ui_->ReturnButton,
                                ui_->AbandonButton}) {
        apply_action_look(button);
        set_text_size(button, 30);
    }
    connect(ui_->SearchButton, &QPushButton::clicked, this,
            &ExplorationSearchScreen::search_requested);
    connect(ui_->SelectAllButton, &QPushButton::clicked, this,
            &ExplorationSearchScreen::select_all_requested);
    connect(ui_->ReturnButton, &QPushButton::clicked, this,
            &ExplorationSearchScreen::return_requested);
    connect(ui_->AbandonButton, &QPushButton::clicked, this,
            &ExplorationSearchScreen::abandon_requested);

    prepare_touch_scroll(ui_->LootScroll);
    ui_->LootList->installEventFilter(this);
    ui_->LootColumn->setAlignment(Qt::AlignTop);

    ui_->StageChoices->hide();
    set_searched(false);
}

ExplorationSearchScreen::~ExplorationSearchScreen() = default;

bool ExplorationSearchScreen::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui_->LootList && event->type() == QEvent::ChildAdded) {
        auto* child = static_cast<QChildEvent*>(event)->child();
        if (child->isWidgetType()) prepare_touch_branch(static_cast<QWidget*>(child));
    }
    return QWidget::eventFilter(watched, event);
}

void ExplorationSearchScreen::configure(const LocationDefinition* location,
                                        const QString& explorer_names, double abundance,
                                        double search_cost, const QString& danger_intel,
                                        bool encounter_triggered) {
    if (!location) return;
    ui_->LocationTitle->setText(location->display_name);
    ui_->ExplorerLabel->setText(QStringLiteral("搜索人员：%1").arg(explorer_names));

    QImage picture;
    if (!location->image_path.isEmpty()) {
        bool found = false;
        const QByteArray bytes = GameData::read_bytes(location->image_path, &found);
        if (found) picture.loadFromData(bytes);
    }
    ui_->LocationImage->set_image(picture);

    ui_->LocationMeta->setText(
        QStringLiteral("距离 %1 km · %2").arg(fixed(location->distance, 1), danger_intel));
    const double level = std::clamp(abundance, 0.0, 100.0);
    ui_->ResourceBar->setValue(static_cast<int>(std::lround(level)));
    ui_->ResourceLabel->setText(QStringLiteral("地点物资：%1 · %2%")
                                    .arg(LocationDefinition::abundance_label(abundance))
                                    .arg(std::lround(abundance)));
    ui_->SearchButton->setText(QStringLiteral("搜索物资（消耗 %1 精力）").arg(fixed(search_cost, 0)));
    arrival_status_ = encounter_triggered
                          ? QStringLiteral("途中遭遇敌对生物。即使击退它们，搜索时也必须保持警惕。")
                          : QStringLiteral("暂未发现敌踪，但这里远谈不上安全。搜索后才会发现物资。");
    set_searched(false);
}

void ExplorationSearchScreen::set_searched(bool searched) {
    ui_->StageChoices->hide();
    set_loot_shown(true);
    set_search_button_live(!searched);
    ui_->SearchStatus->setText(searched ? SEARCHED_STATUS : arrival_status_);
    set_carry_enabled(searched);
}

void ExplorationSearchScreen::set_stage(const Record& snapshot) {
    if (!rec::get_flag(snapshot, "staged", false)) {
        set_searched(rec::get_flag(snapshot, "is_searched", false));
        return;
    }
    clear_stage_choices();
    const QString phase = rec::get_text(snapshot, "phase_id");
    ui_->SearchStatus->setText(rec::get_text(snapshot, "status_text"));

    const bool approach = phase == ExplorationStageCatalog::PHASE_APPROACH;
    const bool search = phase == ExplorationStageCatalog::PHASE_SEARCH;
    const bool depth = phase == ExplorationStageCatalog::PHASE_DEPTH_CHOICE;
    const bool loot = phase == ExplorationStageCatalog::PHASE_LOOT;
    set_search_button_live(search);
    ui_->StageChoices->setVisible(approach || depth);
    set_loot_shown(depth || loot);
    set_carry_enabled(loot);

    // The choices belong to the two phases that offer any.
    if (!approach && !depth) return;
    for (const Record& option : rec::get_list(snapshot, "options")) {
        if (option.is_object()) add_stage_choice(option);
    }
}

void ExplorationSearchScreen::clear_stage_choices() {
    QLayout* column = ui_->StageChoices->layout();
    while (QLayoutItem* item = column->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
}

void ExplorationSearchScreen::add_stage_choice(const Record& option) {
    const QString id = rec::get_text(option, "id");
    if (id.isEmpty()) return;
    const QString title = rec::get_text(option, "title", id);
    const QString summary = rec::get_text(option, "summary");
    auto* button = new QPushButton(title + QLatin1Char('\n') + summary, ui_->StageChoices);
    button->setObjectName(QStringLiteral("StageChoice_") + id);
    button->setToolTip(rec::get_text(option, "description"));
    button->setEnabled(!rec::get_flag(option, "disabled", false));
    apply_action_look(button);
    set_text_size(button, STAGE_CHOICE_TEXT_SIZE);
    button->setMinimumHeight(STAGE_CHOICE_MIN_HEIGHT);
    connect(button, &QPushButton::clicked, this, [this, id] { emit stage_choice_requested(id); });
    ui_->StageChoices->layout()->addWidget(button);
    button->setVisible(true);
}

void ExplorationSearchScreen::set_loot_shown(bool shown) {
    ui_->LootHeader->setVisible(shown);
    ui_->LootScroll->setVisible(shown);
    ui_->WeightLabel->setVisible(shown);
}

void ExplorationSearchScreen::set_carry_enabled(bool enabled) {
    ui_->SelectAllButton->setEnabled(enabled);
    ui_->ReturnButton->setEnabled(enabled);
}

void ExplorationSearchScreen::set_search_button_live(bool live) {
    ui_->SearchButton->setVisible(live);
    ui_->SearchButton->setEnabled(live);
}
