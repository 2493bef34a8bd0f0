/*
 * Shows a running expedition and turns clicks into signals, without deciding anything itself. The
 * caller fills in the location with configure(), then pushes progress through set_stage(), which
 * falls back to set_searched() for expeditions without stages. Both settle which blocks are
 * visible and which buttons react, using the same few helpers, so a phase is always applied as a
 * whole. Loot rows are added from outside through the public list pointer, and an event filter
 * notices them and prepares them for touch scrolling once they are complete.
 */
#include "exploration/exploration_search_screen.h"

#include "exploration/exploration_stage_catalog.h"
#include "ui/kit_button.h"
#include "ui/kit_label.h"
#include "ui/kit_progress_bar.h"
#include "ui/mobile_scroll_support.h"
#include "ui/pixel_font.h"
#include "ui/style_box.h"
#include "ui/style_panel.h"
#include "ui/texture_cache.h"
#include "ui/tinted_picture.h"
#include "ui_ExplorationSearchScreen.h"

#include <QChildEvent>
#include <QEvent>
#include <QImage>
#include <QPalette>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The game's palette.
const QColor BACKGROUND(0x171a1b);
const QColor SURFACE(0x202425);
const QColor SURFACE_LIGHT(0x303536);
const QColor BRASS(0xb79959);
const QColor TEXT(0xeee9dc);
const QColor MUTED(0xaaa99f);

// Leaves the content margin unset; callers that put text or children inside add their own.
StyleBox flat_box(const QColor& background, const QColor& border, int radius) {
    StyleBox box;
    box.background = background;
    box.border = border;
    box.border_width = QMargins(1, 1, 1, 1);
    box.radius = CornerRadii::all(radius);
    return box;
}

void set_label_look(KitLabel* label, const QColor& color, int pixels) {
    label->set_color(color);
    pixel_font::set_text_size(label, pixels);
}

// Formats with a fixed number of decimals: 12.0 gives "12.0" with one decimal and "12" with none.
QString fixed(double value, int decimals) { return QString::asprintf("%.*f", decimals, value); }

}  // namespace

ExplorationSearchScreen::ExplorationSearchScreen(QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::ExplorationSearchScreen>()) {
    ui_->setupUi(this);
    setObjectName(QStringLiteral("ExplorationSearchScreen"));
    QPalette shade = palette();
    shade.setColor(QPalette::Window, BACKGROUND);
    setPalette(shade);
    // Without this a child widget does not paint the Window colour set above.
    setAutoFillBackground(true);

    // These public pointers alias widgets of the form. They are valid as long as the screen and
    // must not be deleted by the code that uses them.
    loot_list = ui_->LootList;
    weight_label = ui_->WeightLabel;
    return_button = ui_->ReturnButton;
    select_all_button = ui_->SelectAllButton;

    StyleBox card = flat_box(SURFACE, QColor(0x3a3a33), 6);
    card.content_margin = QMargins(20, 20, 20, 20);
    ui_->SiteCard->set_style_box(card);
    ui_->LocationImage->set_fit(TintedPicture::Fit::KeepAspectCovered);
    set_label_look(ui_->LocationTitle, BRASS, 44);
    set_label_look(ui_->ExplorerLabel, TEXT, 28);
    set_label_look(ui_->LocationMeta, MUTED, 28);
    set_label_look(ui_->ResourceLabel, TEXT, 28);
    set_label_look(ui_->SearchStatus, TEXT, 30);
    set_label_look(ui_->LootHeading, BRASS, 32);
    set_label_look(ui_->LootHint, MUTED, 28);
    set_label_look(ui_->WeightLabel, TEXT, 30);
    ui_->ResourceBar->set_track_color(SURFACE_LIGHT);
    ui_->ResourceBar->set_fill_color(BRASS);
    ui_->ResourceBar->set_radius(7);

    for (KitButton* button :
         {ui_->SearchButton, ui_->SelectAllButton, ui_->ReturnButton, ui_->AbandonButton}) {
        apply_action_look(button);
        pixel_font::set_text_size(button, 30);
    }
    // Each click is forwarded signal to signal, so no state changes here; the panel moves on only
    // when the owner calls a setter.
    connect(ui_->SearchButton, &QPushButton::clicked, this,
            &ExplorationSearchScreen::search_requested);
    connect(ui_->SelectAllButton, &QPushButton::clicked, this,
            &ExplorationSearchScreen::select_all_requested);
    connect(ui_->ReturnButton, &QPushButton::clicked, this,
            &ExplorationSearchScreen::return_requested);
    connect(ui_->AbandonButton, &QPushButton::clicked, this,
            &ExplorationSearchScreen::abandon_requested);

    ui_->LootScroll->viewport()->setAutoFillBackground(false);
    ui_->LootList->setAutoFillBackground(false);
    // Keeps a short list at the top instead of spreading its rows over the height.
    ui_->LootColumn->setAlignment(Qt::AlignTop);
    MobileScrollSupport::prepare_scroll(ui_->LootScroll);
    // Qt reports a new child to its parent, so watching the list itself is enough to catch each
    // added row.
    ui_->LootList->installEventFilter(this);

    ui_->StageChoices->hide();
    // Starts in the unsearched look with the default arrival text, until configure() supplies a
    // proper one.
    set_searched(false);
}

ExplorationSearchScreen::~ExplorationSearchScreen() = default;

void ExplorationSearchScreen::apply_action_look(KitButton* button) {
    // The other three faces are copies of this one with new colours. Margins, radius and border
    // width stay equal, so the text does not shift when the state changes.
    StyleBox face = flat_box(SURFACE_LIGHT, QColor(0x5b5649), 4);
    face.content_margin = QMargins(14, 8, 14, 8);
    button->set_face(KitButton::Face::Normal, face);
    StyleBox hover = face;
    hover.background = QColor(0x3a4042);
    hover.border = BRASS;
    button->set_face(KitButton::Face::Hover, hover);
    StyleBox pressed = face;
    pressed.background = BRASS;
    pressed.border = BRASS;
    button->set_face(KitButton::Face::Pressed, pressed);
    StyleBox disabled = face;
    disabled.background = QColor(0x1d2021);
    disabled.border = QColor(0x2e3234);
    button->set_face(KitButton::Face::Disabled, disabled);
    button->set_text_color(KitButton::Face::Normal, QColor(0xe4dfd2));
    button->set_text_color(KitButton::Face::Hover, QColor(Qt::white));
    button->set_text_color(KitButton::Face::Pressed, BACKGROUND);
    button->set_text_color(KitButton::Face::Disabled, QColor(0xe4, 0xdf, 0xd2, 90));
}

bool ExplorationSearchScreen::eventFilter(QObject* watched, QEvent* event) {
    // A row is announced while it is still being built, so it is prepared at the end of the
    // frame, once its buttons exist.
    if (watched == ui_->LootList && event->type() == QEvent::ChildAdded) {
        QObject* child = static_cast<QChildEvent*>(event)->child();
        if (child->isWidgetType()) {
            // Has to be tested before the append: only the first row of a batch starts the timer,
            // so ten rows added in one go lead to a single pass.
            if (rows_to_prepare_.isEmpty())
                QTimer::singleShot(0, this, &ExplorationSearchScreen::prepare_added_rows);
            rows_to_prepare_.append(static_cast<QWidget*>(child));
        }
    }
    // The event is only observed and goes on to the list as usual.
    return QWidget::eventFilter(watched, event);
}

void ExplorationSearchScreen::prepare_added_rows() {
    // The queue is emptied before the work starts. A row added meanwhile then finds an empty queue
    // and schedules its own pass.
    const QList<QPointer<QWidget>> rows = std::exchange(rows_to_prepare_, {});
    for (const QPointer<QWidget>& row : rows) {
        // A row may have been deleted or moved elsewhere since it was queued. The guarded pointer
        // is null in the first case, and the parent test catches the second.
        if (row && row->parentWidget() == ui_->LootList) MobileScrollSupport::prepare_branch(row);
    }
}

void ExplorationSearchScreen::configure(const LocationDefinition* location,
                                        const QString& explorer_names, double abundance,
                                        double search_cost, const QString& danger_intel,
                                        bool encounter_triggered) {
    if (!location) return;
    ui_->LocationTitle->setText(location->display_name);
    ui_->ExplorerLabel->setText(QStringLiteral("搜索人员：%1").arg(explorer_names));

    ui_->LocationImage->set_image(TextureCache::shared().load(location->image_path));

    ui_->LocationMeta->setText(
        QStringLiteral("距离 %1 km · %2").arg(fixed(location->distance, 1), danger_intel));
    // The bar gets a value from 0 to 100, rounded to a whole number: 62.6 fills it to 63.
    const double level = std::clamp(abundance, 0.0, 100.0);
    set_progress_value(ui_->ResourceBar, static_cast<int>(std::lround(level)));
    ui_->ResourceLabel->setText(QStringLiteral("地点物资：%1 · %2%")
                                    .arg(LocationDefinition::abundance_label(abundance))
                                    .arg(std::lround(abundance)));
    ui_->SearchButton->setText(
        QStringLiteral("搜索物资（消耗 %1 精力）").arg(fixed(search_cost, 0)));
    // Kept as a member because set_searched(false) shows it again on later calls. It must be
    // assigned before the call below.
    arrival_status_ =
        encounter_triggered
            ? QStringLiteral("途中遭遇敌对生物。即使击退它们，搜索时也必须保持警惕。")
            : QStringLiteral("暂未发现敌踪，但这里远谈不上安全。搜索后才会发现物资。");
    set_searched(false);
}

// The search button and the carry buttons are opposites here: before the search only the first is
// live, afterwards only the others. The loot list stays visible in both cases.
void ExplorationSearchScreen::set_searched(bool searched) {
    ui_->StageChoices->hide();
    set_loot_shown(true);
    set_search_button_live(!searched);
    ui_->SearchStatus->setText(searched ? SEARCHED_STATUS : arrival_status_);
    set_carry_enabled(searched);
}

void ExplorationSearchScreen::set_stage(const Record& snapshot) {
    // A snapshot without the flag counts as one without stages.
    if (!rec::get_flag(snapshot, "staged", false)) {
        set_searched(rec::get_flag(snapshot, "is_searched", false));
        return;
    }
    // Old choices go first in every staged phase, so none of them survives into a phase that
    // offers nothing.
    clear_stage_choices();
    const QString phase = rec::get_text(snapshot, "phase_id");
    ui_->SearchStatus->setText(rec::get_text(snapshot, "status_text"));

    const bool approach = phase == ExplorationStageCatalog::PHASE_APPROACH;
    const bool search = phase == ExplorationStageCatalog::PHASE_SEARCH;
    const bool depth = phase == ExplorationStageCatalog::PHASE_DEPTH_CHOICE;
    const bool loot = phase == ExplorationStageCatalog::PHASE_LOOT;
    // From here each phase sets every block. Approach shows the choices alone, search the search
    // button alone, the depth choice its options above a loot list that cannot be taken home yet,
    // and loot the list with the carry buttons live. An unknown phase hides or disables them all.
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
    // Taking an item out of the layout hands it to this loop, and deleting it does not delete the
    // widget it holds.
    while (QLayoutItem* item = column->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // A click on one of these buttons can lead straight back here, so the button must
            // outlive its own signal and is deleted later. Hiding it now keeps it from showing
            // beside its successors.
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
}

void ExplorationSearchScreen::add_stage_choice(const Record& option) {
    const QString id = rec::get_text(option, "id");
    // The id is all a click sends, so an option without one gets no button.
    if (id.isEmpty()) return;
    // The id stands in for a missing title.
    const QString title = rec::get_text(option, "title", id);
    const QString summary = rec::get_text(option, "summary");
    auto* button = new KitButton(title + QLatin1Char('\n') + summary, ui_->StageChoices);
    button->setObjectName(QStringLiteral("StageChoice_") + id);
    button->setToolTip(rec::get_text(option, "description"));
    button->setEnabled(!rec::get_flag(option, "disabled", false));
    apply_action_look(button);
    pixel_font::set_text_size(button, STAGE_CHOICE_TEXT_SIZE);
    button->setMinimumHeight(STAGE_CHOICE_MIN_HEIGHT);
    // The id is captured by value, since the option record may be gone by the time of the click.
    connect(button, &QPushButton::clicked, this, [this, id] { emit stage_choice_requested(id); });
    ui_->StageChoices->layout()->addWidget(button);
    // A child added to a parent that is already on screen stays hidden until it is shown.
    button->setVisible(true);
}

// Heading, list and weight line appear and vanish together, so no weight is shown without its
// list.
void ExplorationSearchScreen::set_loot_shown(bool shown) {
    ui_->LootHeader->setVisible(shown);
    ui_->LootScroll->setVisible(shown);
    ui_->WeightLabel->setVisible(shown);
}

void ExplorationSearchScreen::set_carry_enabled(bool enabled) {
    ui_->SelectAllButton->setEnabled(enabled);
    ui_->ReturnButton->setEnabled(enabled);
}

// Disabling goes with hiding, because a hidden button that is still enabled would react to a click
// made from code.
void ExplorationSearchScreen::set_search_button_live(bool live) {
    ui_->SearchButton->setVisible(live);
    ui_->SearchButton->setEnabled(live);
}
