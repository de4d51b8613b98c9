/*
 * Contract tests that any SecretStore must pass. Each test gets a new store from the factory it
 * was instantiated with, then reads and writes under a section named after itself, so values an
 * earlier test left in a store that persists cannot disturb it. Together the tests pin down four
 * things: an absent value reads as false and leaves the output untouched, values round-trip
 * unchanged, application, section and key each keep values apart, and removing a value is exact.
 * The derived fixture expects every call on a store that can't be reached to throw a Failure with
 * PathFileAccess.
 */
#pragma once

// What every SecretStore must do, run against the test double and the Secret Service alike.
// An executable includes this header once and instantiates the suites with its own stores.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/settings_store.h"
#include "text/failure.h"

namespace brannoc::contracts {

using SecretStoreFactory = std::function<std::unique_ptr<SecretStore>()>;

class SecretStoreContract : public ::testing::TestWithParam<SecretStoreFactory> {
  protected:
    // The factory runs once per test, so no store object is shared between tests, even when the
    // storage behind them is.
    void SetUp() override { store = GetParam()(); }
    // A section of this test's own: a real store keeps what earlier tests stored.
    static std::string Section() {
        // For the test NothingStoredReadsAsAbsentAndLeavesTheValue, this gives the section
        // "contract-NothingStoredReadsAsAbsentAndLeavesTheValue".
        return std::string("contract-") +
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
    }
    std::unique_ptr<SecretStore> store;
};

TEST_P(SecretStoreContract, NothingStoredReadsAsAbsentAndLeavesTheValue) {
    std::string value = "untouched";
    // A false read must not write to value, so callers can preload a default.
    EXPECT_FALSE(store->Read("Quorvel", Section(), "GuildPass", value));
    EXPECT_EQ(value, "untouched");
}

TEST_P(SecretStoreContract, AValueReadsBackByteForByteAndAWriteReplacesIt) {
    // Holds bytes outside ASCII, quotes, markup and escape characters, any of which a store that
    // encodes or escapes values would have to get back exactly.
    const std::string secret = "p@ss w\xC3\xB6rd \"'<>&;=\\%";
    store->Write("Quorvel", Section(), "GuildPass", secret);
    std::string value;
    ASSERT_TRUE(store->Read("Quorvel", Section(), "GuildPass", value));
    EXPECT_EQ(value, secret);
    store->Write("Quorvel", Section(), "GuildPass", "second");
    ASSERT_TRUE(store->Read("Quorvel", Section(), "GuildPass", value));
    EXPECT_EQ(value, "second");
}

TEST_P(SecretStoreContract, ApplicationSectionAndKeyEachKeepValuesApart) {
    const std::string section = Section();
    store->Write("Quorvel", section, "AppPass", "app");
    store->Write("Quorvel", section, "GuildPass", "guild");
    // Each of these last two writes differs from the first by only the section or only the
    // application.
    store->Write("Quorvel", section + "-other", "AppPass", "other section");
    store->Write("Other", section, "AppPass", "other application");
    const struct {
        const char* application;
        std::string section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"Quorvel", section, "AppPass", "app"},
        {"Quorvel", section, "GuildPass", "guild"},
        {"Quorvel", section + "-other", "AppPass", "other section"},
        {"Other", section, "AppPass", "other application"},
    };
    for (const auto& c : cases) {
        std::string value;
        // The expected text is streamed so a failed read names the case it came from.
        ASSERT_TRUE(store->Read(c.application, c.section, c.key, value)) << c.expected;
        EXPECT_EQ(value, c.expected);
    }
    std::string value;
    // Other keys in the same section exist, yet a key never written still reads as absent.
    EXPECT_FALSE(store->Read("Quorvel", section, "BlitzPass", value));
}

TEST_P(SecretStoreContract, ARemovedValueReadsAsNeverStoredAndOnlyItsKeyGoes) {
    const std::string section = Section();
    store->Write("Quorvel", section, "GuildPass", "guild");
    store->Write("Quorvel", section, "AppPass", "app");
    store->Remove("Quorvel", section, "GuildPass");
    std::string value = "untouched";
    EXPECT_FALSE(store->Read("Quorvel", section, "GuildPass", value));
    EXPECT_EQ(value, "untouched");
    // value still holds "untouched" here, so this read passes only if it overwrites it.
    ASSERT_TRUE(store->Read("Quorvel", section, "AppPass", value));
    EXPECT_EQ(value, "app");
    // Removing what is not there is no failure.
    EXPECT_NO_THROW(store->Remove("Quorvel", section, "GuildPass"));
    EXPECT_NO_THROW(store->Remove("Quorvel", section, "BlitzPass"));
}

// A store that can't be reached fails both ways with the number the messages show.
class UnreachableSecretStoreContract : public SecretStoreContract {};

// Every call here must throw; ADD_FAILURE records a call that returned instead.
TEST_P(UnreachableSecretStoreContract, ReadsAndWritesFailAsPathFileAccess) {
    std::string value;
    try {
        store->Read("Quorvel", "contract", "GuildPass", value);
        ADD_FAILURE() << "a read of an unreachable store returned";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.code(), FailureCode::PathFileAccess);
    }
    try {
        store->Write("Quorvel", "contract", "GuildPass", "secret");
        ADD_FAILURE() << "a write to an unreachable store returned";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.code(), FailureCode::PathFileAccess);
        // The written value must not show up in the message with a quote after it.
        EXPECT_EQ(std::string(failure.what()).find("secret\""), std::string::npos);
    }
    try {
        store->Remove("Quorvel", "contract", "GuildPass");
        ADD_FAILURE() << "a removal from an unreachable store returned";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.code(), FailureCode::PathFileAccess);
    }
}

}  // namespace brannoc::contracts
