/*
 * Runs widget tests under a QApplication. The platform is picked first because the QApplication
 * constructor reads it.
 */
#include "support/test_paths.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    test_paths::use_source_data();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
