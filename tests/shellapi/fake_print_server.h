// A print server on the loopback that answers the two questions a listing
// of destinations asks: which destinations there are, and which is the
// default. Every other request gets an empty answer.
#pragma once

#include <atomic>
#include <string>
#include <thread>
#include <vector>

// A TCP socket bound to a free port of the loopback; *port is that port.
int BindLoopbackSocket(int* port);

class FakePrintServer {
 public:
  struct Printer {
    std::string name, info, location;
  };

  FakePrintServer(std::vector<Printer> printers, std::string default_name);
  ~FakePrintServer();
  FakePrintServer(const FakePrintServer&) = delete;
  FakePrintServer& operator=(const FakePrintServer&) = delete;

  // "127.0.0.1:PORT", for CUPS_SERVER.
  std::string Address() const;

 private:
  void Serve();
  // Answers requests on one connection until the client closes it.
  void Converse(int fd);
  std::string Answer(const std::string& request_body);

  const std::vector<Printer> printers_;
  const std::string default_name_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};
