#pragma once
// The widget kit: the builders of the controls every code-built screen of a game shares (style
// boxes, margin boxes, labels, buttons, the selected looks, progress bars, the two overview
// cards, backdrop art, images by path, clearing a container) and the two readability passes of
// the portrait layout. Every builder returns a new control that is not placed anywhere yet; the
// caller adds it to a container and may change anything about it afterwards.

#include "main/modules/module_methods.h"
#include "ui/kit_button.h"
#include "ui/kit_label.h"
#include "ui/kit_progress_bar.h"
#include "ui/style_box.h"
#include "ui/style_panel.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <functional>

class MainScreen;
class QAbstractButton;
class QWidget;

using ActionCallback = std::function<void()>;

// X(return type, name, (parameters), (arguments))
#define QV_MAIN_SCREEN_UI_FACTORY_METHODS(X)                                                      \
    X(QImage, _load_runtime_texture, (const QString& path), (path))                               \
    X(KitButton*, _button, (const QString& text, const QString& node_name), (text, node_name))    \
    X(KitProgressBar*, _goal_progress_bar, (const QString& node_name), (node_name))               \
    X(KitButton*, _image_card_button, (const QString& text, const QString& node_name),            \
      (text, node_name))                                                                          \
    X(void, _apply_button_icon,                                                                   \
      (QAbstractButton * button, const QString& icon_path, int max_icon_width),                   \
      (button, icon_path, max_icon_width))                                                        \
    X(StylePanel*, _day_one_pressure_card,                                                        \
      (const QString& title, const QString& node_name, const QString& action_label,               \
       const QString& icon_path, const ActionCallback& action),                                   \
      (title, node_name, action_label, icon_path, action))                                        \
    X(StylePanel*, _management_summary_card,                                                      \
      (const QString& title, const QString& node_name, const QString& action_label,               \
       const QString& section_id, const QString& art_path, const QString& icon_path,              \
       const QString& destination_tab, const ActionCallback& action),                             \
      (title, node_name, action_label, section_id, art_path, icon_path, destination_tab, action)) \
    X(void, _add_management_backdrop,                                                             \
      (QWidget * panel, const QString& art_path, const QColor& shade), (panel, art_path, shade))  \
    X(void, _set_button_selected, (KitButton * button, bool selected), (button, selected))        \
    X(void, _set_navigation_button_selected, (KitButton * button, bool selected),                 \
      (button, selected))                                                                         \
    X(StyleBox, _button_style, (const QColor& background, const QColor& border),                  \
      (background, border))                                                                       \
    X(StyleBox, _panel_style,                                                                     \
      (const QColor& background, const QColor& border, int top_left, int top_right,               \
       int bottom_right, int bottom_left),                                                        \
      (background, border, top_left, top_right, bottom_right, bottom_left))                       \
    X(StyleBox, _information_panel_style, (), ())                                                 \
    X(QWidget*, _content_margin, (), ())                                                          \
    X(QWidget*, _small_margin, (), ())                                                            \
    X(KitLabel*, _title_label, (const QString& text), (text))                                     \
    X(KitLabel*, _section_label, (const QString& text), (text))                                   \
    X(KitLabel*, _body_label, (const QString& text), (text))                                      \
    X(KitLabel*, _empty_label, (const QString& text), (text))                                     \
    X(void, _clear_children, (QWidget * container), (container))                                  \
    X(void, set_large_text_enabled, (bool enabled), (enabled))                                    \
    X(void, _enforce_mobile_scale, (QWidget * root), (root))                                      \
    X(void, _apply_large_text_scale, (QWidget * root, double factor), (root, factor))

// The icon at most 46 wide; the overview card leading to the management tab, with no callback.
#define QV_MAIN_SCREEN_UI_FACTORY_OVERLOADS                                                      \
    void _apply_button_icon(QAbstractButton* button, const QString& icon_path);                  \
    StylePanel* _management_summary_card(const QString& title, const QString& node_name,         \
                                         const QString& action_label, const QString& section_id, \
                                         const QString& art_path, const QString& icon_path);     \
    StylePanel* _management_summary_card(const QString& title, const QString& node_name,         \
                                         const QString& action_label, const QString& section_id, \
                                         const QString& art_path, const QString& icon_path,      \
                                         const QString& destination_tab);

namespace main_screen_ui_factory {

inline constexpr int DEFAULT_BUTTON_ICON_WIDTH = 46;

// The readability passes. A control marked exempt spares everything below it (not itself); the
// minimum pass records each label's and button's size as its base, which the large-text factor
// multiplies (so switching never compounds).
inline constexpr const char* MOBILE_SCALE_EXEMPT = "mobile_scale_exempt";
inline constexpr const char* MOBILE_BASE_FONT_SIZE = "mobile_base_font_size";
inline constexpr int MOBILE_LABEL_MIN_TEXT = 28;
inline constexpr int MOBILE_BUTTON_MIN_TEXT = 30;
inline constexpr int MOBILE_BUTTON_MIN_HEIGHT = 96;
inline constexpr double LARGE_TEXT_FACTOR = 1.16;

// Walks up from the control's parent: true once an ancestor carries a true exemption mark.
bool _is_in_mobile_scale_exempt(const QWidget* control);
// Base × factor, rounded to the nearest whole number (halves upward).
int scaled_text_size(int base, double factor);

QV_MAIN_SCREEN_UI_FACTORY_METHODS(QV_DECLARE_MODULE_FUNCTION)

}  // namespace main_screen_ui_factory
