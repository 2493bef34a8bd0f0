// The main of a widget benchmark: an application object first, drawn offscreen unless asked
// otherwise, the game data read from the source folder and the game's own fonts installed, as
// the game starts.

#include "common/game_data.h"
#include "ui/game_font.h"

#include <QApplication>

#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    GameData::set_root(QStringLiteral(QUORVANE_SOURCE_DIR));
    game_font::install();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
