/*
 * Reads typed values out of JSON records without trusting their shape: a value's type is tested
 * before it is taken, and a fallback covers the rest. The get_ readers join two steps, find for
 * the member and the matching to_ reader for its value, so an absent member and a mistyped one
 * give the same result. The last functions convert text lists and write a record out as text.
 */
#include "common/record.h"

#include <cmath>
#include <limits>

namespace rec {

// The pointer leads into `r` itself, so it must not be used after `r` is destroyed or its members
// change.
const Record* find(const Record& r, std::string_view key) {
    if (!r.is_object()) return nullptr;
    // Members are kept in a plain list, so a lookup is a walk anyway; walking it here spares
    // building a string from the key on every read.
    for (const auto& member : r.get_ref<const Record::object_t&>())
        if (member.first == key) return &member.second;
    return nullptr;
}

bool has(const Record& r, std::string_view key) { return find(r, key) != nullptr; }

bool is_number(const Record& v) { return v.is_number(); }

bool is_whole_number(const Record& v) {
    if (v.is_number_integer()) return true;
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // The finite test is needed because an infinity equals its own truncation. 3.0 counts as
        // whole, 3.5 does not.
        return std::isfinite(d) && std::trunc(d) == d;
    }
    return false;
}

qint64 to_int(const Record& v, qint64 fallback) {
    // Must come before the signed test, since the library's is_number_integer is also true for
    // unsigned values. Without the clamp, 2^63 would turn negative; here it gives 2^63 - 1.
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        return u > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max())
                   ? std::numeric_limits<qint64>::max()
                   : static_cast<qint64>(u);
    }
    if (v.is_number_integer()) return v.get<std::int64_t>();
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // Only NaN takes the fallback here; infinities clamp below, whereas to_real gives the
        // fallback for both.
        if (std::isnan(d)) return fallback;
        // 2^63 is exactly representable; anything at or past it clamps.
        if (d >= 9223372036854775808.0) return std::numeric_limits<qint64>::max();
        if (d <= -9223372036854775808.0) return std::numeric_limits<qint64>::min();
        // The value now fits, so the cast is defined: 2.9 gives 2 and -2.9 gives -2.
        return static_cast<qint64>(std::trunc(d));
    }
    return fallback;
}

double to_real(const Record& v, double fallback) {
    if (v.is_number_unsigned()) return static_cast<double>(v.get<std::uint64_t>());
    if (v.is_number_integer()) return static_cast<double>(v.get<std::int64_t>());
    if (v.is_number_float()) {
        const double d = v.get<double>();
        return std::isfinite(d) ? d : fallback;
    }
    return fallback;
}

QString to_text(const Record& v, const QString& fallback) {
    if (v.is_string()) return QString::fromStdString(v.get_ref<const std::string&>());
    return fallback;
}

bool to_flag(const Record& v, bool fallback) {
    if (v.is_boolean()) return v.get<bool>();
    // Numbers and text are not converted: 1 or "true" gives the fallback.
    return fallback;
}

// Returns a copy, so changing the result leaves `v` as it was.
Record to_record(const Record& v) { return v.is_object() ? v : Record::object(); }
Record to_list(const Record& v) { return v.is_array() ? v : Record::array(); }

qint64 get_int(const Record& r, std::string_view key, qint64 fallback) {
    const Record* v = find(r, key);
    return v ? to_int(*v, fallback) : fallback;
}
double get_real(const Record& r, std::string_view key, double fallback) {
    const Record* v = find(r, key);
    return v ? to_real(*v, fallback) : fallback;
}
QString get_text(const Record& r, std::string_view key, const QString& fallback) {
    const Record* v = find(r, key);
    return v ? to_text(*v, fallback) : fallback;
}
bool get_flag(const Record& r, std::string_view key, bool fallback) {
    const Record* v = find(r, key);
    return v ? to_flag(*v, fallback) : fallback;
}
Record get_record(const Record& r, std::string_view key) {
    const Record* v = find(r, key);
    return v ? to_record(*v) : Record::object();
}
Record get_list(const Record& r, std::string_view key) {
    const Record* v = find(r, key);
    return v ? to_list(*v) : Record::array();
}

QStringList to_string_list(const Record& v) {
    QStringList out;
    if (!v.is_array()) return out;
    for (const auto& item : v) {
        // Skipping closes the gap: ["a", 1, "b"] gives two entries, with "b" at index 1 instead of
        // 2.
        if (item.is_string()) out << QString::fromStdString(item.get_ref<const std::string&>());
    }
    return out;
}

QStringList get_string_list(const Record& r, std::string_view key) {
    const Record* v = find(r, key);
    return v ? to_string_list(*v) : QStringList{};
}

Record from_string_list(const QStringList& list) {
    Record out = Record::array();
    for (const auto& s : list) out.push_back(s.toStdString());
    return out;
}

QString dump(const Record& r) {
    // The replace handler swaps invalid UTF-8 for a replacement character, where the library's
    // default would throw; `false` keeps non-ASCII letters unescaped.
    return QString::fromStdString(r.dump(1, '\t', false, Record::error_handler_t::replace));
}

}  // namespace rec
