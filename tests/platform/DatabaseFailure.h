#pragma once

#include "platform/PalvaneError.h"

#include <QString>
#include <gtest/gtest.h>

#include <functional>

// The message of the database failure an action ends in; a test failure when it ends in
// none or in another kind.
inline QString FailureOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const EPalvaneError& error) {
        EXPECT_EQ(error.ClassName(), "EDatabaseError");
        return error.Message();
    }
    ADD_FAILURE() << "no error";
    return {};
}
