#pragma once
// A streaming server for end-to-end tests: nginx with its RTMP module on free loopback ports, from
// a configuration written into a folder of its own (pid, logs and temporary files there too, so it
// runs as any user). Streams publish to Url() + name; a statistics page on a second port tells
// which streams publish. It ends, and its folder goes, with the object.

#include <string>

#include "testing/ChildProcess.h"

namespace kx::testing {

class RtmpServer {
public:
  // Starts the server and waits, bounded, until both ports listen.
  RtmpServer();
  ~RtmpServer();
  RtmpServer(const RtmpServer&) = delete;
  RtmpServer& operator=(const RtmpServer&) = delete;

  bool Started() const { return FStarted; }
  // Why it did not start, with the end of its error log.
  const std::string& Error() const { return FError; }
  int Port() const { return FPort; }
  int StatisticsPort() const { return FStatisticsPort; }
  // "rtmp://127.0.0.1:PORT/live/": where streams of the live application publish.
  std::string Url() const;
  // The statistics page (XML); empty when the server does not answer.
  std::string Statistics() const;
  // Whether a client publishes the stream AName of the live application now.
  bool IsPublishing(const std::string& AName) const;
  // The server's error log, for failure messages.
  std::string Log() const;

private:
  bool Start();
  void Stop();

  std::string FFolder;
  ChildProcess FServer;
  int FPort = 0;
  int FStatisticsPort = 0;
  bool FStarted = false;
  std::string FError;
};

// Whether the statistics page AStatistics shows the stream AName of the live application with a
// publishing client. Apart from the server so that the reading can be tested on its own.
bool StatisticsShowPublishing(const std::string& AStatistics, const std::string& AName);

} // namespace kx::testing
