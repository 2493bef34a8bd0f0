#pragma once
// Values a hand-edited or damaged save may hold where a number, text or list belongs.

#include "common/record.h"

#include <limits>
#include <vector>

inline std::vector<Record> hostile_values() {
    return {Record(nullptr),
            Record(true),
            Record("7"),
            Record(""),
            Record(-1),
            Record(std::numeric_limits<qint64>::max()),
            Record(std::numeric_limits<qint64>::min()),
            Record(std::numeric_limits<std::uint64_t>::max()),
            Record(1e300),
            Record(-1e300),
            Record(2.5),
            Record::array(),
            Record::array({1, "x", nullptr, Record::object()}),
            Record::object(),
            Record{{"resident_id", 5}, {"location_id", Record::array()}}};
}
