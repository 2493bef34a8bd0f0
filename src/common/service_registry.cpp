#include "common/service_registry.h"

#include <QHash>
#include <QPointer>

namespace {
QHash<QString, QPointer<QObject>>& services() {
    static QHash<QString, QPointer<QObject>> map;
    return map;
}
}  // namespace

void ServiceRegistry::register_service(const QString& name, QObject* service) {
    services().insert(name, service);
}

void ServiceRegistry::unregister_service(const QString& name) { services().remove(name); }

QObject* ServiceRegistry::find(const QString& name) {
    // QPointer turns a destroyed service into null rather than a dangling pointer.
    return services().value(name).data();
}

void ServiceRegistry::clear() { services().clear(); }
