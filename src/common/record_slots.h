#pragma once
// Catalogues keep one slot per listed entry: anything but an object is an empty slot, so the
// catalogue's own check can name the index of a broken entry.

#include "common/record.h"

#include <optional>
#include <vector>

// T offers `static T from_record(const Record&)`.
template <typename T>
std::vector<std::optional<T>> record_slots(const Record& list) {
    std::vector<std::optional<T>> out;
    for (const Record& entry : rec::to_list(list)) {
        if (entry.is_object())
            out.emplace_back(T::from_record(entry));
        else
            out.emplace_back(std::nullopt);
    }
    return out;
}

// T offers `Record to_record() const`; an empty slot is written as null.
template <typename T>
Record slots_record(const std::vector<std::optional<T>>& entries) {
    Record list = Record::array();
    for (const auto& entry : entries) list.push_back(entry ? entry->to_record() : Record(nullptr));
    return list;
}
