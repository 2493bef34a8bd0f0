#pragma once
// Records are the game's string-keyed dictionaries: snapshots, reports, save sections and
// signal payloads. Saves and data files are untrusted, so every read goes through the checked
// readers below; none of them throws.

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

using Record = nlohmann::ordered_json;

namespace rec {

// The member `key` of an object, or null when `r` is no object or has no such member.
const Record* find(const Record& r, std::string_view key);
bool has(const Record& r, std::string_view key);

bool is_number(const Record& v);        // integer or real; flags are not numbers
bool is_whole_number(const Record& v);  // integer, or a real without a fraction

// Value readers. A wrong type gives the fallback.
// A real read as a whole number is cut toward zero and clamped to the 64-bit range.
qint64 to_int(const Record& v, qint64 fallback = 0);
double to_real(const Record& v, double fallback = 0.0);
QString to_text(const Record& v, const QString& fallback = {});
bool to_flag(const Record& v, bool fallback = false);
Record to_record(const Record& v);  // an object, or an empty object
Record to_list(const Record& v);    // an array, or an empty array

// Member readers: the member `key` of `r` through the value readers above.
qint64 get_int(const Record& r, std::string_view key, qint64 fallback = 0);
double get_real(const Record& r, std::string_view key, double fallback = 0.0);
QString get_text(const Record& r, std::string_view key, const QString& fallback = {});
bool get_flag(const Record& r, std::string_view key, bool fallback = false);
Record get_record(const Record& r, std::string_view key);
Record get_list(const Record& r, std::string_view key);

// Text lists: the string members of a list, others skipped.
QStringList to_string_list(const Record& v);
QStringList get_string_list(const Record& r, std::string_view key);
Record from_string_list(const QStringList& list);

// Tab-indented JSON text, one tab per level.
QString dump(const Record& r);

}  // namespace rec

inline QString to_qstring(const std::string& s) { return QString::fromStdString(s); }
inline std::string to_std(const QString& s) { return s.toStdString(); }
