#pragma once
// Read-only game data (rule configurations, catalogues, definitions) under a data root.
// An id such as "data/items/item_catalog" names <root>/data/items/item_catalog.json. The root is
// the embedded resources by default; tests point it at the source tree.

#include "common/record.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

struct DataFile {
    enum class Status { Loaded, Missing, Malformed };
    Status status = Status::Missing;
    Record record;  // null unless loaded
    QString error;  // English, for a malformed file
    bool ok() const { return status == Status::Loaded; }
};

// The deepest nesting of objects and lists that parse_record_text accepts; the outermost counts 1.
constexpr int RECORD_TEXT_MAX_DEPTH = 256;

// Parses JSON text without throwing. Nesting deeper than RECORD_TEXT_MAX_DEPTH is refused so a
// hostile file cannot exhaust the stack. On failure `error` names the byte position.
bool parse_record_text(const QByteArray& text, Record& out, QString& error);

class GameData {
public:
    static QString root();
    static void set_root(const QString& root);
    static void reset_root();

    // The file path of a data id; an id that already ends in ".json" is taken as it is.
    static QString path_for(const QString& id);
    static bool exists(const QString& id);
    // A missing file gives Status::Missing silently; malformed JSON is reported on the error log.
    static DataFile load(const QString& id);
    // The ids (without ".json") of the data files directly in `folder`, sorted.
    static QStringList list_ids(const QString& folder);
    // Raw bytes of any file under the root (media); empty when missing.
    static QByteArray read_bytes(const QString& relative_path, bool* found = nullptr);
};
