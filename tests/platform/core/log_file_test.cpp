// The log file on disk.
#include "platform/core/log.h"
#include "support/sandbox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace hs {
namespace {

// Guards against a crash losing the trail: every line, information included, is in
// game.log as soon as it is written, not only after a warning or at exit.
TEST(LogFileTest, EveryLineReachesTheFileAtOnce) {
    namespace fs = std::filesystem;
    const test::Sandbox dir("log");
    Log::OpenFile(dir.Str());
    auto onDisk = [&] { return test::ReadFile(dir / "game.log"); };
    Log::Info("first information line {0}", 1);
    EXPECT_NE(onDisk().find("first information line 1"), std::string::npos);
    Log::Info("second information line {0}", 2);
    EXPECT_NE(onDisk().find("second information line 2"), std::string::npos);
}

} // namespace
} // namespace hs
