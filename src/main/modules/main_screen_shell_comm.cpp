// The comm tab: the panel that holds the liaison card, the snapshot it is shown, the routing of
// its requests, and the two distress-call decisions the main screen makes itself.

#include "main/modules/main_screen_shell.h"

#include "main/main_screen.h"

#include "main/shelter_world.h"
#include "recruitment/recruitment_config.h"
#include "recruitment/recruitment_manager.h"
#include "shelter/liaison_panel.h"
#include "shelter/liaison_panel_snapshot.h"
#include "ui/fill_parent.h"

#include <QEvent>
#include <QObject>

namespace main_screen_shell {

namespace {

// Shows the liaison card with a fresh snapshot when the comm panel itself is shown or hidden.
// The panel's own hidden flag decides, so a window shown, minimised or restored with the tab
// already open does not count as an opening.
class CommPanelWatcher : public QObject {
public:
    CommPanelWatcher(MainScreen& main, QWidget* comm) : QObject(comm), main_(main), comm_(comm) {
        comm->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == comm_ && (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
            const bool shown = !comm_->isHidden();
            if (shown != shown_) {
                shown_ = shown;
                auto* panel = qobject_cast<LiaisonPanel*>(main_.shell_ui.liaison_panel);
                if (panel && shown)
                    panel->show_with_snapshot(main_._collect_liaison_snapshot());
                else if (panel)
                    panel->hide();
            }
        }
        return false;
    }

private:
    MainScreen& main_;
    QWidget* comm_;
    bool shown_ = false;
};

}  // namespace

QWidget* _build_comm_panel(MainScreen& main) {
    ShellUi& ui = main.shell_ui;
    if (ui.comm_view) return ui.comm_view;
    auto* comm = new QWidget;
    comm->setObjectName(QStringLiteral("CommPanel"));
    comm->hide();
    ui.comm_view = comm;

    auto* panel = new LiaisonPanel(comm);
    panel->setObjectName(QStringLiteral("LiaisonPanel"));
    ui.liaison_panel = panel;
    new CommPanelWatcher(main, comm);

    using M = MainScreen;
    QObject::connect(panel, &LiaisonPanel::closed, &main, [&main] {
        if (main.current_tab == MainScreen::TAB_COMM) main.select_tab(MainScreen::TAB_SHELTER);
    });
    QObject::connect(panel, &LiaisonPanel::accept_visitor_requested, &main, &M::_accept_visitor);
    QObject::connect(panel, &LiaisonPanel::help_visitor_requested, &main, &M::_help_visitor);
    QObject::connect(panel, &LiaisonPanel::refuse_visitor_requested, &main, &M::_refuse_visitor);
    QObject::connect(panel, &LiaisonPanel::rescue_signal_requested, &main,
                     &M::_rescue_recruitment_signal_with);
    QObject::connect(panel, &LiaisonPanel::defer_signal_requested, &main,
                     &M::_defer_recruitment_signal);
    QObject::connect(panel, &LiaisonPanel::abandon_signal_requested, &main,
                     &M::_abandon_recruitment_signal);
    QObject::connect(panel, &LiaisonPanel::scan_signal_requested, &main,
                     &M::_scan_recruitment_signal);
    return comm;
}

Record _collect_liaison_snapshot(MainScreen& main) {
    return main.world() ? liaison_snapshot::collect(*main.world()) : Record::object();
}

// Only while the comm tab is up: the card ignores a refresh while it is hidden, and is shown
// with a snapshot of its own.
void _refresh_recruitment_panel(MainScreen& main) {
    auto* panel = qobject_cast<LiaisonPanel*>(main.shell_ui.liaison_panel);
    if (!panel || !main._view_shown(MainScreen::VIEW_COMM)) return;
    if (main._redraw_waits(MainScreen::VIEW_COMM)) return;
    panel->refresh_with_snapshot(main._collect_liaison_snapshot());
}

void _defer_recruitment_signal(MainScreen& main) {
    main._show_toast(QStringLiteral("求救信号保留在面板，明日再来时仍然存在"));
}

// The toast names the configured cooldown, so it stays true for data that changes it.
void _abandon_recruitment_signal(MainScreen& main) {
    RecruitmentManager* recruitment = main.recruitment_manager;
    if (!recruitment || !recruitment->abandon_signal()) {
        main._show_toast(QStringLiteral("当前没有待处理的求救信号"));
        return;
    }
    const qint64 cooldown = recruitment->config ? recruitment->config->scan_cooldown_days
                                                : RecruitmentConfig().scan_cooldown_days;
    main._show_toast(QStringLiteral("已放弃该求救信号，联络站进入 %1 日冷却").arg(cooldown));
    main._refresh_recruitment_panel();
}

}  // namespace main_screen_shell
