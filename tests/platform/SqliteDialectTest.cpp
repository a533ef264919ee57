#include "platform/SqliteDialect.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

using TKind = TSqlDialect::TErrorKind;

TEST(SqliteDialect, FailuresAreToldApartByTheirMessages) {
    const TSqliteDialect dialect;
    const struct {
        QString message;
        TKind kind;
    } cases[] = {
        {"database is locked", TKind::Locked},
        {"Database Busy", TKind::Locked},
        {"database or disk is full", TKind::DiskFull},
        {qt_error_string(ENOSPC), TKind::DiskFull},
        {"file is not a database", TKind::Damaged},
        {"database disk image is malformed", TKind::Damaged},
        {"the index is corrupt", TKind::Damaged},
        {"no such table: tblPlayer", TKind::Other},
        {"", TKind::Other},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dialect.Classify(c.message), c.kind) << c.message.toStdString();
}

} // namespace
