#pragma once
// The sound of a weather, outside and muffled inside. Only the shelter view plays it.

#include "common/record.h"

#include <QString>

class WeatherAudioProfile {
public:
    QString exterior_loop;          // sound path; empty for none
    QString interior_muffled_loop;  // sound path; empty for none
    double exterior_volume_db = 0.0;
    double interior_volume_db = -8.0;
    double crossfade_seconds = 1.0;

    static WeatherAudioProfile from_record(const Record& record);
};
