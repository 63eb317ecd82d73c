/*
 * A constructor opens the wake pipe and the listening socket, then starts Serve on its own thread;
 * Serve accepts one connection at a time and passes it to Handle. Handle reads the request head
 * with ReadRequest and logs it. It looks the answer up through Find (exact routes first, then
 * folder prefixes) and narrows it with ApplyRange. It then writes the answer through SendAll, with
 * Sleep shaping delays, drip rate and cuts. The routes, folders and log are shared with the test's
 * thread under m_mutex, while m_stopping and m_down are atomics read at each wait.
 */
#include "tests/support/httpserver.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Longest wait for a client to send its request or take our bytes.
constexpr int kIoTimeoutMs = 5000;

// Folds only ASCII A to Z (adding 32 gives the lower-case letter); other bytes, UTF-8 included,
// stay as they are.
std::string Lower(std::string text)
{
    for (char &c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c + 32);
    return text;
}

// The phrase used when Response::reason is empty; any status not listed, 206 and 416 included,
// gets the word Status.
const char *Phrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 304:
        return "Not Modified";
    case 404:
        return "Not Found";
    case 410:
        return "Gone";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

} // namespace

std::string TestHttpServer::Request::Header(const std::string &name) const
{
    // Linear scan where the first match wins, so a repeated header yields its earliest value.
    for (const auto &header : headers)
        if (Lower(header.first) == Lower(name))
            return header.second;
    return std::string();
}

bool TestHttpServer::Request::HasHeader(const std::string &name) const
{
    for (const auto &header : headers)
        if (Lower(header.first) == Lower(name))
            return true;
    return false;
}

TestHttpServer::TestHttpServer()
{
    // The wake pipe must exist before the thread starts, since every poll in Serve and in the
    // waits watches its read end.
    if (pipe2(m_wakePipe, O_CLOEXEC) != 0)
        throw std::runtime_error("test server: no pipe");
    // Port 0 lets the system choose, and Listen reads the chosen number back; the thread starts
    // only after m_port is known.
    if (!Listen(0))
        throw std::runtime_error("test server: cannot listen on 127.0.0.1");
    m_thread = std::thread(&TestHttpServer::Serve, this);
}

bool TestHttpServer::Listen(int port)
{
    m_listenFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listenFd < 0)
        return false;
    int one = 1;
    // SO_REUSEADDR lets a later Listen(m_port), after SetDown(false), bind the same port while
    // earlier connections still linger.
    setsockopt(m_listenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(uint16_t(port));
    socklen_t length = sizeof address;
    // getsockname fills address with the port actually bound; on any failure the socket is closed
    // and m_listenFd goes back to -1, so Serve retries on its next pass.
    if (bind(m_listenFd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
        || listen(m_listenFd, 16) != 0
        || getsockname(m_listenFd, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        close(m_listenFd);
        m_listenFd = -1;
        return false;
    }
    m_port = ntohs(address.sin_port);
    return true;
}

void TestHttpServer::SetDown(bool down)
{
    // Only flips the flag; Serve closes or reopens the socket on its next pass, and Sleep cuts a
    // waiting answer at its next check.
    m_down.store(down);
}

TestHttpServer::~TestHttpServer()
{
    // Stop joins the thread first, so no descriptor is closed while Serve or Handle may still poll
    // it.
    Stop();
    for (int fd : {m_listenFd, m_wakePipe[0], m_wakePipe[1]})
        if (fd >= 0)
            close(fd);
}

void TestHttpServer::Stop()
{
    // exchange makes only the first call write the byte. It is never read back, so the pipe stays
    // readable and every later poll on it returns at once.
    if (!m_stopping.exchange(true)) {
        char byte = 1;
        [[maybe_unused]] ssize_t n = write(m_wakePipe[1], &byte, 1);
    }
    if (m_thread.joinable())
        m_thread.join();
}

void TestHttpServer::Route(const std::string &path, Response response)
{
    std::lock_guard lock(m_mutex);
    m_routes[path] = std::move(response);
}

void TestHttpServer::Route(const std::string &path, int status, std::string body)
{
    Response response;
    response.status = status;
    response.body = std::move(body);
    Route(path, std::move(response));
}

void TestHttpServer::Redirect(const std::string &from, const std::string &to, int status)
{
    Response response;
    response.status = status;
    response.headers.push_back("Location: " + to);
    response.body = "moved";
    Route(from, std::move(response));
}

void TestHttpServer::ServeFolder(const std::string &prefix, const std::filesystem::path &folder)
{
    std::lock_guard lock(m_mutex);
    m_folders.emplace_back(prefix, folder);
}

std::string TestHttpServer::Url(const std::string &path) const
{
    return "http://" + HostSetting() + path;
}

std::string TestHttpServer::HostSetting() const
{
    return "127.0.0.1:" + std::to_string(m_port);
}

std::vector<TestHttpServer::Request> TestHttpServer::Requests() const
{
    std::lock_guard lock(m_mutex);
    return m_log;
}

bool TestHttpServer::Sleep(int fd, int ms)
{
    // Polls in slices of at most 50 ms, so SetDown is noticed even when neither descriptor stirs.
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
        if (left.count() <= 0)
            return m_stopping.load();
        if (m_down.load())
            return true;
        pollfd fds[2] = {{fd, POLLIN, 0}, {m_wakePipe[0], POLLIN, 0}};
        if (poll(fds, 2, int(std::min<long long>(left.count(), 50))) > 0) {
            if (m_stopping.load())
                return true;
            // The client spoke again or hung up: a hang-up ends the wait (and the answer).
            char byte;
            // A zero or failed recv means the client closed or erred and ends the answer; a
            // received byte is dropped and the wait goes on.
            if (fds[0].revents && recv(fd, &byte, 1, MSG_DONTWAIT) <= 0)
                return true;
        }
    }
}

void TestHttpServer::Serve()
{
    while (!m_stopping.load()) {
        // The socket follows m_down on each pass: it is closed when down and reopened on the same
        // port when up; a failed Listen leaves -1 and is retried.
        if (m_down.load() && m_listenFd >= 0) {
            close(m_listenFd);
            m_listenFd = -1;
        } else if (!m_down.load() && m_listenFd < 0) {
            Listen(m_port);
        }
        // A closed socket (-1) is not polled: the loop wakes every 200 ms to look again.
        pollfd fds[2] = {{m_listenFd, POLLIN, 0}, {m_wakePipe[0], POLLIN, 0}};
        // A wake-pipe byte or a timeout only loops back to test m_stopping and m_down.
        if (poll(fds, 2, 200) <= 0 || !(fds[0].revents & POLLIN))
            continue;
        int fd = accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        // Connections are served strictly in turn; others wait in the listen backlog of 16.
        Handle(fd);
        // Handle never closes fd, so this close releases it on every path, early returns included.
        close(fd);
    }
}

bool TestHttpServer::ReadRequest(int fd, Request &request)
{
    std::string data;
    char buffer[4096];
    // Reads until the blank line that ends the head; anything after it, such as a request body, is
    // ignored.
    while (data.find("\r\n\r\n") == std::string::npos) {
        pollfd fds[2] = {{fd, POLLIN, 0}, {m_wakePipe[0], POLLIN, 0}};
        // Gives up after 5 s of silence, on Stop, or once more than 64 KiB arrived without the
        // blank line.
        if (poll(fds, 2, kIoTimeoutMs) <= 0 || m_stopping.load() || data.size() > 65536)
            return false;
        ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            return false;
        data.append(buffer, size_t(n));
    }
    std::istringstream lines(data.substr(0, data.find("\r\n\r\n")));
    std::string line;
    std::getline(lines, line);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    std::istringstream requestLine(line);
    // Splits the request line on white space into method and target; the HTTP version is left
    // unread.
    requestLine >> request.method >> request.path;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Lines without a colon are skipped, and the value loses only its leading spaces. Example:
        // "Range:  bytes=5-" gives name Range, value bytes=5-.
        size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        size_t start = line.find_first_not_of(' ', colon + 1);
        request.headers.emplace_back(line.substr(0, colon),
                                     start == std::string::npos ? "" : line.substr(start));
    }
    // A blank first line leaves method empty, so Handle sends nothing.
    return !request.method.empty();
}

TestHttpServer::Response TestHttpServer::Find(const std::string &path) const
{
    std::lock_guard lock(m_mutex);
    // Exact routes come first, so a route shadows a file with the same path.
    auto it = m_routes.find(path);
    if (it != m_routes.end())
        return it->second;
    for (const auto &[prefix, folder] : m_folders) {
        // Only the first folder whose prefix matches is used. An empty name, one containing two
        // dots, or an unopenable file breaks out to the 404.
        if (path.compare(0, prefix.size(), prefix) != 0)
            continue;
        std::string name = path.substr(prefix.size());
        if (name.empty() || name.find("..") != std::string::npos)
            break;
        std::ifstream file(folder / name, std::ios::binary);
        if (!file)
            break;
        Response response;
        // The whole file as bytes, with the defaults 200 and Content-Length framing.
        response.body.assign(std::istreambuf_iterator<char>(file), {});
        return response;
    }
    Response missing;
    missing.status = 404;
    missing.body = "not found";
    return missing;
}

bool TestHttpServer::SendAll(int fd, const std::string &data)
{
    size_t sent = 0;
    while (sent < data.size()) {
        pollfd fds[2] = {{fd, POLLOUT, 0}, {m_wakePipe[0], POLLIN, 0}};
        // Waits up to 5 s for room to send; MSG_NOSIGNAL turns a closed peer into a failed send
        // instead of SIGPIPE.
        if (poll(fds, 2, kIoTimeoutMs) <= 0 || m_stopping.load())
            return false;
        ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += size_t(n);
    }
    return true;
}

namespace {

// Narrows a ranged answer to the part the request asks for (see Response::ranges).
void ApplyRange(const TestHttpServer::Request &request, TestHttpServer::Response &response)
{
    // digits lies between bytes= and the final dash. Example: bytes=4- (8 characters) gives
    // substr(6, 1) = 4. Forms such as bytes=0-4 or several ranges leave the answer whole.
    const std::string range = request.Header("Range");
    const std::string digits = range.size() > 7 ? range.substr(6, range.size() - 7) : "";
    // An empty header fails the first test before range.back() is reached, and the 15-digit cap
    // keeps stoull in range.
    if (range.compare(0, 6, "bytes=") != 0 || range.back() != '-' || digits.empty()
        || digits.size() > 15 || digits.find_first_not_of("0123456789") != std::string::npos)
        return;
    if (request.HasHeader("If-Range")) {
        const std::string version = request.Header("If-Range");
        bool same = false;
        // If-Range must equal the text after ETag: or Last-Modified: exactly, case and spacing
        // included.
        for (const std::string &line : response.headers) {
            for (const char *name : {"ETag: ", "Last-Modified: "})
                same = same || line == name + version;
        }
        if (!same)
            return;
    }
    const size_t first = std::stoull(digits);
    const size_t size = response.body.size();
    if (first >= size) {
        response.status = 416;
        response.headers.push_back("Content-Range: bytes */" + std::to_string(size));
        response.body.clear();
        return;
    }
    response.status = 206;
    response.headers.push_back("Content-Range: bytes " + std::to_string(first) + "-"
                               + std::to_string(size - 1) + "/" + std::to_string(size));
    response.body.erase(0, first);
}

} // namespace

void TestHttpServer::Handle(int fd)
{
    Request request;
    if (!ReadRequest(fd, request))
        return;
    request.at = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - m_started);
    {
        std::lock_guard lock(m_mutex);
        // Logged before any delay, so a test sees the request while its answer is still held back.
        m_log.push_back(request);
    }
    // Routes and folders match the path without its query, while the log keeps it whole.
    std::string path = request.path.substr(0, request.path.find('?'));
    Response response = Find(path);
    if (response.ranges && response.status == 200)
        ApplyRange(request, response);
    // A true Sleep (stopped, down or client gone) drops the answer with nothing sent.
    if (response.headerDelayMs > 0 && Sleep(fd, response.headerDelayMs))
        return;

    std::string head = "HTTP/1.1 " + std::to_string(response.status) + " "
                       + (response.reason.empty() ? Phrase(response.status) : response.reason)
                       + "\r\nConnection: close\r\n";
    // The length counts the body after ApplyRange but before cutAfterBytes, so a cut answer falls
    // short of it.
    if (response.framing == Response::Framing::Length)
        head += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
    else if (response.framing == Response::Framing::Chunked)
        head += "Transfer-Encoding: chunked\r\n";
    for (const std::string &line : response.headers)
        head += line + "\r\n";
    head += "\r\n";
    if (!SendAll(fd, head))
        return;
    // HEAD gets the headers, full Content-Length included, but no body.
    if (request.method == "HEAD")
        return;
    if (response.bodyDelayMs > 0 && Sleep(fd, response.bodyDelayMs))
        return;

    const bool chunked = response.framing == Response::Framing::Chunked;
    // Each piece becomes one chunk of hex size, CRLF, data and CRLF. Example: 10 bytes are sent as
    // a, CRLF, then the data.
    auto sendPiece = [&](const std::string &piece) {
        if (!chunked)
            return SendAll(fd, piece);
        char size[32];
        std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
        return SendAll(fd, size + piece + "\r\n");
    };
    const bool cut = response.cutAfterBytes > 0 && response.body.size() > response.cutAfterBytes;
    const std::string body = cut ? response.body.substr(0, response.cutAfterBytes) : response.body;
    if (response.dripBytesPerSecond <= 0) {
        if (!body.empty() && !sendPiece(body))
            return;
    } else {
        // Example: 25 bytes per second gives 2-byte pieces every 80 ms, and 5 per second gives 1
        // byte every 200 ms.
        const size_t piece = std::max(1, response.dripBytesPerSecond / 10);
        const int intervalMs = int(piece * 1000 / size_t(response.dripBytesPerSecond));
        for (size_t pos = 0; pos < body.size(); pos += piece) {
            if ((pos > 0 && Sleep(fd, intervalMs)) || !sendPiece(body.substr(pos, piece)))
                return;
        }
    }
    // A cut chunked answer gets no closing zero chunk, so the client sees it end early.
    if (chunked && !cut)
        SendAll(fd, "0\r\n\r\n");
    // The request was read whole, so closing now cannot reset the answer on its way.
    shutdown(fd, SHUT_WR);
}

void PrintTo(const TestHttpServer::Request &request, std::ostream *os)
{
    *os << "+" << request.at.count() << " ms " << request.method << " " << request.path;
    for (const char *name : {"Range", "If-Range"}) {
        if (request.HasHeader(name))
            *os << " " << name << ": " << request.Header(name);
    }
}
