#pragma once
// Programming errors (a negative time advance, a broken data file) go to the error log as
// English messages; the call that caused them is ignored.

#include <QString>

void report_error(const QString& message);
