#pragma once

#include <QString>

namespace test_paths {
// The source tree, where the shipped data lives.
QString source_dir();
// A folder for screenshots and other files a test leaves to look at afterwards.
QString output_dir();
// Points the game data root at the source tree (the test mains do this before any test).
void use_source_data();
}  // namespace test_paths
