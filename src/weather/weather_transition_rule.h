#pragma once
// One weather that may follow another, with its weight before seasonal scaling.

#include "common/record.h"

#include <QString>

class WeatherTransitionRule {
public:
    QString target_weather_id;
    double weight = 1.0;

    static WeatherTransitionRule from_record(const Record& record);
};
