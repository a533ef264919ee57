#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QThreadPool>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    TestEnvironment::Install();
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // Qt scales large images on pool threads. Let them end now, long before exit: the
    // leak checker stops every thread at exit and crashes on one that is still ending.
    QThreadPool::globalInstance()->waitForDone();
    return result;
}
