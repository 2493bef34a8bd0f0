// Room navigation (five room buttons and the pager) and the dialogue box, in which one resident
// standing in the room on screen says a line about their post.

#include "shelter/resident_actor.h"
#include "shelter/shelter_screen.h"
#include "shelter/shelter_style.h"
#include "ui/texture_cache.h"
#include "ui/tinted_picture.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {

const QString ROOM_BUTTON_STYLE = QStringLiteral(
    "QPushButton { background: rgba(23, 26, 27, 0.9); color: #eee9dc;"
    "  border: 1px solid rgba(183, 153, 89, 0.6); border-radius: 12px; padding: 0 6px; }"
    "QPushButton:hover { border-color: #d9c089; }"
    // The room on screen: its button is disabled and drawn as the selected one.
    "QPushButton:disabled { background: #b79959; color: #1b1b18; border-color: #b79959; }");

// The frame rules use object names because a QLabel is itself a QFrame: a plain QFrame rule would
// draw the border and background round the labels too.
const QString DIALOGUE_STYLE = QStringLiteral(
    "QFrame#ResidentDialogue { background: rgba(20, 23, 24, 0.93);"
    "  border: 1px solid rgba(183, 153, 89, 0.55); border-radius: 16px; }"
    "QFrame#PortraitFrame { background: #303536; border: 1px solid #b79959;"
    "  border-radius: 12px; }"
    "QLabel { background: transparent; color: #eee9dc; }"
    "QLabel#DialogueSpeaker { color: #d9c089; }"
    "QLabel#DialogueLocation { color: #aaa99f; }");

// The top bar of the regular layout: the weather summary and the development panel's toggle.
const QString TOP_HUD_STYLE = QStringLiteral(
    "QFrame#TopHUD { background: rgba(20, 23, 24, 0.78);"
    "  border-bottom: 1px solid rgba(183, 153, 89, 0.45); }"
    "QLabel#WeatherSummary { color: #eee9dc; background: transparent; }"
    "QPushButton#PanelToggle { background: #303536; color: #eee9dc; border: 1px solid #b79959;"
    "  border-radius: 10px; padding: 10px 12px; }");

}  // namespace

// Wires the room buttons and the pager, then sets their first visibility. Call it once for a set
// of buttons, since connections add up and a pager click would otherwise turn two pages.
void ShelterScreen::_connect_room_navigation() {
    for (int i = 0; i < ROOM_BUTTON_NAMES.size(); ++i) {
        auto* button = _node<QPushButton>(ROOM_BUTTON_NAMES[i]);
        if (!button) continue;
        // ROOM_BUTTON_NAMES and ROOM_IDS are parallel lists, so a name added to one needs its id
        // at the same index in the other.
        const QString room_id = ROOM_IDS[i];
        connect(button, &QPushButton::clicked, this, [this, room_id] { show_room(room_id); });
        button->setFocusPolicy(Qt::NoFocus);
        button->setStyleSheet(ROOM_BUTTON_STYLE);
    }
    if (previous_page_button_) {
        connect(previous_page_button_, &QPushButton::clicked, this,
                [this] { _change_room_page(-1); });
        previous_page_button_->setStyleSheet(ROOM_BUTTON_STYLE);
    }
    if (next_page_button_) {
        connect(next_page_button_, &QPushButton::clicked, this, [this] { _change_room_page(1); });
        next_page_button_->setStyleSheet(ROOM_BUTTON_STYLE);
    }
    _update_room_page_controls();
}

// Each control is optional and is styled only if present. The dialogue's labels come last because
// a missing dialogue ends the method.
void ShelterScreen::_style_scene_controls() {
    if (top_hud_) top_hud_->setStyleSheet(TOP_HUD_STYLE);
    if (weather_summary_) shelter_style::set_pixel_font(weather_summary_, 24);
    if (panel_toggle_) {
        shelter_style::set_pixel_font(panel_toggle_, 26);
        panel_toggle_->setFixedWidth(140);
        panel_toggle_->setMinimumHeight(64);
    }
    if (!dialogue_) return;
    dialogue_->setStyleSheet(DIALOGUE_STYLE);
    if (dialogue_speaker_) shelter_style::set_pixel_font(dialogue_speaker_, 30, true);
    if (dialogue_location_) shelter_style::set_pixel_font(dialogue_location_, 22);
    if (dialogue_text_) {
        shelter_style::set_pixel_font(dialogue_text_, 28);
        dialogue_text_->setWordWrap(true);
    }
}

// Returns the buttons that exist, in name order. When one is missing the later ones move up, so an
// index here is a place for paging and not an index into ROOM_IDS.
QList<QPushButton*> ShelterScreen::_room_navigation_buttons() const {
    QList<QPushButton*> buttons;
    for (const QString& name : ROOM_BUTTON_NAMES) {
        if (auto* button = _node<QPushButton>(name)) buttons.append(button);
    }
    return buttons;
}

// Disabling the current room's button gives it the selected look and also stops a click from
// opening the same room again.
void ShelterScreen::_update_room_buttons() {
    for (int i = 0; i < ROOM_BUTTON_NAMES.size(); ++i) {
        if (auto* button = _node<QPushButton>(ROOM_BUTTON_NAMES[i]))
            button->setEnabled(ROOM_IDS[i] != current_room_id);
    }
}

// Rounds up, so a partly filled page counts: five buttons at two a page give (5 + 1) / 2 = 3. No
// buttons give 0 pages, and the minimum size of 1 avoids a division by zero.
int ShelterScreen::_room_page_count() const {
    const int size = std::max(room_navigation_page_size, 1);
    const int buttons = int(_room_navigation_buttons().size());
    return (buttons + size - 1) / size;
}

// The remainder of a negative number is negative in C++, hence the added page count. From page 0
// of 3, a step of -1 gives (-1 + 3) % 3 = 2, the last page.
void ShelterScreen::_change_room_page(int delta) {
    const int pages = _room_page_count();
    // This also keeps a count of zero away from the remainder below.
    if (pages <= 1) return;
    // Paging wraps round at both ends.
    room_navigation_page = ((room_navigation_page + delta) % pages + pages) % pages;
    _update_room_page_controls();
}

void ShelterScreen::_update_room_page_controls() {
    if (!previous_page_button_ || !next_page_button_) return;
    const int pages = _room_page_count();
    const int size = std::max(room_navigation_page_size, 1);
    // The page size or the number of buttons may have shrunk since the page was chosen. The inner
    // max keeps the upper bound at 0 when there are no pages, as std::clamp needs bounds in order.
    room_navigation_page = std::clamp(room_navigation_page, 0, std::max(pages - 1, 0));
    // With two a page, page 1 starts at index 2 and shows buttons 2 and 3; of five buttons, page 2
    // shows just index 4.
    const int first = room_navigation_page * size;
    const QList<QPushButton*> buttons = _room_navigation_buttons();
    for (int i = 0; i < buttons.size(); ++i) buttons[i]->setVisible(i >= first && i < first + size);
    previous_page_button_->setVisible(pages > 1);
    next_page_button_->setVisible(pages > 1);
}

// Picks the speaker and fills the box. The selected resident speaks if present in this room;
// otherwise the first one found here does and becomes the selection, which _task_selected then
// uses too.
void ShelterScreen::_update_resident_dialogue() {
    if (!dialogue_ || !portrait_frame_ || !dialogue_speaker_ || !dialogue_location_ ||
        !dialogue_text_ || !dialogue_portrait_ || !resident_tasks)
        return;
    // Accepts null, so the result of the lookup by id can be passed in unchecked.
    const auto speaks_here = [this](const ResidentPost* post) {
        return post && post->room_id == current_room_id && post->is_shown();
    };
    const ResidentPost* speaker = resident_tasks->get_resident(selected_resident_id);
    if (!speaks_here(speaker)) {
        speaker = nullptr;
        for (const ResidentPost* post : resident_tasks->get_residents()) {
            if (speaks_here(post)) {
                speaker = post;
                selected_resident_id = post->resident_id;
                break;
            }
        }
    }
    // In the compact mode the box appears only on request, but its contents are still filled in
    // below, so they are current when it opens.
    dialogue_->setVisible(!mobile_compact_mode || dialogue_requested);
    // With nobody here the box describes the room instead. The old portrait is cleared, and
    // selected_resident_id keeps its value.
    if (!speaker) {
        portrait_frame_->hide();
        dialogue_portrait_->set_image(QImage());
        dialogue_speaker_->setText(
            QStringLiteral("%1无人驻留")
                .arg(ResidentTaskController::get_room_label(current_room_id)));
        dialogue_location_->setText(QStringLiteral("房间状态"));
        dialogue_text_->setText(EMPTY_ROOM_HINTS.value(current_room_id, OTHER_ROOM_HINT));
        return;
    }
    portrait_frame_->show();
    dialogue_speaker_->setText(speaker->display_name);
    dialogue_location_->setText(ResidentTaskController::get_room_label(speaker->room_id));
    // A task without a line of its own falls back to the general one.
    dialogue_text_->setText(TASK_DIALOGUE.value(speaker->task_id, OTHER_TASK_DIALOGUE));
    dialogue_portrait_->set_image(
        TextureCache::shared().load(RESIDENT_PORTRAITS.value(speaker->resident_id)));
}
