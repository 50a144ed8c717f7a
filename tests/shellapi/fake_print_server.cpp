/*
 * Plays a small HTTP print server on a thread of its own. The constructor binds, listens and
 * starts the thread; Serve then takes one connection at a time and hands it to Converse, which
 * cuts requests out of the byte stream and sends back what Answer builds. Answer uses the CUPS
 * library to decode and encode IPP messages through in-memory buffers. The printer list never
 * changes after construction, so the threads share just the atomic stop flag as changing state.
 */
#include "fake_print_server.h"

#include <arpa/inet.h>
#include <cups/cups.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace {

// The longest a single poll waits before stop_ is looked at again.
constexpr int kPollMs = 50;

// Memory that stands in for a connection in the IPP read and write callbacks. `read` counts the
// bytes already handed out; writing only appends.
struct Buffer {
  std::string bytes;
  std::size_t read = 0;
};

ssize_t ReadFrom(void* context, ipp_uchar_t* out, size_t n) {
  auto* b = static_cast<Buffer*>(context);
  // Clamped to what is left, so at the end of the data it returns 0.
  n = std::min(n, b->bytes.size() - b->read);
  std::memcpy(out, b->bytes.data() + b->read, n);
  b->read += n;
  return static_cast<ssize_t>(n);
}

ssize_t WriteTo(void* context, ipp_uchar_t* in, size_t n) {
  static_cast<Buffer*>(context)->bytes.append(reinterpret_cast<const char*>(in), n);
  return static_cast<ssize_t>(n);
}

bool SendAll(int fd, const std::string& data) {
  for (std::size_t sent = 0; sent < data.size();) {
    // send may accept fewer bytes than offered, hence the loop. MSG_NOSIGNAL turns a closed peer
    // into an error return; otherwise SIGPIPE could end the test process.
    const ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

// Reads until `want` bytes are buffered; false when the peer closes first.
bool Fill(int fd, std::string* buffer, std::size_t want) {
  char chunk[4096];
  while (buffer->size() < want) {
    const ssize_t n = recv(fd, chunk, sizeof chunk, 0);
    if (n <= 0) return false;
    // A read may bring more than was wanted. The surplus stays in the buffer as the start of the
    // next request.
    buffer->append(chunk, static_cast<std::size_t>(n));
  }
  return true;
}

// Looks just after each newline, so the request line is skipped. Header names ignore case, 15 is
// the length of "Content-Length:", and stoul skips the space before the number. Without the header
// the length is 0.
std::size_t ContentLength(const std::string& headers) {
  for (std::size_t at = 0; (at = headers.find('\n', at)) != std::string::npos;) {
    ++at;
    if (strncasecmp(headers.c_str() + at, "Content-Length:", 15) == 0) {
      return std::stoul(headers.substr(at + 15));
    }
  }
  return 0;
}

}  // namespace

// The port is left at 0, which lets the system choose a free one; getsockname then tells which.
// The socket is not listening yet, and the caller must close it.
int BindLoopbackSocket(int* port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  bind(fd, reinterpret_cast<sockaddr*>(&addr), len);
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  *port = ntohs(addr.sin_port);
  return fd;
}

FakePrintServer::FakePrintServer(std::vector<Printer> printers, std::string default_name)
    : printers_(std::move(printers)), default_name_(std::move(default_name)) {
  listener_ = BindLoopbackSocket(&port_);
  // Listening starts before the constructor returns, so a client that connects at once is queued
  // even if the thread has not run yet.
  listen(listener_, 8);
  thread_ = std::thread([this] { Serve(); });
}

FakePrintServer::~FakePrintServer() {
  stop_ = true;
  // Joined before the close, so the thread never polls a descriptor that is closed or already
  // reused.
  thread_.join();
  close(listener_);
}

std::string FakePrintServer::Address() const { return "127.0.0.1:" + std::to_string(port_); }

void FakePrintServer::Serve() {
  while (!stop_) {
    pollfd p{listener_, POLLIN, 0};
    if (poll(&p, 1, kPollMs) <= 0) continue;
    const int fd = accept(listener_, nullptr, nullptr);
    if (fd < 0) continue;
    Converse(fd);
    close(fd);
  }
}

void FakePrintServer::Converse(int fd) {
  std::string buffer;
  while (!stop_) {
    pollfd p{fd, POLLIN, 0};
    // Waits only when nothing is buffered: leftover bytes may already be a whole request, and no
    // further data would arrive to wake the poll.
    if (buffer.empty() && poll(&p, 1, kPollMs) <= 0) continue;
    std::size_t end;
    while ((end = buffer.find("\r\n\r\n")) == std::string::npos) {
      if (!Fill(fd, &buffer, buffer.size() + 1)) return;
    }
    // Keeps the line break of the last header and drops the blank line. With the blank line found
    // at 100 and a length of 40, the body starts at 104 and 144 bytes are erased below.
    const std::string headers = buffer.substr(0, end + 2);
    // A client that sends this header may hold back the body until it gets the interim reply, so
    // that must go out before the body is read.
    if (strcasestr(headers.c_str(), "Expect: 100-continue") != nullptr &&
        !SendAll(fd, "HTTP/1.1 100 Continue\r\n\r\n")) {
      return;
    }
    const std::size_t body_at = end + 4, length = ContentLength(headers);
    if (!Fill(fd, &buffer, body_at + length)) return;
    const std::string answer = Answer(buffer.substr(body_at, length));
    buffer.erase(0, body_at + length);
    if (!SendAll(fd, "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nContent-Length: " +
                         std::to_string(answer.size()) + "\r\n\r\n" + answer)) {
      return;
    }
  }
}

std::string FakePrintServer::Answer(const std::string& request_body) {
  Buffer in{request_body};
  ipp_t* request = ippNew();
  ippReadIO(&in, ReadFrom, 1, nullptr, request);
  // The response takes over the request's id, which lets the client match the two.
  ipp_t* response = ippNewResponse(request);
  if (ippGetOperation(request) == IPP_OP_CUPS_GET_DEFAULT) {
    ippAddString(response, IPP_TAG_PRINTER, IPP_TAG_NAME, "printer-name", nullptr,
                 default_name_.c_str());
  } else if (ippGetOperation(request) == IPP_OP_CUPS_GET_PRINTERS) {
    for (const Printer& printer : printers_) {
      // Starts a new attribute group, so that the attributes of two printers do not run together.
      ippAddSeparator(response);
      const std::string uri = "ipp://localhost/printers/" + printer.name;
      ippAddString(response, IPP_TAG_PRINTER, IPP_TAG_NAME, "printer-name", nullptr,
                   printer.name.c_str());
      ippAddString(response, IPP_TAG_PRINTER, IPP_TAG_URI, "printer-uri-supported", nullptr,
                   uri.c_str());
      ippAddString(response, IPP_TAG_PRINTER, IPP_TAG_TEXT, "printer-info", nullptr,
                   printer.info.c_str());
      ippAddString(response, IPP_TAG_PRINTER, IPP_TAG_TEXT, "printer-location", nullptr,
                   printer.location.c_str());
      ippAddInteger(response, IPP_TAG_PRINTER, IPP_TAG_ENUM, "printer-state", IPP_PSTATE_IDLE);
      ippAddInteger(response, IPP_TAG_PRINTER, IPP_TAG_ENUM, "printer-type", CUPS_PRINTER_LOCAL);
    }
  }
  Buffer out;
  ippWriteIO(&out, WriteTo, 1, nullptr, response);
  ippDelete(response);
  ippDelete(request);
  return out.bytes;
}
