/*
 * Resolves the source and output folders. The output folder comes from the environment or the temp
 * directory and is created on request.
 */
#include "support/test_paths.h"

#include "common/game_data.h"

#include <QDir>

namespace test_paths {

QString source_dir() { return QStringLiteral(QUORVANE_SOURCE_DIR); }

QString output_dir() {
    QString dir = qEnvironmentVariable("QUORVANE_TEST_OUTPUT");
    if (dir.isEmpty()) dir = QDir::tempPath() + QStringLiteral("/quorvane_test_output");
    QDir().mkpath(dir);
    return dir;
}

void use_source_data() { GameData::set_root(source_dir()); }

}  // namespace test_paths
