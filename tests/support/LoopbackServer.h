#pragma once

#include <condition_variable>
#include <functional>
#include <httplib.h>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace testing_support {

// A real HTTP server on 127.0.0.1 (any free port), running on its own thread. Made without
// routes, it records every request and answers paths without a handler (see on()) with 200 "ok";
// made with a routes function, it serves exactly those routes. A handler may call hang() to play
// a server that never answers: it blocks until release() or the server's end.
class LoopbackServer {
public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    struct Received {
        std::string method;
        std::string target; // path and query exactly as sent
        std::string body;
        httplib::Headers headers;
        std::string header(const std::string& name) const;
    };

    LoopbackServer();
    explicit LoopbackServer(const std::function<void(httplib::Server&)>& routes);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    void on(const std::string& path, Handler handler);
    // The server's address followed by the path and query given ("" gives the bare origin).
    std::string url(std::string_view pathAndQuery = {}) const;
    std::vector<Received> received() const;

    void hang();
    void release();

    // An address where nothing listens: connections are refused at once.
    static std::string unusedUrl();

private:
    void start();

    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::condition_variable m_releaseSignal;
    bool m_released = false;
    std::map<std::string, Handler> m_handlers;
    std::vector<Received> m_received;
};

} // namespace testing_support
