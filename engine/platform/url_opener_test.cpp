/*
 * Checks which addresses are handed to the launcher, and how an opening ends when the helper
 * succeeds, fails or cannot be started. The address table runs against a launcher that only
 * records, so no process starts there. The system tests keep the real launcher and change PATH
 * instead, so that a small script, or nothing, answers as xdg-open. The launcher and PATH are
 * shared by the whole process, so each test puts back what it changed.
 */
#include "engine/platform/url_opener.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/core/log.h"

namespace Engine {
namespace {

struct AddressCase {
  const char* name;
  // Owns its text, because the TooLong row is built at run time.
  std::string address;
  const char* refusal;  // nullptr: opened
};

// GoogleTest prints a parameter through this, so a failure shows the row's name.
std::ostream& operator<<(std::ostream& out, const AddressCase& c) { return out << c.name; }

class UrlOpenerAddresses : public testing::TestWithParam<AddressCase> {
 protected:
  void SetUp() override {
    // Finishes the opening before Open returns, so the test can read the result without waiting.
    _previous = UrlOpener::SetLauncher([this](const std::string& address, std::shared_ptr<UrlOpener::Opening> opening) {
      _opened.push_back(address);
      opening->Finish(true);
    });
  }
  // The installed launcher holds this fixture's pointer, so it must be gone before the fixture is.
  void TearDown() override { UrlOpener::SetLauncher(std::move(_previous)); }

  std::vector<std::string> _opened;
  UrlOpener::Launcher _previous;
};

TEST_P(UrlOpenerAddresses, OpensOnlyWebAddressesAndLogsWhyOthersAreRefused) {
  const AddressCase& c = GetParam();
  // Must exist before Open, which logs a refusal during the call.
  LogCapture log;
  const bool opened = UrlOpener::Open(c.address)->Current() == UrlOpener::Opening::State::Opened;
  if (!c.refusal) {
    EXPECT_TRUE(opened);
    EXPECT_EQ(_opened, std::vector<std::string>{c.address});
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
  } else {
    EXPECT_FALSE(opened);
    EXPECT_TRUE(_opened.empty());
    // The table holds only a fragment of each reason; the logged line also carries the address.
    EXPECT_EQ(log.Count(LogLevel::Error, c.refusal), 1) << (log.Lines().empty() ? "" : log.Lines()[0].text);
  }
}

INSTANTIATE_TEST_SUITE_P(
    UrlOpener, UrlOpenerAddresses,
    testing::Values(AddressCase{"Https", "https://example.com/contact?from=squadrun#top", nullptr},
                    AddressCase{"HttpUpperCaseScheme", "HTTP://example.com", nullptr},
                    AddressCase{"Empty", "", "the address is empty"},
                    AddressCase{"FileScheme", "file:///etc/passwd", "only http and https"},
                    AddressCase{"JavaScript", "javascript:alert(1)", "only http and https"},
                    AddressCase{"OptionLike", "--help", "only http and https"},
                    AddressCase{"NoHost", "https:///path", "no host"},
                    AddressCase{"Space", "https://example.com/a b", "space or a control character"},
                    AddressCase{"NewLine", "https://example.com/\nrm -rf ~", "space or a control character"},
                    AddressCase{"TooLong", "https://example.com/" + std::string(3000, 'a'), "longer than 2048"}),
    [](const testing::TestParamInfo<AddressCase>& info) { return std::string(info.param.name); });

// The real launcher starts "xdg-open" from PATH with the address as one argument: a stand-in
// program records what it received, so shell characters must arrive untouched.
TEST(UrlOpenerSystem, StartsTheBrowserWithTheAddressAsOneArgument) {
  // The process id keeps test runs going on side by side out of each other's directory.
  const auto dir = std::filesystem::temp_directory_path() / ("squadrun-url-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto record = dir / "received.txt";
  {
    // The inner block closes the script, so it is fully written before it is run.
    std::ofstream script(dir / "xdg-open");
    // Records the argument count and the first argument, then renames the file, so received.txt
    // appears only when complete.
    script << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << record.string() << ".part'\nmv '" << record.string()
           << ".part' '" << record.string() << "'\n";
  }
  // A newly written file is not executable, and the launcher could not start it.
  std::filesystem::permissions(dir / "xdg-open", std::filesystem::perms::owner_all);
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);

  // A shell would expand $(...) and split at the semicolon; with no space or control character in
  // it, the address still passes the refusal check.
  const std::string address = "https://example.com/?q=$(touch%20x);echo";
  const auto opening = UrlOpener::Open(address);
  // Waits at most 500 * 10 ms, about 5 seconds, for the thread that collects the helper's exit
  // status.
  for (int i = 0; i < 500 && opening->Current() == UrlOpener::Opening::State::Opening; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(opening->Current(), UrlOpener::Opening::State::Opened) << "the helper ended with 0";
  ::setenv("PATH", oldPath.c_str(), 1);

  std::ifstream in(record);
  std::stringstream received;
  received << in.rdbuf();
  EXPECT_EQ(received.str(), "1|" + address);
  std::filesystem::remove_all(dir);
}

// A helper that finds no browser (xdg-open's exit status 3) makes the opening fail, with
// one line on the log that names the address; its own chatter stays off the terminal.
TEST(UrlOpenerSystem, AHelperThatFindsNoBrowserFailsTheOpening) {
  const auto dir = std::filesystem::temp_directory_path() / ("squadrun-nobrowser-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  {
    std::ofstream script(dir / "xdg-open");
    script << "#!/bin/sh\necho \"xdg-open: no method available for opening '$1'\" >&2\nexit 3\n";
  }
  std::filesystem::permissions(dir / "xdg-open", std::filesystem::perms::owner_all);
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);
  LogCapture log;
  // The helper is started within Open with its own copy of the environment, so PATH can be
  // restored before it has ended.
  const auto opening = UrlOpener::Open("https://example.com/contact");
  ::setenv("PATH", oldPath.c_str(), 1);
  for (int i = 0; i < 500 && opening->Current() == UrlOpener::Opening::State::Opening; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(opening->Current(), UrlOpener::Opening::State::Failed);
  // The waiting thread logs before it finishes the opening, so once Failed is seen the line is
  // there.
  EXPECT_EQ(log.Count(LogLevel::Error, "cannot open https://example.com/contact: xdg-open found no browser"), 1);
  std::filesystem::remove_all(dir);
}

// PATH is replaced, not extended, so no real xdg-open can be found. The spawn error is handled
// inside Open, hence no waiting loop.
TEST(UrlOpenerSystem, AHelperThatCannotBeStartedFailsTheOpeningAtOnce) {
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", "/nonexistent-squadrun", 1);
  LogCapture log;
  const auto opening = UrlOpener::Open("https://example.com/contact");
  ::setenv("PATH", oldPath.c_str(), 1);
  EXPECT_EQ(opening->Current(), UrlOpener::Opening::State::Failed);
  EXPECT_EQ(log.Count(LogLevel::Error, "xdg-open could not be started"), 1);
}

}  // namespace
}  // namespace Engine
