/*
 * Gives network tests a local TLS peer whose certificates are generated on the spot, and a port
 * that never answers. A server is built by writing an authority and a server certificate to disk
 * and loading the latter; start() then binds a free port and runs the accept loop on its own
 * thread. Handlers run on the server's threads, so the gate flag and the request list they share
 * with the test are guarded by one mutex. Destruction opens the gate before stopping the server.
 */
#include "tests/support/fake_https_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

namespace testing_support {

namespace {

struct KeyDeleter {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct CertDeleter {
    void operator()(X509* c) const { X509_free(c); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyDeleter>;
using Cert = std::unique_ptr<X509, CertDeleter>;

// Turns a failed OpenSSL or file step into an exception naming that step.
void check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("test certificates: ") + what);
}

Key new_key() {
    Key key(EVP_EC_gen("P-256"));
    check(key != nullptr, "key");
    return key;
}

// Call this after the public key is set and before signing: "hash" is computed from the key, and
// the signature covers the extensions. For a self-signed certificate, pass the same one as cert
// and issuer.
void add_extension(X509* cert, X509* issuer, int nid, const std::string& value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
    check(ext != nullptr, "extension");
    X509_add_ext(cert, ext, -1);
    // X509_add_ext stored a copy, so this one is still ours to free.
    X509_EXTENSION_free(ext);
}

// Returns an unsigned certificate; the caller adds extensions and signs it. With a null issuer, it
// names itself as issuer.
Cert new_cert(EVP_PKEY* key, const std::string& common_name, X509* issuer, long serial) {
    Cert cert(X509_new());
    check(cert != nullptr, "certificate");
    // Versions count from zero: 2 means X.509 v3, which extensions require.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
    // Valid from an hour ago, which tolerates small clock differences, until two days from now.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 2 * 24 * 3600);
    X509_set_pubkey(cert.get(), key);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(common_name.c_str()),
                               -1, -1, 0);
    X509_set_issuer_name(cert.get(), issuer ? X509_get_subject_name(issuer) : name);
    return cert;
}

void write_key(const std::filesystem::path& file, EVP_PKEY* key) {
    FILE* f = std::fopen(file.c_str(), "wb");
    check(f != nullptr, "key file");
    // No cipher is given, so the key is written unencrypted and loads without a password.
    PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(f);
}

void write_cert(const std::filesystem::path& file, X509* cert) {
    FILE* f = std::fopen(file.c_str(), "wb");
    check(f != nullptr, "certificate file");
    PEM_write_X509(f, cert);
    std::fclose(f);
}

bool is_ip(const std::string& host) { return host.find_first_not_of("0123456789.") == std::string::npos; }

}  // namespace

TestCertificates make_test_certificates(const std::filesystem::path& dir, const std::vector<std::string>& hosts) {
    std::filesystem::create_directories(dir);
    Key ca_key = new_key();
    Cert ca = new_cert(ca_key.get(), "escape-room test authority", nullptr, 1);
    add_extension(ca.get(), ca.get(), NID_basic_constraints, "critical,CA:TRUE");
    add_extension(ca.get(), ca.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
    add_extension(ca.get(), ca.get(), NID_subject_key_identifier, "hash");
    // X509_sign returns the signature's size, or zero on failure.
    check(X509_sign(ca.get(), ca_key.get(), EVP_sha256()) > 0, "sign authority");

    Key server_key = new_key();
    Cert server = new_cert(server_key.get(), hosts.empty() ? "server" : hosts.front(), ca.get(), 2);
    std::string names;
    for (const std::string& host : hosts) {
        if (!names.empty()) names += ",";
        names += (is_ip(host) ? "IP:" : "DNS:") + host;
    }
    add_extension(server.get(), ca.get(), NID_basic_constraints, "critical,CA:FALSE");
    add_extension(server.get(), ca.get(), NID_ext_key_usage, "serverAuth");
    if (!names.empty()) add_extension(server.get(), ca.get(), NID_subject_alt_name, names);
    check(X509_sign(server.get(), ca_key.get(), EVP_sha256()) > 0, "sign server");

    TestCertificates files{dir / "ca.pem", dir / "server.pem", dir / "server-key.pem"};
    write_cert(files.ca_cert, ca.get());
    write_cert(files.server_cert, server.get());
    write_key(files.server_key, server_key.get());
    return files;
}

// certificates_ is declared before server_, so the PEM files exist when the server loads them.
FakeHttpsServer::FakeHttpsServer(const std::filesystem::path& dir, const std::vector<std::string>& hosts)
    : certificates_(make_test_certificates(dir, hosts)),
      server_(std::make_unique<httplib::SSLServer>(certificates_.server_cert.c_str(),
                                                   certificates_.server_key.c_str())) {
    if (!server_->is_valid()) throw std::runtime_error("fake server: bad certificate");
    // One request a connection: a kept-alive connection would hold the
    // server's stop for its keep-alive time.
    server_->set_keep_alive_max_count(1);
}

FakeHttpsServer::~FakeHttpsServer() {
    // A handler still waiting in stall() would keep the join below from finishing.
    release();
    // False if start() never ran; there is then nothing to stop.
    if (thread_.joinable()) {
        server_->stop();
        thread_.join();
    }
}

void FakeHttpsServer::start() {
    // The socket listens from here on: connections wait in its backlog
    // until the accept loop runs, so no wait for readiness is needed.
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("fake server: cannot bind");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // A stop before the accept loop runs would be lost; the loop starts at once.
    while (!server_->is_running()) std::this_thread::yield();
}

// Valid after start(); until then the port is 0.
std::string FakeHttpsServer::url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(port_) + path;
}

void FakeHttpsServer::stall() {
    std::unique_lock lock(mutex_);
    // The gate stays open once released, so later calls return at once. The predicate also covers
    // spurious wakeups.
    gate_.wait(lock, [this] { return released_; });
}

void FakeHttpsServer::release() {
    {
        // Changing the flag under the lock keeps a waiter from missing it between its check and
        // its sleep.
        std::lock_guard lock(mutex_);
        released_ = true;
    }
    gate_.notify_all();
}

// Rebuilds the query from the parsed parameters, which are sorted by key and decoded: "/a?y=2&x=1"
// is noted as "/a?x=1&y=2".
void FakeHttpsServer::note(const httplib::Request& request) {
    std::string target = request.path;
    std::string query;
    for (auto& [key, value] : request.params) query += (query.empty() ? "?" : "&") + key + "=" + value;
    std::lock_guard lock(mutex_);
    requests_.push_back(target + query);
}

// Returns a copy, so the caller can read it while handlers add more.
std::vector<std::string> FakeHttpsServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

SilentPort::SilentPort() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd_ < 0) throw std::runtime_error("silent port: socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free one; getsockname reads it back below.
    address.sin_port = 0;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd_, 16) != 0)
        throw std::runtime_error("silent port: bind");
    socklen_t length = sizeof address;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
}

SilentPort::~SilentPort() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace testing_support
