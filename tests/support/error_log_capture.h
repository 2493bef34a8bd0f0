#pragma once
// Collects what the code reports on the error log while it lives.

#include <QString>
#include <QStringList>
#include <QtGlobal>

class ErrorLogCapture {
public:
    ErrorLogCapture();
    ~ErrorLogCapture();
    ErrorLogCapture(const ErrorLogCapture&) = delete;
    ErrorLogCapture& operator=(const ErrorLogCapture&) = delete;

    // Messages sent with qCritical (and qFatal-free warnings) in the order they came.
    QStringList messages() const;
    QStringList warnings() const;
    void clear();

private:
    QtMessageHandler previous_ = nullptr;
};
