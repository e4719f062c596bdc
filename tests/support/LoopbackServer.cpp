#include "tests/support/LoopbackServer.h"

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testing_support {

std::string LoopbackServer::Received::header(const std::string& name) const {
    auto it = headers.find(name);
    return it == headers.end() ? std::string() : it->second;
}

LoopbackServer::LoopbackServer() {
    // The request is recorded and its handler copied under the lock, but the handler runs after
    // the lock is dropped. hang() takes the same mutex, so running the handler inside the lock
    // would deadlock it.
    auto route = [this](const httplib::Request& request, httplib::Response& response) {
        Handler handler;
        {
            std::lock_guard lock(m_mutex);
            m_received.push_back({request.method, request.target, request.body, request.headers});
            if (auto it = m_handlers.find(request.path); it != m_handlers.end())
                handler = it->second;
        }
        if (handler)
            handler(request, response);
        else
            response.set_content("ok", "text/plain");
    };
    m_server.Get(".*", route);
    m_server.Post(".*", route);
    m_server.Put(".*", route);
    m_server.Delete(".*", route);
    start();
}

LoopbackServer::LoopbackServer(const std::function<void(httplib::Server&)>& routes) {
    routes(m_server);
    start();
}

void LoopbackServer::start() {
    // Binding before the thread starts means m_port is known as soon as the constructor returns.
    m_port = m_server.bind_to_any_port("127.0.0.1");
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
    // stop() only ends a loop that has started.
    while (!m_server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackServer::~LoopbackServer() {
    // Release comes first so a handler blocked in hang() wakes up. Only then can stop() end the
    // loop and join() return.
    release();
    m_server.stop();
    m_thread.join();
}

void LoopbackServer::on(const std::string& path, Handler handler) {
    std::lock_guard lock(m_mutex);
    m_handlers[path] = std::move(handler);
}

std::string LoopbackServer::url(std::string_view pathAndQuery) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + std::string(pathAndQuery);
}

std::vector<LoopbackServer::Received> LoopbackServer::received() const {
    std::lock_guard lock(m_mutex);
    return m_received;
}

void LoopbackServer::hang() {
    std::unique_lock lock(m_mutex);
    // The wait ends on release() or after 60 seconds, whichever comes first.
    m_releaseSignal.wait_for(lock, std::chrono::seconds(60), [this] { return m_released; });
}

void LoopbackServer::release() {
    {
        std::lock_guard lock(m_mutex);
        m_released = true;
    }
    m_releaseSignal.notify_all();
}

std::string LoopbackServer::unusedUrl() {
    // Binding to port 0 lets the system pick a free loopback port, which getsockname reads back.
    // Closing the socket leaves that port with no listener.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), length);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
}

} // namespace testing_support
