#pragma once

// What every SettingsStore must do, run against the test double and the real per-user
// settings alike. An executable includes this header once and instantiates the suite.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/settings_store.h"

namespace brannoc::contracts {

using SettingsStoreFactory = std::function<std::unique_ptr<SettingsStore>()>;

class SettingsStoreContract : public ::testing::TestWithParam<SettingsStoreFactory> {
  protected:
    void SetUp() override { store = GetParam()(); }
    std::unique_ptr<SettingsStore> store;
};

TEST_P(SettingsStoreContract, AnAbsentKeyReadsAsTheDefault) {
    EXPECT_EQ(store->Read("Quorvel", "Settings", "GuildMage", "none"), "none");
    EXPECT_EQ(store->Read("Quorvel", "Settings", "GuildMage"), "");
}

TEST_P(SettingsStoreContract, ValuesOfAnyShapeReadBackByteForByte) {
    const std::string values[] = {
        "Dornwick",
        "a=b; [c] \"q\" 'r' # ! %41 \\ /",
        "Gr\xC3\xBCnwald \xE2\x80\x94 line\r\nbreak",
        "  blanks around  ",
    };
    for (const std::string& value : values) {
        store->Write("Quorvel", "guild", "Note", value);
        EXPECT_EQ(store->Read("Quorvel", "guild", "Note", "default"), value);
    }
}

TEST_P(SettingsStoreContract, AnEmptyValueIsStoredNotDeleted) {
    store->Write("Quorvel", "Settings", "GuildPass", "old");
    store->Write("Quorvel", "Settings", "GuildPass", "");
    EXPECT_EQ(store->Read("Quorvel", "Settings", "GuildPass", "default"), "");
}

TEST_P(SettingsStoreContract, ApplicationSectionAndKeyEachKeepValuesApart) {
    store->Write("Quorvel", "app", "Note", "app note");
    store->Write("Quorvel", "guild", "Note", "guild note");
    store->Write("Quorvel", "guild", "Other", "other key");
    store->Write("Elsewhere", "guild", "Note", "other application");
    // A slash in a name is part of the name, not a way into another section.
    store->Write("Quorvel", "guild/Note", "x", "slashed section");
    EXPECT_EQ(store->Read("Quorvel", "app", "Note"), "app note");
    EXPECT_EQ(store->Read("Quorvel", "guild", "Note"), "guild note");
    EXPECT_EQ(store->Read("Quorvel", "guild", "Other"), "other key");
    EXPECT_EQ(store->Read("Elsewhere", "guild", "Note"), "other application");
    EXPECT_EQ(store->Read("Quorvel", "guild/Note", "x"), "slashed section");
}

}  // namespace brannoc::contracts
