// The game's entry: registers the process-wide services and shows the application root in the
// portrait scaler.

#include "app/app_root.h"
#include "common/service_registry.h"
#include "time/calendar_manager.h"
#include "ui/canvas_view.h"
#include "weather/weather_sequence_manager.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The user data folder (save and settings) is named after the application.
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    QApplication::setOrganizationName(QStringLiteral("Quorvane"));

    CalendarManager calendar;
    calendar.setObjectName(QStringLiteral("GameCalendar"));
    ServiceRegistry::register_service(QStringLiteral("GameCalendar"), &calendar);
    WeatherSequenceManager weather;
    weather.setObjectName(WeatherSequenceManager::SERVICE_NAME);
    ServiceRegistry::register_service(WeatherSequenceManager::SERVICE_NAME, &weather);

    int rc = 0;
    {
        CanvasView window;
        window.setWindowTitle(QStringLiteral("Quorvane"));
        auto* root = new AppRoot();
        window.set_root(root);
        QSize available(540, 960);
        if (const QScreen* screen = QApplication::primaryScreen())
            available = screen->availableGeometry().size() - QSize(0, 40);
        window.resize(CanvasView::fitting_window_size(available.boundedTo(QSize(540, 960))));
        root->start();
        // Closing the window saves the game first, and asks when that save fails.
        root->watch_window(&window);
        // A running game saves (like a trip to the background) before the window goes.
        QObject::connect(&app, &QCoreApplication::aboutToQuit, root, &AppRoot::shut_down);
        window.show();
        rc = QApplication::exec();
        root->shut_down();
    }
    ServiceRegistry::clear();
    return rc;
}
