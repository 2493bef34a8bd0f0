#pragma once
// Process-wide services that outlive a game (the calendar, the weather sequence). main() fills
// the registry; tests fill it with their own instances. Lookups may return null.

#include <QObject>
#include <QString>

class ServiceRegistry {
public:
    static void register_service(const QString& name, QObject* service);
    static void unregister_service(const QString& name);
    static QObject* find(const QString& name);
    static void clear();
};
