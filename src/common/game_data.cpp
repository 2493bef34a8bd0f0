/*
 * Maps data ids to files under one process-wide root and reads them as parsed records or raw
 * bytes. A load builds the path, reads the whole file, measures its bracket depth, and only then
 * hands the text to the JSON parser. The root is shared by the calls below, so set_root redirects
 * later reads but leaves results already returned as they were.
 */
#include "common/game_data.h"

#include "common/error_log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The ":" prefix selects Qt's embedded resources, so path_for("data/a") gives ":/data/a.json".
const QString kDefaultRoot = QStringLiteral(":");
QString g_root = kDefaultRoot;

constexpr int kMaxDepth = RECORD_TEXT_MAX_DEPTH;

// Scans brackets outside strings; nlohmann's parser is iterative but other recursive
// walks over a record are not.
bool depth_within_limit(const QByteArray& text, qsizetype& where) {
    int depth = 0;
    bool in_string = false;
    bool escaped = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            // In "a\"[" the backslash makes the next quote ordinary text, so the string stays open
            // and the bracket is not counted.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                in_string = false;
            continue;
        }
        if (c == '"')
            in_string = true;
        else if (c == '[' || c == '{') {
            // With a limit of 256, the 256th open bracket passes and the 257th fails; `where` is
            // its offset from zero.
            if (++depth > kMaxDepth) {
                where = i;
                return false;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    // Unbalanced brackets pass here and are left for the parser to reject.
    return true;
}

}  // namespace

bool parse_record_text(const QByteArray& text, Record& out, QString& error) {
    qsizetype where = 0;
    if (!depth_within_limit(text, where)) {
        error =
            QStringLiteral("nesting deeper than %1 levels at byte %2").arg(kMaxDepth).arg(where);
        return false;
    }
    try {
        out = Record::parse(text.constBegin(), text.constEnd());
        return true;
    } catch (const Record::parse_error& e) {
        error = QStringLiteral("parse error at byte %1: %2")
                    .arg(static_cast<qulonglong>(e.byte))
                    .arg(QString::fromUtf8(e.what()));
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    }
    // A failed parse leaves `out` null, never half filled; a depth refusal returns earlier and
    // does not touch `out`.
    out = Record();
    return false;
}

QString GameData::root() { return g_root; }
void GameData::set_root(const QString& root) { g_root = root; }
void GameData::reset_root() { g_root = kDefaultRoot; }

QString GameData::path_for(const QString& id) {
    QString rel = id;
    if (!rel.endsWith(QStringLiteral(".json"))) rel += QStringLiteral(".json");
    return g_root + QLatin1Char('/') + rel;
}

bool GameData::exists(const QString& id) { return QFileInfo::exists(path_for(id)); }

DataFile GameData::load(const QString& id) {
    DataFile result;
    const QString path = path_for(id);
    QFile file(path);
    // A file that exists but cannot be opened also returns the default status, Missing.
    if (!file.exists() || !file.open(QIODevice::ReadOnly)) return result;
    const QByteArray text = file.readAll();
    QString error;
    Record record;
    if (!parse_record_text(text, record, error)) {
        result.status = DataFile::Status::Malformed;
        result.error = QStringLiteral("malformed JSON in %1: %2").arg(path, error);
        report_error(result.error);
        return result;
    }
    result.status = DataFile::Status::Loaded;
    result.record = std::move(record);
    return result;
}

QStringList GameData::list_ids(const QString& folder) {
    QDir dir(g_root + QLatin1Char('/') + folder);
    QStringList ids;
    const auto names = dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    // Cuts the five characters of ".json", so the id can go straight back into load.
    for (const auto& name : names) ids << folder + QLatin1Char('/') + name.chopped(5);
    return ids;
}

QByteArray GameData::read_bytes(const QString& relative_path, bool* found) {
    QFile file(g_root + QLatin1Char('/') + relative_path);
    const bool ok = file.open(QIODevice::ReadOnly);
    // Lets the caller tell an empty file from one that could not be opened, since both return no
    // bytes.
    if (found) *found = ok;
    return ok ? file.readAll() : QByteArray();
}
