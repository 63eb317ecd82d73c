#pragma once
// A small HTTP/1.1 server for tests: listens on 127.0.0.1 at a port the system picks, serves
// one connection at a time on its own thread, answers every request with "Connection: close"
// and logs the requests. It serves until the object ends, however long the test takes (a server
// that stopped by itself would leave a slow test's requests unanswered with no word why), and
// every wait of its own is bounded, so a test that goes wrong cannot hang on it.

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class TestHttpServer
{
public:
    struct Response
    {
        enum class Framing {
            Length,  // Content-Length of the body
            None,    // no framing header of its own (headers may hold any Content-Length); the
                     // body ends when the connection closes
            Chunked, // Transfer-Encoding: chunked, one chunk per piece sent
        };
        int status = 200;
        std::string reason;               // empty: the usual phrase of the status
        std::vector<std::string> headers; // raw lines, "Name: value"
        std::string body;
        Framing framing = Framing::Length;
        int headerDelayMs = 0;      // silence before the status line
        int bodyDelayMs = 0;        // silence between the headers and the body
        int dripBytesPerSecond = 0; // 0: the body at once
        // A 200 answer that serves "Range: bytes=N-" with 206 and the rest of the body (416
        // from the end on), unless an If-Range names another version than the answer's own
        // "ETag: " or "Last-Modified: " header line: then the whole body, with 200.
        bool ranges = false;
        // Above 0: the answer ends after this many bytes of its body (of the part a range
        // leaves), whatever its headers announced, as a connection that drops.
        size_t cutAfterBytes = 0;
    };

    struct Request
    {
        std::string method;
        std::string path; // as sent, query included
        std::vector<std::pair<std::string, std::string>> headers;
        // When it was read whole, since the server started.
        std::chrono::milliseconds at{0};
        // The first header of that name (ASCII case ignored), or "" when missing.
        std::string Header(const std::string &name) const;
        bool HasHeader(const std::string &name) const;
    };

    TestHttpServer();
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer &) = delete;
    TestHttpServer &operator=(const TestHttpServer &) = delete;

    // Routes may be set at any time; a later one for the same path replaces the earlier.
    void Route(const std::string &path, Response response);
    void Route(const std::string &path, int status, std::string body);
    void Redirect(const std::string &from, const std::string &to, int status = 302);
    // Files of a folder under a path prefix ("/files/" + name); missing files give 404.
    void ServeFolder(const std::string &prefix, const std::filesystem::path &folder);

    int Port() const { return m_port; }
    // "http://127.0.0.1:<port>" + path.
    std::string Url(const std::string &path) const;
    // "127.0.0.1:<port>", the form of a host setting.
    std::string HostSetting() const;
    std::vector<Request> Requests() const;

    // Stops serving and waits for the thread; also done by the destructor.
    void Stop();
    // Goes down, as a server that was stopped: the port refuses connections and answers in
    // progress are cut. Comes back on the same port with SetDown(false). Takes effect within
    // a fifth of a second.
    void SetDown(bool down);

private:
    // Listens on 127.0.0.1 at the port (0: one the system picks); false when it cannot.
    bool Listen(int port);
    void Serve();
    void Handle(int fd);
    bool ReadRequest(int fd, Request &request);
    Response Find(const std::string &path) const;
    bool SendAll(int fd, const std::string &data);
    // Waits ms, or less when stopping or when the client hung up; true when the answer
    // should end.
    bool Sleep(int fd, int ms);

    int m_listenFd = -1;
    int m_wakePipe[2] = {-1, -1};
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::atomic<bool> m_down{false};
    std::thread m_thread;

    mutable std::mutex m_mutex; // guards the routes, folders and log
    std::map<std::string, Response> m_routes;
    std::vector<std::pair<std::string, std::filesystem::path>> m_folders;
    std::vector<Request> m_log;
    std::chrono::steady_clock::time_point m_started = std::chrono::steady_clock::now();
};

// A logged request in a test's failure message: its time, method, path and range headers.
void PrintTo(const TestHttpServer::Request &request, std::ostream *os);
