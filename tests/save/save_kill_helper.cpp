// Saves one state after another into the folder given on the command line until it is killed.
// Each state carries its generation, so the test can tell which save survived a kill.
// Usage: save_kill_helper <folder> <first generation> [no-links]; "no-links" plays a file
// system without hard links, so the backup candidate is copied.

#include "save/game_state_contract.h"
#include "save/save_manager.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <memory>

namespace {

class NoLinkDisk : public DiskSaveFileLayer {
public:
    bool hard_link(const QString&, const QString&, QString& error) override {
        error = QStringLiteral("operation not supported");
        return false;
    }
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) return 2;
    const QString path = QDir(QString::fromLocal8Bit(argv[1])).filePath("save_v1.json");
    SaveManager manager;
    if (argc > 3 && QByteArray(argv[3]) == "no-links")
        manager.set_file_layer(std::make_shared<NoLinkDisk>());
    const qint64 first = argc > 2 ? QByteArray(argv[2]).toLongLong() : 1;
    for (qint64 generation = first;; ++generation) {
        Record s = GameStateContract::empty_snapshot();
        s["calendar"]["day"] = generation % 120 + 1;
        s["inventory"]["quantities"]["clean_water"] = generation;
        // Bulk, so a write takes long enough to be caught in the middle.
        Record history = Record::array();
        for (int i = 0; i < 400; ++i)
            history.push_back(Record{{"resident_id", "yun"}, {"resolved_absolute_day", i}});
        s["recruitment"]["visitor_history"] = history;
        if (!manager.save_snapshot(s, path)) return 1;
        if (generation == first) {
            std::puts("ready");
            std::fflush(stdout);
        }
    }
}
