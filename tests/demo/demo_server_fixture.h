#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <memory>
#include <string>

#include "demo/demo_game.h"

namespace brannoc::demo::testing {

// One demo game per test suite, asked over loopback with the Host header a browser would send
// for "<hostLabel>.localhost:PORT" (an empty label sends the bare "localhost:PORT").
class DemoServerTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        game_ = std::make_unique<DemoGame>();
        game_->Start();
    }
    static void TearDownTestSuite() { game_.reset(); }

    static std::string Host(const std::string& hostLabel) {
        return hostLabel.empty() ? game_->GameDomain() : hostLabel + "." + game_->GameDomain();
    }

    static httplib::Result Get(const std::string& hostLabel, const std::string& pathAndQuery) {
        httplib::Client client("127.0.0.1", game_->port());
        return client.Get(pathAndQuery.c_str(), {{"Host", Host(hostLabel)}});
    }

    static httplib::Result Post(const std::string& hostLabel, const std::string& path,
                                const httplib::Params& form) {
        httplib::Client client("127.0.0.1", game_->port());
        return client.Post(path.c_str(), {{"Host", Host(hostLabel)}}, form);
    }

    // The body of a page that must be served with 200.
    static std::string Page(const std::string& hostLabel, const std::string& pathAndQuery) {
        const httplib::Result result = Get(hostLabel, pathAndQuery);
        if (!result) {
            ADD_FAILURE() << "no answer for " << Host(hostLabel) << pathAndQuery;
            return {};
        }
        EXPECT_EQ(result->status, 200) << Host(hostLabel) << pathAndQuery;
        return result->body;
    }

    static std::string Domain() { return game_->GameDomain(); }

    static inline std::unique_ptr<DemoGame> game_;
};

}  // namespace brannoc::demo::testing
