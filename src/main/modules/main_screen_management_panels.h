#pragma once
// Shared by the management tab's files only: the page builders the frame calls and the small
// helpers the panels share.

#include <QColor>
#include <QString>

class MainScreen;
class QWidget;
class QVBoxLayout;
class KitProgressBar;
class StylePanel;

namespace main_screen_management {

// Today's page and the rations page, built once into their section containers.
void build_overview_panels(MainScreen& main, QWidget* page);
void build_survival_panels(MainScreen& main, QWidget* page);
// Redraws what the tab shows: rations, the night defence and today's page.
void refresh_management_tab(MainScreen& main);
// True when `panel`'s page is put away: the panel is marked and drawn when its page is chosen.
// False when it is to draw now (and is no longer marked).
bool panel_put_away(MainScreen& main, unsigned panel);
// Lays the grid's items out again in this many columns (a QGridLayout inside `grid`).
void set_grid_columns(QWidget* grid, int columns);

// An information panel with a column that starts with a header row: the section title and a
// muted hint on the right.
StylePanel* headed_panel(MainScreen& main, const QString& name, const QString& title,
                         const QString& hint, QVBoxLayout** column);

inline const QColor COLOR_GOOD = QColor(0x739a7b);
inline const QColor COLOR_SOFT_GOOD = QColor(0x83a285);
// Three-step bar colour: good at `good` or above, brass at `warning` or above, else danger.
QColor three_step_color(double value, double good, double warning);
void set_bar(KitProgressBar* bar, double value, const QColor& color);

}  // namespace main_screen_management
