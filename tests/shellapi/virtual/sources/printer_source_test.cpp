/*
 * Printer listing is run against three kinds of server on the loopback: a port nobody listens on,
 * a socket that accepts connections but stays silent, and a fake print server with two
 * destinations. CUPS_SERVER carries the address, so it has to be set before ReadPrinters is
 * called. The first two cases must give an empty list within kPatience.
 */
#include "virtual/sources/printer_source.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "fixtures/fake_print_server.h"
#include "fixtures/xdg_home_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;

// A listening socket on the loopback: the kernel completes connections to
// it, but nobody ever answers them.
class SilentServer {
 public:
  SilentServer() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof(addr);
    // The port in addr is still 0, so the kernel picks a free one, and only getsockname after the
    // bind can tell which.
    bind(fd_, reinterpret_cast<sockaddr*>(&addr), len);
    listen(fd_, 8);
    getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
  }
  ~SilentServer() { Close(); }
  void Close() {
    if (fd_ >= 0) close(fd_);
    // The destructor calls Close again after an explicit Close; without the reset it could close a
    // descriptor number that has been reused.
    fd_ = -1;
  }
  int port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

class PrinterSourceTest : public XdgHomeFixture {};

// Generous: the check is that nothing waits for an answer that never comes.
constexpr auto kPatience = 2 * shellns::kPrinterServerBudget;

TEST_F(PrinterSourceTest, ClosedPortGivesNoPrintersPromptly) {
  SilentServer server;
  const int port = server.port();
  // The number is taken from a port that was just free, so connecting to it should be refused at
  // once.
  server.Close();
  SetEnv("CUPS_SERVER", "127.0.0.1:" + std::to_string(port));
  const auto start = Clock::now();
  EXPECT_TRUE(shellns::ReadPrinters().empty());
  EXPECT_LT(Clock::now() - start, kPatience);
}

TEST_F(PrinterSourceTest, ServerThatNeverAnswersIsGivenUp) {
  SilentServer server;
  SetEnv("CUPS_SERVER", "127.0.0.1:" + std::to_string(server.port()));
  const auto start = Clock::now();
  EXPECT_TRUE(shellns::ReadPrinters().empty());
  EXPECT_LT(Clock::now() - start, kPatience);
}

TEST_F(PrinterSourceTest, ListsTheServersDestinationsWithTheDefaultFlagged) {
  FakePrintServer server({{"lab", "Lab printer", "Room 2"}, {"office", "Office", "Hall"}},
                         "office");
  SetEnv("CUPS_SERVER", server.Address());
  auto printers = shellns::ReadPrinters();
  std::vector<std::string> names;
  for (const auto& p : printers) names.push_back(p.name);
  ASSERT_GE(printers.size(), 2u);
  auto lab = std::find(names.begin(), names.end(), "lab") - names.begin();
  auto office = std::find(names.begin(), names.end(), "office") - names.begin();
  // A name that is not found gives the index names.size(), which equals printers.size(); these
  // checks stop the test before it indexes past the end.
  ASSERT_LT(lab, static_cast<long>(printers.size()));
  ASSERT_LT(office, static_cast<long>(printers.size()));
  EXPECT_FALSE(printers[lab].is_default);
  EXPECT_EQ(printers[lab].info, "Lab printer");
  EXPECT_EQ(printers[lab].location, "Room 2");
  EXPECT_TRUE(printers[office].is_default);
}

}  // namespace
