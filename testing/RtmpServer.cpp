/*
 * Runs nginx as a child process and reads its state over HTTP. The constructor makes the folder,
 * checks that nginx and its module are there, and calls Start, which picks two ports, writes the
 * configuration, launches the process and waits for it to listen. IsPublishing fetches the page
 * through Statistics and hands it to StatisticsShowPublishing, which cuts the XML up by plain text
 * search. The folder holds the configuration and logs, so it is removed only after the process has
 * been stopped.
 */
#include "testing/RtmpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace kx::testing {

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kModule = "/usr/lib/nginx/modules/ngx_rtmp_module.so";

sockaddr_in loopback(int APort) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(APort));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

// Two ports nobody listens on now. Both sockets stay bound until both are chosen, so the two
// differ; someone may still take one before the server does, and then the start is tried again.
bool free_ports(int& AFirst, int& ASecond) {
  int sockets[2] = {::socket(AF_INET, SOCK_STREAM, 0), ::socket(AF_INET, SOCK_STREAM, 0)};
  int ports[2] = {0, 0};
  for (int i = 0; i < 2; ++i) {
    // Port 0 lets the system choose a free port; getsockname then tells which one it was. A step
    // that fails leaves the port 0, which the result reports as failure.
    sockaddr_in address = loopback(0);
    socklen_t size = sizeof address;
    if (sockets[i] >= 0 && ::bind(sockets[i], reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(sockets[i], reinterpret_cast<sockaddr*>(&address), &size) == 0)
      ports[i] = ntohs(address.sin_port);
  }
  for (int s : sockets)
    if (s >= 0) ::close(s);
  AFirst = ports[0];
  ASecond = ports[1];
  return AFirst > 0 && ASecond > 0;
}

// Gives a connected socket that the caller must close, or -1. SOCK_CLOEXEC keeps it from programs
// the test starts meanwhile.
int connect_to(int APort) {
  int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (s < 0) return -1;
  sockaddr_in address = loopback(APort);
  if (::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(s);
    return -1;
  }
  return s;
}

bool listens(int APort) {
  int s = connect_to(APort);
  if (s < 0) return false;
  ::close(s);
  return true;
}

std::string http_get(int APort, const std::string& APath) {
  int s = connect_to(APort);
  if (s < 0) return "";
  // The limit holds for each send or receive, not for the whole exchange.
  timeval limit{5, 0};
  ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  ::setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
  // An HTTP/1.0 request without keep-alive makes the server close the connection after its reply,
  // which is what ends the receive loop.
  const std::string request = "GET " + APath + " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n";
  std::string reply;
  if (::send(s, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
    char buffer[8192];
    ssize_t got;
    while ((got = ::recv(s, buffer, sizeof buffer, 0)) > 0) reply.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(s);
  // Twelve characters cover the version and the status code, so another status, or no reply at
  // all, gives an empty string.
  if (reply.compare(0, 12, "HTTP/1.1 200") != 0 && reply.compare(0, 12, "HTTP/1.0 200") != 0) return "";
  std::size_t body = reply.find("\r\n\r\n");
  return body == std::string::npos ? "" : reply.substr(body + 4);
}

std::string read_text(const fs::path& APath) {
  std::ifstream in(APath, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The server writes names into its page with these characters escaped.
std::string xml_escaped(const std::string& AText) {
  std::string out;
  for (char c : AText) switch (c) {
    case '<': out += "&lt;"; break;
    case '>': out += "&gt;"; break;
    case '&': out += "&amp;"; break;
    case '"': out += "&quot;"; break;
    default: out += c;
    }
  return out;
}

// The contents of every <ATag> element of AText, in order (the server does not nest them).
std::vector<std::string> elements(const std::string& AText, const std::string& ATag) {
  const std::string open = "<" + ATag + ">", close = "</" + ATag + ">";
  std::vector<std::string> found;
  std::size_t at = 0;
  while ((at = AText.find(open, at)) != std::string::npos) {
    std::size_t end = AText.find(close, at);
    // An element cut off before its closing tag is dropped, and the search ends there.
    if (end == std::string::npos) break;
    found.push_back(AText.substr(at + open.size(), end - at - open.size()));
    at = end + close.size();
  }
  return found;
}

// Takes the first name in the text, so an application's or stream's own name must come before
// those nested inside it.
std::string first_name(const std::string& AElement) {
  std::size_t start = AElement.find("<name>");
  std::size_t end = AElement.find("</name>", start);
  return start == std::string::npos || end == std::string::npos ? "" : AElement.substr(start + 6, end - start - 6);
}

std::string configuration(const std::string& AFolder, int APort, int AStatisticsPort) {
  std::ostringstream c;
  // One process: nothing changes user, and killing it leaves no worker behind.
  c << "load_module " << kModule << ";\n"
    << "daemon off;\nmaster_process off;\n"
    << "pid " << AFolder << "/nginx.pid;\n"
    << "error_log " << AFolder << "/error.log info;\n"
    << "events { worker_connections 256; }\n"
    << "rtmp {\n  server {\n    listen 127.0.0.1:" << APort << ";\n"
    << "    application live { live on; }\n  }\n}\n"
    << "http {\n  access_log off;\n";
  // These folders are set under AFolder because nginx's built-in defaults may be places the user
  // cannot write to.
  for (const char* kind : {"client_body", "proxy", "fastcgi", "uwsgi", "scgi"})
    c << "  " << kind << "_temp_path " << AFolder << "/" << kind << ";\n";
  c << "  server {\n    listen 127.0.0.1:" << AStatisticsPort << ";\n"
    << "    location /stat { rtmp_stat all; }\n  }\n}\n";
  return c.str();
}

} // namespace

RtmpServer::RtmpServer() {
  std::string pattern = (fs::temp_directory_path() / "kx-rtmp-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) {
    FError = "cannot make a folder for the server";
    return;
  }
  // Set before the checks below, so the destructor removes the folder even when the server is
  // never started.
  FFolder = pattern;
  if (FindProgram("nginx").empty()) {
    FError = "nginx is not installed";
    return;
  }
  if (!fs::exists(kModule)) {
    FError = std::string("the RTMP module is not installed (") + kModule + ")";
    return;
  }
  // Each attempt picks new ports, so one lost to another program does not spoil the next.
  for (int attempt = 0; attempt < 3 && !FStarted; ++attempt) FStarted = Start();
}

RtmpServer::~RtmpServer() {
  Stop();
  std::error_code ignored;
  if (!FFolder.empty()) fs::remove_all(FFolder, ignored);
}

bool RtmpServer::Start() {
  if (!free_ports(FPort, FStatisticsPort)) {
    FError = "no free loopback port";
    return false;
  }
  const std::string config = FFolder + "/nginx.conf";
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // nginx reads it.
  std::ofstream(config) << configuration(FFolder, FPort, FStatisticsPort);
  // The -e option names the error log for messages nginx writes before it has read the
  // configuration.
  FServer = ChildProcess({"nginx", "-p", FFolder + "/", "-c", config, "-e", FFolder + "/error.log"},
                         FFolder + "/nginx.out");
  // The wait ends early when the process exits. Running is asked once more because that early end
  // also satisfies the wait.
  bool up = WaitUntil([this] { return !FServer.Running() || (listens(FPort) && listens(FStatisticsPort)); }, 10s) &&
            FServer.Running();
  if (up) return true;
  // Stopped first, so the logs read next are no longer being written and the next attempt starts
  // without this process.
  Stop();
  FError = "nginx did not start:\n" + read_text(FFolder + "/nginx.out") + Log();
  return false;
}

void RtmpServer::Stop() {
  // Covers a server that never started or has already exited, so Stop can be called after any
  // outcome.
  if (!FServer.Running()) return;
  // A fast shutdown closes every client at once; a server that hangs is killed all the same.
  ::kill(FServer.Pid(), SIGTERM);
  if (!FServer.WaitForExit(5s)) FServer.Kill();
}

std::string RtmpServer::Url() const { return "rtmp://127.0.0.1:" + std::to_string(FPort) + "/live/"; }

std::string RtmpServer::Statistics() const { return FStarted ? http_get(FStatisticsPort, "/stat") : ""; }

bool RtmpServer::IsPublishing(const std::string& AName) const {
  return StatisticsShowPublishing(Statistics(), AName);
}

std::string RtmpServer::Log() const {
  std::string log = read_text(FFolder + "/error.log");
  constexpr std::size_t kTail = 4000;
  // A log of 10000 bytes gives its bytes from 6000 on; a shorter one comes back whole.
  return log.size() > kTail ? log.substr(log.size() - kTail) : log;
}

bool StatisticsShowPublishing(const std::string& AStatistics, const std::string& AName) {
  // <application><name>live</name><live><stream><name>N</name> ... <publishing/></stream> ...
  const std::string wanted = xml_escaped(AName);
  for (const std::string& application : elements(AStatistics, "application")) {
    // A stream of the same name in another application does not count.
    if (first_name(application) != "live") continue;
    for (const std::string& stream : elements(application, "stream")) {
      if (first_name(stream) != wanted) continue;
      // The stream's own flag follows its clients; each client's flag sits inside its element.
      std::size_t clients = stream.rfind("</client>");
      // Searching from the last closing client tag skips the flags inside client elements. Without
      // clients there is nothing to skip, and the whole stream is searched.
      if (stream.find("<publishing/>", clients == std::string::npos ? 0 : clients) != std::string::npos) return true;
    }
  }
  return false;
}

} // namespace kx::testing
