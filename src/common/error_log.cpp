/*
 * Writes each message as one critical Qt log entry, without added quotes.
 */
#include "common/error_log.h"

#include <QDebug>

void report_error(const QString& message) { qCritical().noquote() << message; }
