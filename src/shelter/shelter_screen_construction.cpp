// The construction card: the building project of the room on screen, its materials, the next
// step in words, and the track and build requests. Collapsed until the main screen opens it.

#include "shelter/shelter_screen.h"
#include "shelter/shelter_style.h"
#include "ui/kit_progress_bar.h"
#include "ui/layers.h"
#include "ui/tinted_picture.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace {

// Set once on the panel and inherited by its children. The # selectors match the object names
// given in _build_construction_panel, so a renamed widget loses its rule without any error.
// Material frames are matched by their material_state property instead, which leaves their object
// names free to follow the item shown.
const QString CONSTRUCTION_STYLE = QStringLiteral(
    "QFrame#ConstructionPanel { background: rgba(23, 26, 27, 0.95);"
    "  border: 1px solid rgba(183, 153, 89, 0.7); border-radius: 16px; }"
    "QLabel { color: #eee9dc; background: transparent; }"
    "QLabel#ConstructionRole, QLabel#ConstructionFeedback { color: #aaa99f; }"
    "QLabel#ConstructionProgressLabel { color: #d9c089; border: 1px solid #6b5a36;"
    "  border-radius: 8px; padding: 4px 12px; background: rgba(48, 53, 54, 0.8); }"
    "QLabel#ConstructionStep { color: #eee9dc; }"
    "QLabel#ConstructionTrackedBadge { color: #9fc79a; }"
    "QProgressBar#ConstructionProgressBar { background: #303536; border: none;"
    "  border-radius: 5px; }"
    "QProgressBar#ConstructionProgressBar::chunk { background: #b79959; border-radius: 5px; }"
    "QPushButton#ConstructionCloseButton { background: transparent; color: #aaa99f;"
    "  border: 1px solid #4a4f50; border-radius: 10px; }"
    "QPushButton#ConstructionCloseButton:hover { color: #eee9dc; border-color: #b79959; }"
    "QPushButton#ConstructionTrackButton { background: #303536; color: #eee9dc;"
    "  border: 1px solid #b79959; border-radius: 10px; padding: 8px 16px; }"
    "QPushButton#ConstructionBuildButton { border-radius: 10px; padding: 8px 18px; }"
    "QPushButton#ConstructionBuildButton:enabled { background: #c58b4d; color: #fff7df;"
    "  border: 1px solid #e0aa6a; }"
    "QPushButton#ConstructionBuildButton:disabled { background: #2a2e2f; color: #77756e;"
    "  border: 1px solid #3c4142; }"
    "QFrame[material_state=\"ready\"] { background: #1f2e24; border: 1px solid #5f9a68;"
    "  border-radius: 10px; }"
    "QFrame[material_state=\"ready\"] QLabel { color: #c9e6c4; }"
    "QFrame[material_state=\"short\"] { background: #2e211c; border: 1px solid #9a5a3e;"
    "  border-radius: 10px; }"
    "QFrame[material_state=\"short\"] QLabel { color: #e8a58f; }");

// The parent owns the label, and the name doubles as the key for the sheet's # selectors.
QLabel* card_label(QWidget* parent, const char* name, int pixels, bool wrap, bool bold = false) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(wrap);
    shelter_style::set_pixel_font(label, pixels, bold);
    return label;
}

// At most two lines of its own font.
void limit_to_two_lines(QLabel* label) {
    // The font is measured once, at this call, so it has to be set before; a line spacing of 25
    // gives a cap of 54 pixels. Longer text is cut off instead of pushing the card taller.
    label->setMaximumHeight(2 * label->fontMetrics().lineSpacing() + 4);
}

}  // namespace

// Creates the widgets once and leaves them without project data; _update_construction_panel fills
// them on each refresh. All of them hang below construction_panel_, so Qt deletes them with it.
void ShelterScreen::_build_construction_panel() {
    // A second call would otherwise stack another panel on the screen and leave the first one
    // without a pointer to it.
    if (construction_panel_) return;
    construction_panel_ = new QFrame(this);
    construction_panel_->setObjectName(QStringLiteral("ConstructionPanel"));
    construction_panel_->setProperty("mobile_scale_exempt", true);
    construction_panel_->setStyleSheet(CONSTRUCTION_STYLE);
    auto* column = new QVBoxLayout(construction_panel_);
    column->setContentsMargins(26, 22, 26, 22);
    column->setSpacing(14);

    auto* header = new QHBoxLayout();
    header->setSpacing(14);
    auto* titles = new QVBoxLayout();
    titles->setSpacing(4);
    construction_title_ = card_label(construction_panel_, "ConstructionTitle", 28, false, true);
    construction_role_ = card_label(construction_panel_, "ConstructionRole", 21, true);
    limit_to_two_lines(construction_role_);
    titles->addWidget(construction_title_);
    titles->addWidget(construction_role_);
    // The stretch of 1 gives the titles the spare width, while the progress label and the close
    // button keep their own size.
    header->addLayout(titles, 1);
    construction_progress_label_ =
        card_label(construction_panel_, "ConstructionProgressLabel", 21, false);
    header->addWidget(construction_progress_label_, 0, Qt::AlignTop);
    auto* close = new QPushButton(QStringLiteral("×"), construction_panel_);
    close->setObjectName(QStringLiteral("ConstructionCloseButton"));
    close->setFixedSize(56, 56);
    close->setFocusPolicy(Qt::NoFocus);
    shelter_style::set_pixel_font(close, 28);
    connect(close, &QPushButton::clicked, this, &ShelterScreen::_close_construction_details);
    header->addWidget(close, 0, Qt::AlignTop);
    column->addLayout(header);

    construction_progress_ = new QProgressBar(construction_panel_);
    construction_progress_->setObjectName(QStringLiteral("ConstructionProgressBar"));
    construction_progress_->setTextVisible(false);
    construction_progress_->setFixedHeight(10);
    column->addWidget(construction_progress_);

    construction_grid_widget_ = new QWidget(construction_panel_);
    construction_grid_widget_->setObjectName(QStringLiteral("ConstructionMaterialGrid"));
    construction_grid_ = new QGridLayout(construction_grid_widget_);
    construction_grid_->setContentsMargins(0, 0, 0, 0);
    construction_grid_->setHorizontalSpacing(12);
    construction_grid_->setVerticalSpacing(12);
    // Three equal columns, the same 3 that _add_construction_material_card divides by to place a
    // card; change both together.
    for (int c = 0; c < 3; ++c) construction_grid_->setColumnStretch(c, 1);
    column->addWidget(construction_grid_widget_);
    // Takes up the spare height, so the footer stays at the bottom however few material rows there
    // are.
    column->addStretch(1);

    auto* footer = new QHBoxLayout();
    footer->setSpacing(12);
    auto* lines = new QVBoxLayout();
    lines->setSpacing(4);
    construction_step_ = card_label(construction_panel_, "ConstructionStep", 21, true, true);
    construction_feedback_ = card_label(construction_panel_, "ConstructionFeedback", 19, true);
    limit_to_two_lines(construction_step_);
    limit_to_two_lines(construction_feedback_);
    lines->addWidget(construction_step_);
    lines->addWidget(construction_feedback_);
    footer->addLayout(lines, 1);
    construction_badge_ = card_label(construction_panel_, "ConstructionTrackedBadge", 20, false);
    // This text never changes here; a refresh only shows or hides the badge, in turn with the
    // track button.
    construction_badge_->setText(QStringLiteral("✓ 已追踪"));
    footer->addWidget(construction_badge_, 0, Qt::AlignVCenter);
    construction_track_button_ = new QPushButton(QStringLiteral("追踪"), construction_panel_);
    construction_track_button_->setObjectName(QStringLiteral("ConstructionTrackButton"));
    construction_track_button_->setFocusPolicy(Qt::NoFocus);
    shelter_style::set_pixel_font(construction_track_button_, 21);
    connect(construction_track_button_, &QPushButton::clicked, this,
            &ShelterScreen::_request_track_project);
    footer->addWidget(construction_track_button_, 0, Qt::AlignVCenter);
    // Made without a label, because its text depends on the state of the project and is chosen on
    // each refresh.
    construction_build_button_ = new QPushButton(construction_panel_);
    construction_build_button_->setObjectName(QStringLiteral("ConstructionBuildButton"));
    construction_build_button_->setFocusPolicy(Qt::NoFocus);
    shelter_style::set_pixel_font(construction_build_button_, 22, true);
    connect(construction_build_button_, &QPushButton::clicked, this,
            &ShelterScreen::_request_build_project);
    footer->addWidget(construction_build_button_, 0, Qt::AlignVCenter);
    column->addLayout(footer);

    // An explicit hide keeps the panel hidden when its parent is shown; without it the empty card
    // would appear along with the screen.
    construction_panel_->hide();
    set_draw_layer(construction_panel_, CONSTRUCTION_DRAW_LAYER);
    _update_construction_panel_position();
}

// A room without a project yields an empty object, not an error, so field reads on it fall back to
// their defaults. Callers that must tell the two cases apart check contains() first.
Record ShelterScreen::_current_project_card() const {
    return building_projects_by_room.value(current_room_id, Record::object());
}

// Does nothing for a room without a project or with a completed one. Completion only blocks
// opening: a card that is already open when its project completes stays open and shows the
// finished texts.
void ShelterScreen::open_current_construction_details() {
    const auto card = building_projects_by_room.constFind(current_room_id);
    if (card == building_projects_by_room.constEnd() || rec::get_flag(card.value(), "completed"))
        return;
    // The flag comes first because _update_construction_panel reads it to decide on visibility.
    // The tracker strip is refreshed last, after that call has settled the flag.
    construction_details_expanded = true;
    _update_construction_panel();
    _update_room_function_panel();
}

// Only the flag is cleared; the project records and the kept material cards stay for the next
// opening.
void ShelterScreen::_close_construction_details() {
    construction_details_expanded = false;
    _update_construction_panel();
    _update_room_function_panel();
}

// Redraws the whole card from the stored record of the current room, so it can be called after any
// change of room, flag or projects. Nothing is carried over from the previous drawing except the
// reusable material cards.
void ShelterScreen::_update_construction_panel() {
    if (!construction_panel_) return;
    const bool has_card = building_projects_by_room.contains(current_room_id);
    // Dropping the flag, not just hiding the panel, keeps the card from springing open by itself
    // when a room with a project comes into view later.
    if (!has_card) construction_details_expanded = false;
    const bool shown = construction_details_expanded && has_card;
    construction_panel_->setVisible(shown);
    // The card and the room buttons take turns: one is hidden while the other shows. This must run
    // before the early return below, or closing the card would not bring the buttons back.
    if (room_navigation_) room_navigation_->setVisible(!shown);
    // A collapsed card is not drawn: opening it draws it from the latest push.
    if (!shown) return;

    const Record card = _current_project_card();
    const bool completed = rec::get_flag(card, "completed");
    const bool in_progress = rec::get_flag(card, "in_progress");
    const bool can_build = rec::get_flag(card, "can_build");
    // Missing fields count as unblocked: worker and prerequisite default to true, and materials
    // follow can_build. A record holding only can_build = true therefore reads as ready to start,
    // and one holding only can_build = false reads as short of materials.
    const bool material_ready = rec::get_flag(card, "material_ready", can_build);
    const bool worker_ready = rec::get_flag(card, "worker_ready", true);
    const bool prerequisite_met = rec::get_flag(card, "prerequisite_met", true);
    const bool tracked = rec::get_flag(card, "tracked");
    const qint64 days_left = rec::get_int(card, "construction_days_remaining");
    const QString description = rec::get_text(card, "description");

    construction_title_->setText(rec::get_text(card, "display_name", QStringLiteral("建设工程")));
    construction_title_->setToolTip(description);
    // The room's fixed line wins; the project's description stands in only for a room without one,
    // and is in any case the title's tooltip.
    construction_role_->setText(ROOM_ROLE_LINES.value(current_room_id, description));

    // The material cards change their figures in place, one per requirement in order.
    construction_materials_shown_ = 0;
    qint64 owned_total = 0, required_total = 0, missing_total = 0;
    QStringList missing_list;
    for (const Record& requirement : rec::get_list(card, "requirements")) {
        if (!requirement.is_object()) continue;
        const qint64 required = rec::get_int(requirement, "required");
        // Capped per material, so a surplus of one cannot hide a lack of another: 12 of 10 and 1
        // of 5 add up to 11 / 15, not 13 / 15.
        const qint64 owned = std::min(rec::get_int(requirement, "owned"), required);
        // Taken from the record, not worked out from required and owned, so whoever fills the
        // record must keep the three figures consistent.
        const qint64 missing = rec::get_int(requirement, "missing");
        owned_total += owned;
        required_total += required;
        missing_total += missing;
        if (missing > 0) {
            missing_list << QStringLiteral("%1×%2")
                                .arg(rec::get_text(requirement, "display_name",
                                                   QStringLiteral("材料")))
                                .arg(missing);
        }
        // Each call also advances construction_materials_shown_, which the loop below uses as the
        // index of the first spare card.
        _add_construction_material_card(requirement, completed);
    }
    // Cards no requirement uses now leave the screen and their names, so nothing finds a stale
    // one.
    for (int i = construction_materials_shown_; i < construction_materials_.size(); ++i) {
        QFrame* spare = construction_materials_[i].frame;
        spare->hide();
        spare->setObjectName(QString());
    }

    // At least 1, because a QProgressBar with the range 0 to 0 switches to its busy animation; a
    // project without requirements gets the range 0 to 1.
    const qint64 bar_maximum = std::max<qint64>(required_total, 1);
    construction_progress_->setRange(0, int(std::min<qint64>(bar_maximum, INT_MAX)));
    // A completed project counts as fully supplied whatever stock the record still reports. The
    // clamp keeps a negative total from falling below the range.
    set_progress_value(construction_progress_, 
        int(std::clamp<qint64>(completed ? required_total : owned_total, 0, bar_maximum)));

    QString progress;
    if (completed)
        progress = QStringLiteral("已建成");
    else if (in_progress)
        progress = QStringLiteral("剩余 %1 天").arg(days_left);
    else if (material_ready)
        progress = QStringLiteral("材料齐备");
    else
        progress = QStringLiteral("%1 / %2").arg(owned_total).arg(required_total);
    // The first matching state wins, so a project under way shows its days left even though its
    // materials are ready. The plain count, such as 11 / 15, appears only while materials are
    // lacking.
    construction_progress_label_->setText(progress);

    // Names one obstacle at a time, in the order prerequisite, materials, worker. This chain tests
    // the missing_total summed above while the button label tests material_ready from the record,
    // so the two lines agree only if those fields do.
    QString step, feedback;
    if (completed) {
        step = QStringLiteral("工程完成");
        feedback = rec::get_text(card, "function_feedback", QStringLiteral("永久效果已经启用"));
    } else if (in_progress) {
        step = QStringLiteral("施工中 · 剩余%1天").arg(days_left);
        feedback = QStringLiteral("%1人施工 · 每日05:00推进")
                       .arg(rec::get_list(card, "builder_ids").size());
    } else if (!prerequisite_met) {
        step = QStringLiteral("先完成%1")
                   .arg(rec::get_text(card, "required_building_name", QStringLiteral("前置工程")));
        feedback = QStringLiteral("材料会保留，完成前置后可建");
    } else if (missing_total > 0) {
        // Lacking 3 of one material and 4 of another gives a total of 7, followed by both as
        // name×count entries.
        step = QStringLiteral("还缺%1件 · %2").arg(missing_total).arg(missing_list.join(u'、'));
        feedback = tracked ? QStringLiteral("地图已标记所需材料")
                           : QStringLiteral("追踪后，地图会标记材料");
    } else if (!worker_ready) {
        step = QStringLiteral("需要1名建设人员");
        feedback = QStringLiteral("点击右侧按钮安排居民");
    } else {
        step = QStringLiteral("可以开工");
        feedback = QStringLiteral("材料与人员已就位");
    }
    construction_step_->setText(step);
    construction_feedback_->setText(feedback);

    // Exactly one of the badge and the track button shows while the project is open to tracking; a
    // completed project shows neither.
    construction_badge_->setVisible(tracked && !completed);
    construction_track_button_->setVisible(!tracked && !completed);

    QString main_label;
    if (completed)
        main_label = QStringLiteral("已完成");
    else if (in_progress)
        main_label = QStringLiteral("推进到明早");
    else if (!prerequisite_met)
        main_label = QStringLiteral("等待前置");
    else if (!material_ready)
        main_label = QStringLiteral("材料不足");
    else if (!worker_ready)
        main_label = QStringLiteral("安排人员");
    else
        main_label = QStringLiteral("开始建设");
    construction_build_button_->setText(main_label);
    // True when a worker is the only thing lacking. The button then stays enabled although
    // can_build may be false, so that the player can press it to arrange one.
    const bool route_to_builders =
        !completed && !in_progress && prerequisite_met && material_ready && !worker_ready;
    // Work in progress also enables the button, since a press then asks for the next day instead
    // of a build.
    construction_build_button_->setEnabled(can_build || route_to_builders || in_progress);
}

// Fills the next material card, reusing the kept ones in order. The caller must set
// construction_materials_shown_ to 0 before the first requirement of a refresh.
void ShelterScreen::_add_construction_material_card(const Record& requirement, bool completed) {
    const QString item_id = rec::get_text(requirement, "item_id");
    const qint64 required = rec::get_int(requirement, "required");
    // Completion overrides the stock figures: a finished requirement of 10 reads 10/10 and takes
    // the ready colours even if the record says 0 are owned.
    const qint64 owned =
        completed ? required : std::min(rec::get_int(requirement, "owned"), required);
    const qint64 missing = completed ? 0 : rec::get_int(requirement, "missing");
    const bool ready = missing == 0;
    QString count;
    if (completed)
        count = QStringLiteral("%1/%2 · 已投入").arg(required).arg(required);
    else if (ready)
        count = QStringLiteral("%1/%2 · 已备齐").arg(owned).arg(required);
    else
        count = QStringLiteral("%1/%2 · 缺%3").arg(owned).arg(required).arg(missing);

    // The next kept card, or a new one in the next cell of the grid.
    const int index = construction_materials_shown_++;
    // The counter rises by one from 0, so it reaches the size of the list only when all kept cards
    // are in use, and never passes it.
    if (index == construction_materials_.size()) {
        MaterialCard made;
        made.frame = new QFrame(construction_grid_widget_);
        auto* row = new QHBoxLayout(made.frame);
        row->setContentsMargins(10, 8, 10, 8);
        row->setSpacing(8);
        made.picture = new TintedPicture(made.frame);
        made.picture->setObjectName(QStringLiteral("ConstructionMaterialPicture"));
        made.picture->set_fit(TintedPicture::Fit::KeepAspect);
        made.picture->setFixedSize(48, 48);
        row->addWidget(made.picture, 0, Qt::AlignVCenter);
        made.text = new QLabel(made.frame);
        made.text->setObjectName(QStringLiteral("ConstructionMaterialText"));
        shelter_style::set_pixel_font(made.text, 19);
        row->addWidget(made.text, 1);
        // Fills the rows from left to right: index 4 lands in row 1, column 1. A card keeps its
        // cell for good, which is why cards are reused strictly in order.
        construction_grid_->addWidget(made.frame, index / 3, index % 3);
        construction_materials_.append(made);
    }
    // Taken after the append above, which may move the list's storage and would leave an earlier
    // reference dangling.
    const MaterialCard& material = construction_materials_[index];
    // Renamed on each fill, because the same frame may stand for a different item after a change
    // of room or project.
    material.frame->setObjectName(QStringLiteral("ConstructionMaterial_%1").arg(item_id));
    const QString state = ready ? QStringLiteral("ready") : QStringLiteral("short");
    // A new frame has no such property and reads as an empty string, so its first fill always
    // counts as a change.
    if (material.frame->property("material_state").toString() != state) {
        material.frame->setProperty("material_state", state);
        // The panel's sheet picks the colours by this property; only a change asks for them.
        for (QWidget* styled : {static_cast<QWidget*>(material.frame),
                                static_cast<QWidget*>(material.text)}) {
            // Qt does not reapply property selectors by itself when a property changes. The label
            // needs it too, since its colour comes from a rule that depends on the frame's
            // property.
            styled->style()->unpolish(styled);
            styled->style()->polish(styled);
        }
    }
    const QString picture_path = BUILDING_MATERIAL_TEXTURES.value(item_id);
    material.picture->set_image_path(picture_path);
    // An item without a listed picture hides the picture widget, so the text takes the whole row.
    material.picture->setVisible(!picture_path.isEmpty());
    material.text->setText(rec::get_text(requirement, "display_name", item_id) +
                           QLatin1Char('\n') + count);
    // Needed for reused cards, which an earlier refresh may have hidden, and for new ones, which
    // stay hidden when added to a parent already on screen.
    material.frame->show();
}

// Only sends the request. The badge and the button change once a record with tracked set has been
// stored and the card is redrawn.
void ShelterScreen::_request_track_project() {
    if (!building_projects_by_room.contains(current_room_id)) return;
    emit building_track_requested(rec::get_text(_current_project_card(), "building_id"));
}

// Decides by the stored record at the moment of the press: advance the day during construction,
// otherwise ask for the build. It does not check can_build again, and the build request also goes
// out when a worker is still lacking, so the listener has to handle that case.
void ShelterScreen::_request_build_project() {
    if (!building_projects_by_room.contains(current_room_id)) return;
    const Record card = _current_project_card();
    if (rec::get_flag(card, "in_progress"))
        emit advance_day_requested();
    else
        emit building_build_requested(rec::get_text(card, "building_id"));
}
