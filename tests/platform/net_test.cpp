/*
 * Tests the internet layer against a local TestHttpServer: CInternetSession and CHttpFile opening
 * addresses the way the update check does, the WinINet-style functions reading bodies and headers,
 * host look-up, host settings, and percent-encoding. The helpers in the anonymous namespace carry
 * the shared steps. ReadAll logs the count of each InternetReadFile call, ThrownError turns a
 * thrown CInternetException into its error code, and OpenAsUpdateCheck fixes the open flags. Some
 * state is process-wide and is put back after it is changed: the time-outs through ScopedTimeouts,
 * cancelling through AfxCancelInternetRequests(FALSE), the connected-state override through -1,
 * and the QUILLMERE_HOST_ variables through unsetenv.
 */
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/net/hosts.h"
#include "platform/net/internetsession.h"
#include "platform/net/urltext.h"
#include "platform/net/wininet.h"
#include "platform/net/winsock.h"
#include "platform/testing/net_hooks.h"
#include "platform/win/winapp.h"
#include "tests/support/fixtures.h"
#include "tests/support/httpserver.h"
#include "tests/support/wait.h"

namespace {

using Clock = std::chrono::steady_clock;
using Response = TestHttpServer::Response;

// Short time-outs for the test, restored afterwards.
class ScopedTimeouts
{
public:
    // The current time-outs are saved before the new ones are set. The destructor puts them back
    // even when an ASSERT ends the test early, so the short values never reach later tests.
    explicit ScopedTimeouts(InternetTimeouts timeouts) : m_saved(AfxGetInternetTimeouts())
    {
        AfxSetInternetTimeouts(timeouts);
    }
    ~ScopedTimeouts() { AfxSetInternetTimeouts(m_saved); }

private:
    InternetTimeouts m_saved;
};

long long MsSince(Clock::time_point start)
{
    // The elapsed time is truncated to whole milliseconds. It is used only against upper bounds
    // such as 3000 ms.
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// Runs the call and returns the error of the CInternetException it throws (0: none thrown).
DWORD ThrownError(const std::function<void()> &call)
{
    // Only CInternetException pointers are caught. Any other exception passes through and fails
    // the test.
    try {
        call();
    } catch (CInternetException *e) {
        // The code reads from the exception before freeing it with Delete(). Since the exception
        // is thrown as a pointer, the handler is where it gets freed.
        DWORD error = e->m_dwError;
        e->Delete();
        return error;
    }
    // A return of 0 means nothing was thrown, so a case that expects an error code sees the
    // mismatch 0.
    return 0;
}

// A port on 127.0.0.1 where nothing listens.
int ClosedPort()
{
    // A server is started only to be handed a free port, then stopped. Connecting to that port is
    // then refused.
    TestHttpServer probe;
    int port = probe.Port();
    probe.Stop();
    return port;
}

// Opens the address as the update check does, with the flags of the framework classes.
CHttpFile *OpenAsUpdateCheck(CInternetSession &session, const std::string &url)
{
    // The result is cast to CHttpFile because every address opened through this helper is an http
    // one. The context 1 and the flags are passed as they stand.
    return static_cast<CHttpFile *>(session.OpenURL(url.c_str(), 1, 0x84000002, nullptr, 0));
}

// Reads with InternetReadFile into a 16384-byte buffer until a read fails or gives 0 bytes.
struct ReadLog
{
    // A read that fails adds no entry. Such a log ends with its last successful count and has
    // endedWithFailure set.
    std::vector<DWORD> counts; // bytes of each successful read
    bool endedWithFailure = false;
    std::string body;
};
ReadLog ReadAll(HINTERNET hUrl)
{
    ReadLog log;
    std::vector<char> buffer(16384);
    // The loop stops after 100 reads, so a body that never ends cannot hang the test.
    for (int i = 0; i < 100; ++i) {
        DWORD read = 0;
        if (!InternetReadFile(hUrl, buffer.data(), DWORD(buffer.size()), &read)) {
            log.endedWithFailure = true;
            break;
        }
        log.counts.push_back(read);
        // The 0 is pushed before the loop ends, so a clean end shows as a trailing 0 in counts,
        // while a failed read does not.
        if (read == 0)
            break;
        log.body.append(buffer.data(), read);
    }
    return log;
}

} // namespace

TEST(InternetSession, OpenUrlGivesStatusAndRawContentLength)
{
    TestHttpServer server;
    server.Route("/update/p7/update.data", 200, std::string(1234, 'u'));
    Response padded;
    padded.framing = Response::Framing::None;
    // Framing None sends the headers as given, with no length added by the server. This lets the
    // test put blanks and a leading zero around the number.
    padded.headers = {"Content-Length:   0123  "};
    padded.body = std::string(123, 'p');
    server.Route("/padded", padded);
    Response noLength;
    noLength.framing = Response::Framing::None;
    noLength.body = "no length";
    server.Route("/nolength", noLength);

    // The application name becomes the User-Agent of every request of the session, as the loop
    // over requests checks.
    CWinApp app("QuillTestApp");
    CInternetSession session;
    CHttpFile *file = OpenAsUpdateCheck(session, server.Url("/update/p7/update.data"));
    ASSERT_NE(file, nullptr);
    CString status, length;
    EXPECT_TRUE(file->QueryInfo(HTTP_QUERY_STATUS_CODE, status));
    EXPECT_STREQ(status, "200");
    EXPECT_TRUE(file->QueryInfo(HTTP_QUERY_CONTENT_LENGTH, length));
    EXPECT_STREQ(length, "1234");
    DWORD number = 0;
    EXPECT_TRUE(file->QueryInfoStatusCode(number));
    EXPECT_EQ(number, 200u);
    file->Close();
    delete file;

    // The text as sent, only the blanks after the colon dropped.
    file = OpenAsUpdateCheck(session, server.Url("/padded"));
    EXPECT_TRUE(file->QueryInfo(HTTP_QUERY_CONTENT_LENGTH, length));
    EXPECT_STREQ(length, "0123  ");
    delete file;

    file = OpenAsUpdateCheck(session, server.Url("/nolength"));
    // The string is preset to "stale", so the check proves that a failed query clears it to empty
    // instead of leaving the old text.
    length = "stale";
    EXPECT_FALSE(file->QueryInfo(HTTP_QUERY_CONTENT_LENGTH, length));
    EXPECT_STREQ(length, "");
    // The numeric form of the query fails too when the header is missing.
    EXPECT_FALSE(file->QueryInfo(HTTP_QUERY_CONTENT_LENGTH, number));
    delete file;
    session.Close();

    auto requests = server.Requests();
    // There is one request per open, three in all, and each carries the no-cache headers whatever
    // the path.
    ASSERT_EQ(requests.size(), 3u);
    for (const auto &request : requests) {
        EXPECT_EQ(request.method, "GET");
        EXPECT_EQ(request.Header("User-Agent"), "QuillTestApp");
        EXPECT_EQ(request.Header("Cache-Control"), "no-cache");
        EXPECT_EQ(request.Header("Pragma"), "no-cache");
    }
    EXPECT_EQ(requests[0].path, "/update/p7/update.data");
}

TEST(InternetSession, ErrorStatusesAreAnswersWithTheirHeaders)
{
    TestHttpServer server;
    const int statuses[] = {304, 404, 410, 420, 500, 503};
    for (int code : statuses) {
        Response response;
        response.status = code;
        if (code != 304)
            response.body = std::string(code, 'e');
        else
            response.framing = Response::Framing::None;
        server.Route("/s" + std::to_string(code), response);
    }
    CInternetSession session;
    for (int code : statuses) {
        SCOPED_TRACE(code);
        CHttpFile *file = OpenAsUpdateCheck(session, server.Url("/s" + std::to_string(code)));
        ASSERT_NE(file, nullptr);
        CString status, length;
        EXPECT_TRUE(file->QueryInfo(HTTP_QUERY_STATUS_CODE, status));
        EXPECT_STREQ(status, std::to_string(code).c_str());
        EXPECT_EQ(file->QueryInfo(HTTP_QUERY_CONTENT_LENGTH, length), code != 304);
        if (code != 304) {
            EXPECT_STREQ(length, std::to_string(code).c_str());
        }
        delete file;
    }
}

TEST(InternetSession, FollowsRedirectsAndReportsTheFinalResponse)
{
    TestHttpServer server;
    // The chain is /old, then /middle by 301, then /new by 302. The status, length and disposition
    // queried afterwards are those of the last response.
    server.Redirect("/old", "/middle", 301);
    server.Redirect("/middle", "/new", 302);
    Response final;
    final.body = "new place";
    final.headers = {"Content-Disposition: attachment; filename=\"talk.mp4\""};
    server.Route("/new", final);

    CInternetSession session;
    CHttpFile *file = OpenAsUpdateCheck(session, server.Url("/old"));
    CString status, length, disposition;
    EXPECT_TRUE(file->QueryInfo(HTTP_QUERY_STATUS_CODE, status));
    EXPECT_STREQ(status, "200");
    EXPECT_TRUE(file->QueryInfo(HTTP_QUERY_CONTENT_LENGTH, length));
    EXPECT_STREQ(length, "9");
    EXPECT_TRUE(file->QueryInfo(HTTP_QUERY_CONTENT_DISPOSITION, disposition));
    EXPECT_STREQ(disposition, "attachment; filename=\"talk.mp4\"");
    // The zeroed 32-byte buffer leaves a terminator after the 9 bytes read, so EXPECT_STREQ can
    // compare it.
    char body[32] = {};
    EXPECT_EQ(file->Read(body, sizeof body), 9u);
    EXPECT_STREQ(body, "new place");
    delete file;

    auto requests = server.Requests();
    // Each hop is a separate request, so three are logged, in the order the chain was followed.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[1].path, "/middle");
    EXPECT_EQ(requests[2].path, "/new");
}

TEST(InternetSession, FailuresThrowInternetExceptions)
{
    // The time-outs are short, so every case fails well inside the 3000 ms bound checked for each
    // one. The silent route holds its headers for 20000 ms, far longer than that.
    ScopedTimeouts timeouts({1000, 1000, 500, 500});
    TestHttpServer server;
    Response silent;
    silent.headerDelayMs = 20000;
    server.Route("/silent", silent);
    // A redirect to itself never reaches an answer, so the session gives up with
    // ERROR_HTTP_REDIRECT_FAILED instead of looping.
    server.Redirect("/loop", "/loop");

    struct Case
    {
        const char *name;
        std::string url;
        DWORD error;
    };
    const Case cases[] = {
        {"refused port", "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/x",
         ERROR_INTERNET_CANNOT_CONNECT},
        {"no headers in time", server.Url("/silent"), ERROR_INTERNET_TIMEOUT},
        {"endless redirects", server.Url("/loop"), ERROR_HTTP_REDIRECT_FAILED},
        {"other scheme", "ftp://127.0.0.1/x", ERROR_INTERNET_UNRECOGNIZED_SCHEME},
        {"no address", "update.data", ERROR_INTERNET_INVALID_URL},
    };
    CInternetSession session;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto start = Clock::now();
        // When no exception is thrown, the returned file is deleted, and ThrownError gives 0.
        EXPECT_EQ(ThrownError([&] { delete session.OpenURL(c.url.c_str(), 1, 0x84000002); }),
                  c.error);
        EXPECT_LT(MsSince(start), 3000);
    }
}

TEST(InternetSession, CancellingEndsRequestsInProgressAndRefusesNewOnes)
{
    // One server each: a server serves one connection at a time.
    TestHttpServer server, silentServer;
    Response silent;
    silent.headerDelayMs = 30000;
    silentServer.Route("/silent", silent);
    // A body dripped at 10 bytes a second is still being read when the cancel comes, so the
    // reading thread is in the middle of a Read.
    Response drip{200, "", {}, std::string(300, 'd')};
    drip.dripBytesPerSecond = 10;
    server.Route("/drip", drip);
    CInternetSession session;
    // The body is opened on the main thread before cancelling. The reading thread then reads it.
    std::unique_ptr<CStdioFile> body(session.OpenURL(server.Url("/drip").c_str(), 1, 0x84000002));

    DWORD waitingError = 0, readingError = 0;
    std::thread waiting([&] {
        waitingError = ThrownError([&] {
            // The waiting request uses its own session. Its cancellation shows that
            // AfxCancelInternetRequests reaches requests of other sessions, not only one.
            CInternetSession other;
            delete other.OpenURL(silentServer.Url("/silent").c_str(), 1, 0x84000002);
        });
    });
    std::thread reading([&] {
        readingError = ThrownError([&] {
            char buffer[64];
            while (body->Read(buffer, sizeof buffer) > 0) {
            }
        });
    });
    // The test waits until the silent server has logged the request, so the cancel hits a request
    // in progress rather than one not yet sent.
    EXPECT_TRUE(
        WaitFor([&] { return silentServer.Requests().size() == 1; }, std::chrono::seconds(10)));
    AfxCancelInternetRequests(TRUE);
    waiting.join();
    reading.join();
    EXPECT_EQ(waitingError, ERROR_INTERNET_OPERATION_CANCELLED);
    EXPECT_EQ(readingError, ERROR_INTERNET_OPERATION_CANCELLED);
    // While cancelling is on, a new open is refused before it reaches the server. That is why the
    // drip server logs only the first request.
    EXPECT_EQ(ThrownError([&] { delete session.OpenURL(server.Url("/drip").c_str(), 1, 0); }),
              ERROR_INTERNET_OPERATION_CANCELLED);
    // Cancelling stays on until it is switched off here. Without this, every later open in the
    // process would fail.
    AfxCancelInternetRequests(FALSE);
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST(InternetDirect, ReadFillsTheBufferAndReportsShortBodies)
{
    TestHttpServer server;
    struct Case
    {
        const char *name;
        Response response;
        std::vector<DWORD> counts;
        bool endedWithFailure;
    };
    auto make = [](Response::Framing framing, std::string body, int drip,
                   std::vector<std::string> headers = {}) {
        Response response;
        response.framing = framing;
        response.body = std::move(body);
        response.dripBytesPerSecond = drip;
        response.headers = std::move(headers);
        return response;
    };
    // Each case gives the expected count of each read. The close-delimited 20000 bytes come as
    // 16384 then 20000 - 16384 = 3616, then 0. The short body gives its 1500 bytes, then a failed
    // read instead of 0. The empty body gives a single 0.
    const Case cases[] = {
        // Sent in pieces over half a second, still read in one piece.
        {"101 bytes dripped",
         make(Response::Framing::Length, std::string(101, 'a'), 200),
         {101, 0},
         false},
        {"2000 announced, 1500 sent",
         make(Response::Framing::None, std::string(1500, 'b'), 0, {"Content-Length: 2000"}),
         {1500},
         true},
        {"close-delimited",
         make(Response::Framing::None, std::string(20000, 'c'), 0),
         {16384, 3616, 0},
         false},
        {"chunked", make(Response::Framing::Chunked, std::string(300, 'd'), 1000), {300, 0}, false},
        {"empty", make(Response::Framing::Length, "", 0), {0}, false},
    };
    HINTERNET hSession = InternetOpenA("Agent1234", INTERNET_OPEN_TYPE_PRECONFIG_WITH_NO_AUTOPROXY,
                                       nullptr, nullptr, 0);
    ASSERT_NE(hSession, nullptr);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case re-routes the same path, so the responses before it are replaced.
        server.Route("/file", c.response);
        HINTERNET hUrl = InternetOpenUrlA(hSession, server.Url("/file").c_str(),
                                          "Accept: */*\r\n\r\n", 15, 0x84000100, 0);
        ASSERT_NE(hUrl, nullptr);
        ReadLog log = ReadAll(hUrl);
        EXPECT_EQ(log.counts, c.counts);
        EXPECT_EQ(log.endedWithFailure, c.endedWithFailure);
        EXPECT_EQ(log.body, c.response.body);
        EXPECT_TRUE(InternetCloseHandle(hUrl));
    }
    EXPECT_TRUE(InternetCloseHandle(hSession));
    // A handle closed once cannot be closed again, so the second close fails.
    EXPECT_FALSE(InternetCloseHandle(hSession));

    // The first request shows that the agent name of InternetOpenA, the Accept header passed in,
    // and both no-cache headers are sent.
    const auto request = server.Requests().front();
    EXPECT_EQ(request.Header("User-Agent"), "Agent1234");
    EXPECT_EQ(request.Header("Accept"), "*/*");
    EXPECT_EQ(request.Header("Pragma"), "no-cache");
    EXPECT_EQ(request.Header("Cache-Control"), "no-cache");
}

TEST(InternetDirect, QueryInfoAsNumberAndText)
{
    TestHttpServer server;
    server.Route("/sized", 200, std::string(101, 'x'));
    Response noLength;
    noLength.framing = Response::Framing::None;
    noLength.body = "abc";
    server.Route("/unsized", noLength);

    HINTERNET hSession = InternetOpenA("Agent", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    HINTERNET hUrl =
        InternetOpenUrlA(hSession, server.Url("/sized").c_str(), nullptr, 0, 0x84000100, 0);
    ASSERT_NE(hUrl, nullptr);
    DWORD length = 0, size = sizeof length;
    EXPECT_TRUE(HttpQueryInfoA(hUrl, HTTP_QUERY_CONTENT_LENGTH | HTTP_QUERY_FLAG_NUMBER, &length,
                               &size, nullptr));
    EXPECT_EQ(length, 101u);

    // Three bytes cannot hold "101" and its terminator. The query fails with
    // ERROR_INSUFFICIENT_BUFFER and sets textSize to the 4 bytes needed.
    char text[3];
    DWORD textSize = sizeof text;
    EXPECT_FALSE(HttpQueryInfoA(hUrl, HTTP_QUERY_CONTENT_LENGTH, text, &textSize, nullptr));
    EXPECT_EQ(AfxGetLastInternetError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(textSize, 4u);
    char big[16];
    DWORD bigSize = sizeof big;
    EXPECT_TRUE(HttpQueryInfoA(hUrl, HTTP_QUERY_CONTENT_LENGTH, big, &bigSize, nullptr));
    EXPECT_STREQ(big, "101");
    // On success the size excludes the terminator: "101" gives 3, where the too-small call asked
    // for 4.
    EXPECT_EQ(bigSize, 3u);
    InternetCloseHandle(hUrl);

    hUrl = InternetOpenUrlA(hSession, server.Url("/unsized").c_str(), nullptr, 0, 0x84000100, 0);
    length = 0;
    size = sizeof length;
    EXPECT_FALSE(HttpQueryInfoA(hUrl, HTTP_QUERY_CONTENT_LENGTH | HTTP_QUERY_FLAG_NUMBER, &length,
                                &size, nullptr));
    EXPECT_EQ(AfxGetLastInternetError(), ERROR_HTTP_HEADER_NOT_FOUND);
    // A failed numeric query leaves the output DWORD unchanged.
    EXPECT_EQ(length, 0u);
    InternetCloseHandle(hUrl);
    InternetCloseHandle(hSession);
}

TEST(InternetDirect, IdleTimeOutEndsAStalledBodyButNotASlowOne)
{
    // With these time-outs, a body silent for 20000 ms must fail with ERROR_INTERNET_TIMEOUT
    // within 2000 ms. A body whose gaps stay under the limit must still arrive whole however long
    // it takes.
    ScopedTimeouts timeouts({1000, 1000, 1000, 300});
    TestHttpServer server;
    Response stalled;
    stalled.body = "late";
    stalled.bodyDelayMs = 20000;
    server.Route("/stalled", stalled);
    Response slow;
    slow.body = std::string(10, 's');
    slow.dripBytesPerSecond = 20; // 2 bytes every 100 ms: 400 ms in all, gaps below 300 ms
    server.Route("/slow", slow);

    HINTERNET hSession = InternetOpenA("Agent", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
    HINTERNET hUrl = InternetOpenUrlA(hSession, server.Url("/stalled").c_str(), nullptr, 0, 0, 0);
    ASSERT_NE(hUrl, nullptr);
    auto start = Clock::now();
    ReadLog log = ReadAll(hUrl);
    EXPECT_TRUE(log.endedWithFailure);
    EXPECT_EQ(AfxGetLastInternetError(), ERROR_INTERNET_TIMEOUT);
    EXPECT_LT(MsSince(start), 2000);
    InternetCloseHandle(hUrl);

    hUrl = InternetOpenUrlA(hSession, server.Url("/slow").c_str(), nullptr, 0, 0, 0);
    ASSERT_NE(hUrl, nullptr);
    log = ReadAll(hUrl);
    EXPECT_FALSE(log.endedWithFailure);
    EXPECT_EQ(log.body, slow.body);
    InternetCloseHandle(hUrl);
    InternetCloseHandle(hSession);
}

TEST(InternetDirect, ServesFilesOfAFolder)
{
    TempProgramDir dir;
    // The file is written under pkg and served from that folder, so the name a.jpg in the address
    // maps to it. The string's length is given explicitly as 7.
    dir.writeFile("pkg\\a.jpg", std::string("PK\x03\x04zip", 7));
    TestHttpServer server;
    server.ServeFolder("/subtitles/3/", dir.path() / "pkg");

    HINTERNET hSession = InternetOpenA("Agent", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    HINTERNET hUrl =
        InternetOpenUrlA(hSession, server.Url("/subtitles/3/a.jpg").c_str(), nullptr, 0, 0, 0);
    ASSERT_NE(hUrl, nullptr);
    EXPECT_EQ(ReadAll(hUrl).body, std::string("PK\x03\x04zip", 7));
    InternetCloseHandle(hUrl);
    // A file missing from the folder still opens, with an answer whose status is 404, rather than
    // failing the open.
    hUrl = InternetOpenUrlA(hSession, server.Url("/subtitles/3/b.jpg").c_str(), nullptr, 0, 0, 0);
    char status[8];
    DWORD size = sizeof status;
    EXPECT_TRUE(HttpQueryInfoA(hUrl, HTTP_QUERY_STATUS_CODE, status, &size, nullptr));
    EXPECT_STREQ(status, "404");
    InternetCloseHandle(hUrl);
    InternetCloseHandle(hSession);
}

TEST(InternetDirect, ConnectedStateFollowsTheOverride)
{
    struct Case
    {
        int state;
        BOOL connected;
        DWORD flags;
    };
    for (const Case &c :
         {Case{0, FALSE, INTERNET_CONNECTION_OFFLINE}, Case{1, TRUE, INTERNET_CONNECTION_LAN}}) {
        SCOPED_TRACE(c.state);
        afxtest::SetInternetConnected(c.state);
        // The preset value shows whether the call really wrote flags.
        DWORD flags = 0xDEAD;
        EXPECT_EQ(InternetGetConnectedState(&flags, 0), c.connected);
        // The proxy bit is masked off, so only the offline or LAN flag is compared.
        EXPECT_EQ(flags & ~INTERNET_CONNECTION_PROXY, c.flags);
    }
    // The value -1 removes the override. The real state is then unknown, so only consistency is
    // checked: the flags read offline exactly when the call reports not connected.
    afxtest::SetInternetConnected(-1);
    DWORD flags = 0;
    BOOL connected = InternetGetConnectedState(&flags, 0);
    EXPECT_EQ(flags == INTERNET_CONNECTION_OFFLINE, !connected);
}

TEST(HostLookup, ResolvesLocalhostAndGivesUpOnUnknownNames)
{
    WSADATA data;
    EXPECT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);

    hostent *host = gethostbyname("localhost");
    ASSERT_NE(host, nullptr);
    ASSERT_NE(host->h_addr_list[0], nullptr);
    EXPECT_STREQ(inet_ntoa(*reinterpret_cast<in_addr *>(host->h_addr_list[0])), "127.0.0.1");
    // A dotted address needs no look-up and comes back as the same address.
    host = gethostbyname("10.1.2.3");
    ASSERT_NE(host, nullptr);
    EXPECT_STREQ(inet_ntoa(*reinterpret_cast<in_addr *>(host->h_addr_list[0])), "10.1.2.3");

    ScopedTimeouts timeouts({1500, 1000, 1000, 1000});
    auto start = Clock::now();
    // The name under .invalid and the empty name both give nullptr, within 2500 ms under the 1500
    // ms time-out.
    EXPECT_EQ(gethostbyname("no-such-host.quillmere.invalid"), nullptr);
    EXPECT_EQ(gethostbyname(""), nullptr);
    EXPECT_LT(MsSince(start), 2500);
}

TEST(HostSettings, DefaultsFileAndEnvironment)
{
    TempProgramDir dir;
    // Both variables are cleared first, so values from the surrounding environment cannot change
    // the defaults expected.
    unsetenv("QUILLMERE_HOST_UPDATESERVER");
    unsetenv("QUILLMERE_HOST_SUBTITLESERVER");
    EXPECT_STREQ(AfxGetServerHost(HOST_UPDATE_SERVER), "update.quillmere.invalid");
    // An unknown site name falls back to its lower-cased form plus ".invalid".
    EXPECT_STREQ(AfxGetServerHost("SomeOtherSite"), "someothersite.invalid");

    // The key updateserver matches in any case and with blanks around the "=". The subtitle value
    // has a scheme and a path, so it is not used.
    dir.writeFile("hosts.ini", "; test hosts\r\n[Hosts]\r\nupdateserver = localhost:8080\r\n"
                               "SubtitleServer=http://evil.example/x\r\n");
    EXPECT_STREQ(AfxGetServerHost(HOST_UPDATE_SERVER), "localhost:8080");
    // Not host[:port]: the default stays.
    EXPECT_STREQ(AfxGetServerHost(HOST_SUBTITLE_SERVER), "subtitles.quillmere.invalid");

    setenv("QUILLMERE_HOST_UPDATESERVER", "127.0.0.1:9", 1);
    EXPECT_STREQ(AfxGetServerHost(HOST_UPDATE_SERVER), "127.0.0.1:9");
    for (const char *bad : {"host:0", "host:70000", "a b", "user@host", "host/path", ""}) {
        SCOPED_TRACE(bad);
        setenv("QUILLMERE_HOST_UPDATESERVER", bad, 1);
        // An invalid environment value falls back to the hosts.ini setting, not to the built-in
        // default. The cases include port 0, a port above 65535, a blank, user@ and a path.
        EXPECT_STREQ(AfxGetServerHost(HOST_UPDATE_SERVER), "localhost:8080");
    }
    unsetenv("QUILLMERE_HOST_UPDATESERVER");

    EXPECT_STREQ(AfxGetHostPart("localhost:8080"), "localhost");
    EXPECT_EQ(AfxGetHostPort("localhost:8080"), 8080u);
    EXPECT_STREQ(AfxGetHostPart("update.quillmere.invalid"), "update.quillmere.invalid");
    // A setting without a port gives port 0 and the whole text as the host part.
    EXPECT_EQ(AfxGetHostPort("update.quillmere.invalid"), 0u);
}

TEST(HostSettings, ResolvedHostKeepsThePort)
{
    TestHttpServer server;
    server.Route("/update/p7/update.data", 200, "12345");
    const std::string setting = "localhost:" + std::to_string(server.Port());
    // The variable is removed right after resolving, before any check can end the test, so it
    // cannot reach later tests.
    setenv("QUILLMERE_HOST_UPDATESERVER", setting.c_str(), 1);
    CString resolved = AfxResolveServerHost(AfxGetServerHost(HOST_UPDATE_SERVER));
    unsetenv("QUILLMERE_HOST_UPDATESERVER");
    // The name is resolved but the port is kept, giving the same host setting the server reports
    // for itself.
    EXPECT_STREQ(resolved, server.HostSetting().c_str());
    EXPECT_STREQ(AfxResolveServerHost("127.0.0.1"), "127.0.0.1");

    CInternetSession session;
    CHttpFile *file = OpenAsUpdateCheck(session, "http://" + std::string(resolved.GetString())
                                                     + "/update/p7/update.data");
    CString length;
    EXPECT_TRUE(file->QueryInfo(HTTP_QUERY_CONTENT_LENGTH, length));
    EXPECT_STREQ(length, "5");
    delete file;
}

TEST(InternetDirect, WorkersRequestAndLookUpAtTheSameTime)
{
    TestHttpServer server;
    server.Route("/probe", 200, std::string(3000, 'w'));
    // The address by name goes through libcurl's own resolver as well.
    const std::string byName = "http://localhost:" + std::to_string(server.Port()) + "/probe";
    // The results vector is sized before the threads start, so each worker writes only its own
    // slot and nothing reallocates.
    std::vector<std::string> results(6);
    std::vector<std::thread> workers;
    for (size_t i = 0; i < results.size(); ++i) {
        workers.emplace_back([&, i] {
            // Workers 2 and 5 look up localhost. Workers 0 and 3 open the numeric address, and
            // workers 1 and 4 open the address by name, so all three kinds run at once.
            if (i % 3 == 2) {
                hostent *host = gethostbyname("localhost");
                results[i] =
                    host ? inet_ntoa(*reinterpret_cast<in_addr *>(host->h_addr_list[0])) : "none";
                return;
            }
            HINTERNET hSession =
                InternetOpenA("Agent", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
            HINTERNET hUrl = InternetOpenUrlA(
                hSession, i % 3 == 0 ? server.Url("/probe").c_str() : byName.c_str(), nullptr, 0,
                0x84000100, 0);
            results[i] = hUrl ? std::to_string(ReadAll(hUrl).body.size()) : "failed";
            InternetCloseHandle(hUrl);
            InternetCloseHandle(hSession);
        });
    }
    for (std::thread &worker : workers)
        worker.join();
    EXPECT_EQ(results,
              (std::vector<std::string>{"3000", "3000", "127.0.0.1", "3000", "3000", "127.0.0.1"}));

    // A look-up given up at once still ends cleanly on its own thread: an answer or none, never
    // a wrong one.
    ScopedTimeouts timeouts({0, 1000, 1000, 1000});
    for (int i = 0; i < 4; ++i) {
        // A look-up given up early may return nullptr. Only an answer that does come back is
        // checked.
        hostent *host = gethostbyname("localhost");
        if (host) {
            EXPECT_STREQ(inet_ntoa(*reinterpret_cast<in_addr *>(host->h_addr_list[0])),
                         "127.0.0.1");
        }
    }
}

TEST(InternetDirect, AddressBytesAreSentPercentEncoded)
{
    TestHttpServer server;
    struct Case
    {
        const char *path;
        const char *sent;
    };
    // Bytes outside the allowed set are sent as %XX. A %20 already present is kept as it is, and
    // the CR and LF are encoded too, so the injected text stays inside the path instead of
    // becoming a header.
    const Case cases[] = {
        {"/talks/a b.mp4", "/talks/a%20b.mp4"},
        {"/talks/字幕.mp4", "/talks/%D7%D6%C4%BB.mp4"},
        {"/s?wd=x\r\nX-Injected: 1", "/s?wd=x%0D%0AX-Injected:%201"},
        {"/already%20encoded", "/already%20encoded"},
    };
    HINTERNET hSession = InternetOpenA("Agent", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    for (const Case &c : cases) {
        HINTERNET hUrl = InternetOpenUrlA(hSession, (server.Url("") + c.path).c_str(), nullptr, 0,
                                          0x84000100, 0);
        EXPECT_NE(hUrl, nullptr) << c.sent;
        InternetCloseHandle(hUrl);
    }
    InternetCloseHandle(hSession);
    auto requests = server.Requests();
    // Requests are logged in the order sent, so request i is compared with case i.
    ASSERT_EQ(requests.size(), std::size(cases));
    for (size_t i = 0; i < requests.size(); ++i) {
        EXPECT_EQ(requests[i].path, cases[i].sent);
        EXPECT_FALSE(requests[i].HasHeader("X-Injected"));
    }
}

namespace {

TEST(EncodeUrlText, KeepsUnreservedBytesAndEncodesTheRestAsUtf8)
{
    // Unreserved ASCII is kept. Every other byte becomes %XX, including '%' itself, so "100%"
    // gives "100%25", unlike address encoding, which keeps an existing %20. The one non-ASCII
    // character becomes three escaped bytes.
    const std::pair<const char *, const char *> cases[] = {
        {"", ""},
        {"AZaz09-._~", "AZaz09-._~"},
        {"a b&跑", "a%20b%26%E8%B7%91"},
        {"100%'#?/+", "100%25%27%23%3F%2F%2B"},
    };
    for (const auto &[text, encoded] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(AfxEncodeUrlText(text), encoded);
    }
}

} // namespace
