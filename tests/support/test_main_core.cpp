/*
 * Runs the tests under a QCoreApplication, once the data root is set.
 */
#include "support/test_paths.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    test_paths::use_source_data();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
