// The game's entry: registers the process-wide services and opens the portrait window.

#include "common/service_registry.h"
#include "time/calendar_manager.h"
#include "weather/weather_sequence_manager.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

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

    QWidget window;
    window.setObjectName(QStringLiteral("ApplicationRoot"));
    window.setWindowTitle(QStringLiteral("Quorvane"));
    // Portrait 9:16, sized to fit the screen.
    int height = 960;
    if (const QScreen* screen = QApplication::primaryScreen())
        height = qMin(height, screen->availableGeometry().height() - 40);
    window.resize(height * 9 / 16, height);
    auto* layout = new QVBoxLayout(&window);
    auto* title = new QLabel(QStringLiteral("Quorvane"), &window);
    title->setObjectName(QStringLiteral("TitleLabel"));
    title->setAlignment(Qt::AlignCenter);
    QFont font = title->font();
    font.setPixelSize(48);
    title->setFont(font);
    layout->addWidget(title);
    auto* subtitle = new QLabel(QStringLiteral("避难所 A-17"), &window);
    subtitle->setAlignment(Qt::AlignCenter);
    layout->addWidget(subtitle);
    window.show();

    const int rc = QApplication::exec();
    ServiceRegistry::clear();
    return rc;
}
