// Checks a failure's code and the message the author would see in one go.
#pragma once

#include <gtest/gtest.h>

#include "IoFailure.h"

// Runs a statement that must throw TIoFailure and compares its code, then its message. A statement
// that returns normally is reported with its own source text, and other exception types pass
// through. The do-while makes the macro one statement, ended by a semicolon.
#define EXPECT_IO_FAILURE(statement, expectedCode, expectedMessage)         \
    do {                                                                    \
        try {                                                               \
            statement;                                                      \
            ADD_FAILURE() << #statement " did not fail";                    \
        } catch (const ::tarnel::TIoFailure& failure) {                     \
            EXPECT_EQ(failure.Code(), (expectedCode)) << failure.Message(); \
            EXPECT_EQ(failure.Message(), (expectedMessage));                \
        }                                                                   \
    } while (false)
