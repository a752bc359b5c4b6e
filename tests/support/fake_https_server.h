#pragma once
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

namespace testing_support {

// A certificate authority and a server certificate signed by it, made now
// into `dir` (PEM files; nothing is committed). The server certificate names
// the given hosts (IP addresses or DNS names).
struct TestCertificates {
    std::filesystem::path ca_cert;
    std::filesystem::path server_cert;
    std::filesystem::path server_key;
};
TestCertificates make_test_certificates(const std::filesystem::path& dir,
                                        const std::vector<std::string>& hosts = {"127.0.0.1", "localhost"});

// A local HTTPS server on 127.0.0.1 (cpp-httplib) with its own certificate
// authority. Register handlers on server() before start(). A handler can
// stall on the gate until the test ends; the server stops when it goes.
class FakeHttpsServer {
public:
    explicit FakeHttpsServer(const std::filesystem::path& dir,
                             const std::vector<std::string>& hosts = {"127.0.0.1", "localhost"});
    ~FakeHttpsServer();
    FakeHttpsServer(const FakeHttpsServer&) = delete;
    FakeHttpsServer& operator=(const FakeHttpsServer&) = delete;

    httplib::SSLServer& server() { return *server_; }
    void start();
    int port() const { return port_; }
    // "https://127.0.0.1:<port>" + path.
    std::string url(const std::string& path) const;
    const std::filesystem::path& ca_file() const { return certificates_.ca_cert; }

    // Blocks the calling handler until release() or the end of the server.
    void stall();
    void release();
    // Requests received so far (path with query), in order.
    std::vector<std::string> requests() const;
    void note(const httplib::Request& request);

private:
    TestCertificates certificates_;
    std::unique_ptr<httplib::SSLServer> server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable gate_;
    bool released_ = false;
    std::vector<std::string> requests_;
};

// A TCP port on 127.0.0.1 that takes connections into its backlog and never
// answers: a TLS handshake with it never completes.
class SilentPort {
public:
    SilentPort();
    ~SilentPort();
    SilentPort(const SilentPort&) = delete;
    SilentPort& operator=(const SilentPort&) = delete;
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

}  // namespace testing_support
