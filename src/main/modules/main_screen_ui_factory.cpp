/*
 * Builds the main screen's widgets: style boxes, labels, buttons, progress bars and two kinds of
 * card, and also clears containers and adjusts text sizes. The functions are free functions taking
 * the MainScreen first, and they call one another mostly back through its methods, so a card is
 * assembled from the same labels, buttons and styles as the rest of the screen. New widgets are
 * returned to the caller, and most have no parent until they are added to a layout. Text scaling
 * takes two steps: _enforce_mobile_scale stores a base size on each control, then
 * _apply_large_text_scale multiplies that base. Controls without a stored base are left alone by
 * the second step.
 */
#include "main/modules/main_screen_ui_factory.h"

#include "main/main_screen.h"
#include "ui/color_layer.h"
#include "ui/elided_label.h"
#include "ui/fill_parent.h"
#include "ui/mobile_scroll_support.h"
#include "ui/pixel_font.h"
#include "ui/pointer_mode.h"
#include "ui/texture_cache.h"
#include "ui/tinted_picture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLayout>
#include <QPixmap>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The kit's own fixed colours (the palette's are on the main screen).
const QColor BUTTON_BORDER = QColor(0x4b504e);
const QColor BUTTON_HOVER_FACE = QColor(0x363c3a);
const QColor BUTTON_DISABLED_FACE = QColor(0x202324);
const QColor BUTTON_DISABLED_BORDER = QColor(0x383c3a);
const QColor BUTTON_DISABLED_TEXT = QColor(0x7b7a72);
const QColor SELECTED_FACE = QColor(0x282d2c);
// Built from fractions because these two faces need an alpha; the 0xRRGGBB form used above always
// gives an opaque colour.
const QColor NAVIGATION_SELECTED_FACE = QColor::fromRgbF(0.19f, 0.2f, 0.18f, 0.98f);
const QColor NAVIGATION_FACE = QColor::fromRgbF(0.07f, 0.09f, 0.09f, 0.72f);
const QColor NAVIGATION_TEXT = QColor(0xd0cec4);
// Decorative: panels, card borders and progress tracks.
const QColor INFORMATION_FACE = QColor::fromRgbF(0.075f, 0.085f, 0.085f, 0.92f);
const QColor INFORMATION_BORDER = QColor(0xb7, 0x99, 0x59, 120);
const QColor CARD_FACE = QColor(0x1f2324);
const QColor CARD_BORDER = QColor(0x4a4f4d);
const QColor PROGRESS_TRACK = QColor(0x0f1112);
// Laid over the art of a management card to keep its text readable. With an alpha of 0.76, about a
// quarter of the art comes through: a white pixel blends to 0.24 + 0.02 × 0.76, roughly 0.26.
const QColor CARD_SHADE = QColor::fromRgbF(0.02f, 0.025f, 0.025f, 0.76f);

// Shown in a card's summary from the moment it is built until real text is set.
const QString LOADING_TEXT = QStringLiteral("读取中…");

bool is_text_label(const QWidget* widget) {
    // ElidedLabel is tested by itself next to QLabel. The casts also accept subclasses, and a null
    // widget gives false.
    return qobject_cast<const QLabel*>(widget) != nullptr ||
           qobject_cast<const ElidedLabel*>(widget) != nullptr;
}

// Push buttons, toggles, check boxes, option lists and picture buttons.
bool is_button(const QWidget* widget) {
    // QComboBox does not derive from QAbstractButton, so it needs its own test to be sized like a
    // button.
    return qobject_cast<const QAbstractButton*>(widget) != nullptr ||
           qobject_cast<const QComboBox*>(widget) != nullptr;
}

// Depth first, in child order: the widget, then each child widget's subtree.
template <typename Visit>
void visit_tree(QWidget* widget, const Visit& visit) {
    visit(widget);
    // findChildren returns a list of its own, taken after the visit of this widget, so children
    // added by that visit are walked too.
    for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        visit_tree(child, visit);
}

// Searches the layout and the layouts nested directly in it, and stops at the first match. A
// layout that belongs to a child widget is not entered, because the item of a widget reports no
// layout.
bool take_from_layout(QLayout* layout, QWidget* widget) {
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == widget) {
            // takeAt hands the item over to the caller, so it is deleted here. The item does not
            // own its widget, which lives on with the same parent.
            delete layout->takeAt(i);
            return true;
        }
        if (item->layout() != nullptr && take_from_layout(item->layout(), widget)) return true;
    }
    return false;
}

// The returned box already has a vertical layout, so callers can add content through box->layout()
// without creating one.
QWidget* margin_box(int horizontal, int vertical) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(horizontal, vertical, horizontal, vertical);
    layout->setSpacing(0);
    return box;
}

// Takes a new layout from the caller and gives it to the box, which owns it from then on. The
// caller keeps its pointer only to go on adding children, and the margins set here replace the
// style's defaults.
QWidget* named_box(const QString& name, QBoxLayout* layout, int spacing) {
    auto* box = new QWidget;
    box->setObjectName(name);
    box->setLayout(layout);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return box;
}

TintedPicture* icon_picture(MainScreen& main, const QString& path, int size) {
    TintedPicture* picture = TintedPicture::square(main._load_runtime_texture(path), size);
    picture->setObjectName(QStringLiteral("Icon"));
    // Clicks pass through the picture to whatever lies beneath it.
    pointer_mode::set(picture, PointerMode::Ignore);
    return picture;
}

}  // namespace

namespace main_screen_ui_factory {

// The search starts at the parent, so the property exempts everything below the widget that
// carries it but not that widget itself. A null control counts as not exempt.
bool _is_in_mobile_scale_exempt(const QWidget* control) {
    for (const QWidget* up = control ? control->parentWidget() : nullptr; up;
         up = up->parentWidget()) {
        if (up->property(MOBILE_SCALE_EXEMPT).toBool()) return true;
    }
    return false;
}

// Rounds to the nearest whole size, with halves going up: a base of 30 at a factor of 1.25 gives
// 37.5 and becomes 38. A factor of 1.0 returns the base unchanged.
int scaled_text_size(int base, double factor) {
    return int(std::floor(double(base) * factor + 0.5));
}

// Every image goes through the one shared cache, apart from card backdrops, which are given a path
// instead.
QImage _load_runtime_texture(MainScreen& main, const QString& path) {
    Q_UNUSED(main);
    return TextureCache::shared().load(path);
}

// The common base of the box styles here: a one pixel border on each side and no content margin
// set. Callers change single fields on the returned copy. The radii run clockwise from the top
// left, in the parameters and in the box alike.
StyleBox _panel_style(MainScreen& main, const QColor& background, const QColor& border,
                      int top_left, int top_right, int bottom_right, int bottom_left) {
    Q_UNUSED(main);
    StyleBox box;
    box.background = background;
    box.border = border;
    box.border_width = QMargins(1, 1, 1, 1);
    box.radius = {top_left, top_right, bottom_right, bottom_left};
    return box;
}

StyleBox _button_style(MainScreen& main, const QColor& background, const QColor& border) {
    StyleBox box = main._panel_style(background, border, 4, 4, 4, 4);
    box.content_margin = QMargins(14, 8, 14, 8);
    return box;
}

StyleBox _information_panel_style(MainScreen& main) {
    StyleBox box = main._panel_style(INFORMATION_FACE, INFORMATION_BORDER, 5, 5, 5, 5);
    // QMargins runs left, top, right, bottom, so this is a thick left edge and a thin top line,
    // with no border on the other two sides.
    box.border_width = QMargins(3, 1, 0, 0);
    box.shadow_color = QColor::fromRgbF(0, 0, 0, 0.32f);
    box.shadow_size = 10;
    return box;
}

QWidget* _content_margin(MainScreen& main) {
    Q_UNUSED(main);
    return margin_box(40, 28);
}

QWidget* _small_margin(MainScreen& main) {
    Q_UNUSED(main);
    return margin_box(28, 22);
}

KitLabel* _title_label(MainScreen& main, const QString& text) {
    Q_UNUSED(main);
    return KitLabel::make(text, 52, MainScreen::COLOR_BRASS);
}

KitLabel* _section_label(MainScreen& main, const QString& text) {
    Q_UNUSED(main);
    KitLabel* label = KitLabel::make(text, 36, MainScreen::COLOR_TEXT);
    // Expanding makes the heading take the spare width of a row, while the text stays at the left.
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

KitLabel* _body_label(MainScreen& main, const QString& text) {
    Q_UNUSED(main);
    KitLabel* label = KitLabel::make(text, 32, MainScreen::COLOR_TEXT);
    label->setWordWrap(true);
    return label;
}

// Starts from a body label, so long text still wraps inside the centred area.
KitLabel* _empty_label(MainScreen& main, const QString& text) {
    KitLabel* label = main._body_label(text);
    label->setMinimumHeight(104);
    label->setAlignment(Qt::AlignCenter);
    label->set_color(MainScreen::COLOR_MUTED);
    return label;
}

// Sets all four faces and their text colours. The selection functions later replace only the
// Normal face and its text, so hover, pressed and disabled look the same whether or not a button
// is selected.
KitButton* _button(MainScreen& main, const QString& text, const QString& node_name) {
    auto* button = new KitButton(text);
    button->setObjectName(node_name);
    button->setMinimumHeight(104);
    pixel_font::set_text_size(button, 32);
    button->set_face(KitButton::Face::Normal,
                     main._button_style(MainScreen::COLOR_SURFACE_LIGHT, BUTTON_BORDER));
    button->set_face(KitButton::Face::Hover,
                     main._button_style(BUTTON_HOVER_FACE, MainScreen::COLOR_BRASS));
    button->set_face(KitButton::Face::Pressed,
                     main._button_style(MainScreen::COLOR_BRASS, MainScreen::COLOR_BRASS));
    button->set_face(KitButton::Face::Disabled,
                     main._button_style(BUTTON_DISABLED_FACE, BUTTON_DISABLED_BORDER));
    button->set_text_color(KitButton::Face::Normal, MainScreen::COLOR_TEXT);
    button->set_text_color(KitButton::Face::Hover, QColor(Qt::white));
    // Dark text on the brass face.
    button->set_text_color(KitButton::Face::Pressed, MainScreen::COLOR_BACKGROUND);
    button->set_text_color(KitButton::Face::Disabled, BUTTON_DISABLED_TEXT);
    return button;
}

// Starts from _button and then overrides its height and text size, so these calls must come after
// it. The icon itself is not set here; calling _apply_button_icon afterwards also replaces the
// width limit of 84 and the separation of 16 chosen here.
KitButton* _image_card_button(MainScreen& main, const QString& text, const QString& node_name) {
    KitButton* button = main._button(text, node_name);
    button->setMinimumHeight(148);
    button->set_expand_icon(true);
    button->set_icon_max_width(84);
    button->set_icon_separation(16);
    button->set_text_alignment(Qt::AlignLeft | Qt::AlignVCenter);
    button->set_elide_text(true);
    pixel_font::set_text_size(button, 30);
    return button;
}

// A KitButton gets the image and lays it out by its own icon settings. Other buttons get a plain
// QIcon with a size worked out here. A null button is ignored.
void _apply_button_icon(MainScreen& main, QAbstractButton* button, const QString& icon_path,
                        int max_icon_width) {
    if (button == nullptr) return;
    const QImage image = main._load_runtime_texture(icon_path);
    if (auto* kit = qobject_cast<KitButton*>(button)) {
        kit->set_icon_image(image);
        kit->set_expand_icon(true);
        kit->set_icon_max_width(max_icon_width);
        kit->set_icon_separation(10);
        return;
    }
    if (image.isNull()) {
        // An image that could not be loaded removes the earlier icon, so the button does not keep
        // a stale picture.
        button->setIcon(QIcon());
        return;
    }
    button->setIcon(QIcon(QPixmap::fromImage(image)));
    // The icon is shrunk to the limit but never enlarged, and the height follows the proportions.
    // With a limit of 84, a 200 × 100 image gives 84 × 42, and a 40 × 40 image stays 40 × 40.
    const int width = std::min(max_icon_width, image.width());
    button->setIconSize(QSize(width, width * image.height() / std::max(1, image.width())));
}

// Builds a fresh Normal face on each call, so it can be repeated or reversed freely. The
// unselected branch must match the Normal face in _button, or a button would look different after
// being selected once.
void _set_button_selected(MainScreen& main, KitButton* button, bool selected) {
    if (button == nullptr) return;
    StyleBox face;
    if (selected) {
        face = main._button_style(SELECTED_FACE, MainScreen::COLOR_BRASS);
        // Only the left and bottom edges are thickened, to 5 and 2; the top and right keep the 1
        // set by _panel_style.
        face.border_width.setLeft(5);
        face.border_width.setBottom(2);
    } else {
        face = main._button_style(MainScreen::COLOR_SURFACE_LIGHT, BUTTON_BORDER);
    }
    button->set_face(KitButton::Face::Normal, face);
    button->set_text_color(KitButton::Face::Normal,
                           selected ? MainScreen::COLOR_BRASS : MainScreen::COLOR_TEXT);
    button->set_selected(selected);
}

// The navigation counterpart of _set_button_selected: the mark is a thicker top edge, and an
// unselected button has no border at all. It starts from _panel_style, so the content margin has
// to be set here for both states.
void _set_navigation_button_selected(MainScreen& main, KitButton* button, bool selected) {
    if (button == nullptr) return;
    StyleBox face;
    if (selected) {
        face = main._panel_style(NAVIGATION_SELECTED_FACE, MainScreen::COLOR_BRASS, 8, 8, 8, 8);
        face.border_width = QMargins(1, 4, 1, 1);
    } else {
        face = main._panel_style(NAVIGATION_FACE, QColor(Qt::transparent), 8, 8, 8, 8);
        face.border_width = QMargins(0, 0, 0, 0);
    }
    face.content_margin = QMargins(8, 8, 8, 8);
    button->set_face(KitButton::Face::Normal, face);
    button->set_text_color(KitButton::Face::Normal,
                           selected ? MainScreen::COLOR_BRASS : NAVIGATION_TEXT);
    button->set_selected(selected);
}

KitProgressBar* _goal_progress_bar(MainScreen& main, const QString& node_name) {
    Q_UNUSED(main);
    auto* bar = new KitProgressBar;
    bar->setObjectName(node_name);
    bar->setMinimumHeight(14);
    bar->setTextVisible(false);
    bar->set_track_color(PROGRESS_TRACK);
    bar->set_fill_color(MainScreen::COLOR_BRASS);
    // Half the minimum height of 14, which gives fully rounded ends at that height. A caller that
    // changes the height should choose a radius to suit, as the management card does.
    bar->set_radius(7);
    return bar;
}

// Lays out an icon, a text column and an action button in one row. Inner names such as Summary are
// the same in every such card, so look them up from the card; only the card and its button carry
// node_name, the button with Action appended.
StylePanel* _day_one_pressure_card(MainScreen& main, const QString& title, const QString& node_name,
                                   const QString& action_label, const QString& icon_path,
                                   const ActionCallback& action) {
    StyleBox box = main._panel_style(CARD_FACE, CARD_BORDER, 8, 8, 8, 8);
    box.border_width.setLeft(5);
    box.content_margin = QMargins(22, 16, 18, 16);
    auto* card = new StylePanel(box);
    card->setObjectName(node_name);
    card->setMinimumHeight(216);
    card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    auto* card_layout = new QVBoxLayout(card);
    card_layout->setContentsMargins(0, 0, 0, 0);

    auto* row_layout = new QHBoxLayout;
    QWidget* row = named_box(QStringLiteral("Content"), row_layout, 18);
    card_layout->addWidget(row);
    row_layout->addWidget(icon_picture(main, icon_path, 64), 0, Qt::AlignVCenter);

    auto* copy_layout = new QVBoxLayout;
    QWidget* copy = named_box(QStringLiteral("Copy"), copy_layout, 10);
    copy->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    KitLabel* heading = main._section_label(title);
    heading->setObjectName(QStringLiteral("Heading"));
    pixel_font::set_text_size(heading, 34);
    heading->set_color(MainScreen::COLOR_BRASS);
    copy_layout->addWidget(heading);
    KitLabel* summary = main._body_label(LOADING_TEXT);
    summary->setObjectName(QStringLiteral("Summary"));
    summary->set_max_lines(2);  // the rest is hidden, not cut with an ellipsis
    pixel_font::set_text_size(summary, 30);
    copy_layout->addWidget(summary);
    // Takes the spare height, so the heading and summary stay together at the top of the column.
    copy_layout->addStretch(1);
    // The stretch of 1 gives the text column all spare width, while the icon and button keep their
    // own size.
    row_layout->addWidget(copy, 1);

    KitButton* button = main._button(action_label, node_name + QStringLiteral("Action"));
    button->setMinimumSize(210, 112);
    pixel_font::set_text_size(button, 30);
    // An empty callback is not connected, because calling an empty function object would fail. The
    // lambda holds its own copy of the action, as the reference parameter is gone by the time of a
    // click.
    if (action) QObject::connect(button, &QAbstractButton::clicked, button, [action] { action(); });
    row_layout->addWidget(button, 0, Qt::AlignVCenter);
    return card;
}

// Stacks its layers by creation order, since later siblings lie above earlier ones: art, shade,
// border, content, then the tap button. Moving one of these steps changes what is visible or what
// receives the tap. The card acts as one large button, and the hint line is only a label.
StylePanel* _management_summary_card(MainScreen& main, const QString& title,
                                     const QString& node_name, const QString& action_label,
                                     const QString& section_id, const QString& art_path,
                                     const QString& icon_path, const QString& destination_tab,
                                     const ActionCallback& action) {
    const StyleBox face = main._information_panel_style();
    auto* card = new StylePanel(face);
    card->setObjectName(node_name);
    card->setMinimumHeight(250);
    card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    main._add_management_backdrop(card, art_path, CARD_SHADE);
    // The art covers the card's own border; the border is drawn again above it.
    StyleBox rim = face;
    // Only the background is cleared, so the second panel draws the same edges and corners as the
    // card without hiding the art.
    rim.background = Qt::transparent;
    auto* border = new StylePanel(rim, card);
    border->setObjectName(QStringLiteral("Border"));
    pointer_mode::set(border, PointerMode::Ignore);
    keep_filling_parent(border);
    auto* card_layout = new QVBoxLayout(card);
    card_layout->setContentsMargins(0, 0, 0, 0);

    QWidget* margin = main._small_margin();
    margin->setObjectName(QStringLiteral("Margin"));
    card_layout->addWidget(margin);
    auto* column_layout = new QVBoxLayout;
    QWidget* column = named_box(QStringLiteral("Content"), column_layout, 10);
    pointer_mode::set(column, PointerMode::Ignore);
    // Goes into the layout that _small_margin created, which supplies the padding of 28 and 22
    // around the content.
    margin->layout()->addWidget(column);

    auto* heading_layout = new QHBoxLayout;
    QWidget* heading_row = named_box(QStringLiteral("Heading"), heading_layout, 14);
    pointer_mode::set(heading_row, PointerMode::Ignore);
    heading_layout->addWidget(icon_picture(main, icon_path, 60), 0, Qt::AlignVCenter);
    KitLabel* heading = main._section_label(title);
    heading->setObjectName(QStringLiteral("Title"));
    pixel_font::set_text_size(heading, 34);
    heading->set_color(MainScreen::COLOR_BRASS);
    heading_layout->addWidget(heading, 1, Qt::AlignVCenter);
    column_layout->addWidget(heading_row);
    column_layout->addStretch(1);  // the lines below sit at the bottom of the card

    KitLabel* summary = main._body_label(LOADING_TEXT);
    summary->setObjectName(QStringLiteral("Summary"));
    summary->set_max_lines(2);
    summary->set_elide(true);
    // A shadow so it reads over the art, painted by the label itself: a drop shadow effect
    // inside the window's scaled canvas draws its picture unscaled, away from the label.
    summary->set_shadow(QColor::fromRgbF(0, 0, 0, 0.9f), QPoint(2, 2));
    column_layout->addWidget(summary);

    KitProgressBar* progress = main._goal_progress_bar(QStringLiteral("Progress"));
    // Progress is given as a percentage. The height and radius that follow override those set by
    // _goal_progress_bar.
    progress->setRange(0, 100);
    progress->setMinimumHeight(22);
    progress->set_radius(9);
    column_layout->addWidget(progress);

    KitLabel* hint =
        KitLabel::make(QStringLiteral("%1  ›").arg(action_label), 26, MainScreen::COLOR_BRASS);
    hint->setObjectName(QStringLiteral("Hint"));
    pointer_mode::set(hint, PointerMode::Ignore);
    column_layout->addWidget(hint);

    // Last, so it lies over everything and takes every tap on the card.
    auto* tap = new KitButton(QString(), card);
    tap->setObjectName(node_name + QStringLiteral("Action"));
    tap->setFocusPolicy(Qt::NoFocus);
    tap->setToolTip(action_label);
    keep_filling_parent(tap);
    MainScreen* screen = &main;
    // The captured strings and action are copies, because the parameters do not outlive this call.
    // The screen is held as a plain pointer, so it must outlive the card. Using tap as the context
    // ends the connection when the button is destroyed.
    QObject::connect(tap, &QAbstractButton::clicked, tap,
                     [screen, action, destination_tab, section_id] {
                         // A given action wins over everything else. Without one, the management
                         // tab opens at section_id, and any other destination just switches tab
                         // and ignores section_id.
                         if (action) {
                             action();
                         } else if (destination_tab == MainScreen::TAB_MANAGEMENT) {
                             screen->_select_management_section(section_id);
                         } else {
                             screen->select_tab(destination_tab);
                         }
                     });
    return card;
}

// Adds the art first and the shade second, so the shade darkens the art. Call it before adding
// other content to the panel, or these two layers will lie above that content. Both fill the panel
// outside its layout and let clicks through.
void _add_management_backdrop(MainScreen& main, QWidget* panel, const QString& art_path,
                              const QColor& shade) {
    Q_UNUSED(main);
    if (panel == nullptr) return;
    auto* backdrop = new TintedPicture(panel);
    backdrop->setObjectName(QStringLiteral("Backdrop"));
    // By path: the art is decoded when the panel is painted and let go while it is hidden.
    backdrop->set_image_path(art_path);
    backdrop->set_fit(TintedPicture::Fit::KeepAspectCovered);
    pointer_mode::set(backdrop, PointerMode::Ignore);
    keep_filling_parent(backdrop);
    auto* shade_layer = new ColorLayer(shade, panel);
    shade_layer->setObjectName(QStringLiteral("BackdropShade"));
    pointer_mode::set(shade_layer, PointerMode::Ignore);
    keep_filling_parent(shade_layer);
}

// Empties a container so that it can be refilled straight away. Only items holding widgets leave
// the layout; its stretches, spacers and nested layouts stay. Until the deferred deletion runs, a
// search by object name can still find an old child.
void _clear_children(MainScreen& main, QWidget* container) {
    Q_UNUSED(main);
    if (container == nullptr) return;
    for (QWidget* child : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Out of the layout at once, so the rebuilt content lays out alone; the widget itself
        // stays a child until the end of the frame.
        if (container->layout() != nullptr) take_from_layout(container->layout(), child);
        // Once out of the layout the child would still be painted at its old place, so it is
        // hidden. Deferring the deletion lets this run from a signal of one of those children,
        // such as the click of a button being cleared.
        child->hide();
        child->deleteLater();
    }
    // Drops the cached size hints, so the next layout pass measures the new content.
    if (container->layout() != nullptr) container->layout()->invalidate();
}

// Raises text and button heights to the mobile minimums and records the resulting text size as the
// control's base. Exempt controls get no base, so large text skips them as well. Run it on new
// content before large text is applied: the base is read from the current size, and an already
// enlarged size would be stored as the base and enlarged again.
void _enforce_mobile_scale(MainScreen& main, QWidget* root) {
    Q_UNUSED(main);
    if (root == nullptr) return;
    visit_tree(root, [](QWidget* control) {
        const bool label = is_text_label(control);
        const bool button = is_button(control);
        if ((!label && !button) || _is_in_mobile_scale_exempt(control)) return;
        const int minimum = label ? MOBILE_LABEL_MIN_TEXT : MOBILE_BUTTON_MIN_TEXT;
        // Sizes above the minimum are kept; smaller ones are lifted to it.
        const int base = std::max(pixel_font::text_size(control), minimum);
        control->setProperty(MOBILE_BASE_FONT_SIZE, base);
        pixel_font::set_text_size(control, base);
        // A minimum height of 0 means none was requested, and such a button is left to its layout.
        if (button && control->minimumHeight() > 0 &&
            control->minimumHeight() < MOBILE_BUTTON_MIN_HEIGHT)
            control->setMinimumHeight(MOBILE_BUTTON_MIN_HEIGHT);
    });
}

// Always computes from the stored base and not from the current size, so repeated calls do not add
// up. With a base of 30, factors of 1.25, 1.25 and 1.0 give 38, 38 and 30 again.
void _apply_large_text_scale(MainScreen& main, QWidget* root, double factor) {
    Q_UNUSED(main);
    if (root == nullptr) return;
    visit_tree(root, [factor](QWidget* control) {
        if (!is_text_label(control) && !is_button(control)) return;
        const QVariant base = control->property(MOBILE_BASE_FONT_SIZE);
        // No stored base means the control is exempt or has not been through
        // _enforce_mobile_scale, so its size is left as it is.
        if (!base.isValid()) return;
        pixel_font::set_text_size(control, scaled_text_size(base.toInt(), factor));
    });
}

// Stores the choice on the screen, then rescales the whole widget tree with the screen as its
// root. Switching off uses a factor of 1.0, which restores each base size.
void set_large_text_enabled(MainScreen& main, bool enabled) {
    main.large_text_enabled = enabled;
    main._apply_large_text_scale(&main, enabled ? LARGE_TEXT_FACTOR : 1.0);
}

}  // namespace main_screen_ui_factory

// Fills in the default width and calls the overload with three arguments.
void MainScreen::_apply_button_icon(QAbstractButton* button, const QString& icon_path) {
    _apply_button_icon(button, icon_path, main_screen_ui_factory::DEFAULT_BUTTON_ICON_WIDTH);
}

// The shortest form: a tap on the card opens section_id on the management tab.
StylePanel* MainScreen::_management_summary_card(const QString& title, const QString& node_name,
                                                 const QString& action_label,
                                                 const QString& section_id, const QString& art_path,
                                                 const QString& icon_path) {
    return _management_summary_card(title, node_name, action_label, section_id, art_path, icon_path,
                                    TAB_MANAGEMENT);
}

// Passes an empty callback, which makes the tap handler fall through to destination_tab.
StylePanel* MainScreen::_management_summary_card(const QString& title, const QString& node_name,
                                                 const QString& action_label,
                                                 const QString& section_id, const QString& art_path,
                                                 const QString& icon_path,
                                                 const QString& destination_tab) {
    return _management_summary_card(title, node_name, action_label, section_id, art_path, icon_path,
                                    destination_tab, ActionCallback());
}

// Touch scrolling's one method goes straight to the support, without the main screen.
void MainScreen::_refresh_mobile_scroll_input(QWidget* node) {
    MobileScrollSupport::prepare_tree(node);
}

// Must be defined before the list below is expanded, since it names the namespace that holds the
// free functions.
#define QV_MODULE_NAMESPACE main_screen_ui_factory
// The list macro takes another macro as its argument and applies it to its entries, here to define
// the MainScreen methods that forward to the functions above. The overloads with fewer arguments
// are written out by hand because they have no free function of their own.
QV_MAIN_SCREEN_UI_FACTORY_METHODS(QV_DEFINE_MAIN_SCREEN_FORWARDER)
