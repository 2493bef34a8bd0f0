/*
 * Swaps in a Qt message handler that sorts messages into two process-wide lists, so a new capture
 * empties what an earlier one gathered.
 */
#include "support/error_log_capture.h"

#include <QMutex>

namespace {
QMutex g_mutex;
QStringList g_critical;
QStringList g_warnings;

// Qt may call this from any thread, hence the lock. Debug and info messages are dropped; fatal
// ones join the critical list.
void capture_handler(QtMsgType type, const QMessageLogContext&, const QString& message) {
    QMutexLocker lock(&g_mutex);
    if (type == QtCriticalMsg || type == QtFatalMsg)
        g_critical << message;
    else if (type == QtWarningMsg)
        g_warnings << message;
}
}  // namespace

ErrorLogCapture::ErrorLogCapture() {
    clear();
    previous_ = qInstallMessageHandler(capture_handler);
}

ErrorLogCapture::~ErrorLogCapture() { qInstallMessageHandler(previous_); }

QStringList ErrorLogCapture::messages() const {
    QMutexLocker lock(&g_mutex);
    return g_critical;
}

QStringList ErrorLogCapture::warnings() const {
    QMutexLocker lock(&g_mutex);
    return g_warnings;
}

void ErrorLogCapture::clear() {
    QMutexLocker lock(&g_mutex);
    g_critical.clear();
    g_warnings.clear();
}
