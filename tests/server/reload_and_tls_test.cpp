// Content documents are re-read when they change or on SIGHUP; with a certificate and key the
// server speaks HTTPS.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include <httplib.h>

#include "base/encryption.h"
#include "server_process.h"
#include "store_fixture.h"

namespace vorn::server::testing {
namespace {

namespace fs = std::filesystem;

// Logs in as a new device and reads the data document's version from the reply. Any status but 200
// gives -1, which equals no version written here, so a polling caller simply tries again.
int servedDataVersion(const ServerProcess& server) {
    Reply reply = server.post("login.php", Document{{"userIdDB", -1}, {"deviceId", "d"}});
    return reply.status == 200 ? reply.document["data"]["version"].get<int>() : -1;
}

// The empty subclasses give each group its own suite name, which the instantiations at the end
// refer to.
class ContentReload : public StoreTest {};
class Tls : public StoreTest {};

TEST_P(ContentReload, FollowsFileChangesAndSighup) {
    writeContent(dir.path() / "content", 1, 1, 1);
    ServerProcess server(dir.path(), withStore());
    ASSERT_EQ(servedDataVersion(server), 1);

    // A change on disk is seen within the check interval; poll for it, bounded.
    writeContent(dir.path() / "content", 2, 1, 1);
    // The loop ends at version 2 or after ten seconds. The assertion after it asks once more, so
    // running out of time shows up as a failure there.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (servedDataVersion(server) != 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_EQ(servedDataVersion(server), 2);

    // A broken file keeps the documents being served.
    std::ofstream(dir.path() / "content" / "ContentsData.json") << "{\"version\": ";
    // Cleared before the signal, because waitForLog() also matches lines already stored. A failure
    // logged earlier, when the broken file was first noticed, must not pass for the answer to this
    // SIGHUP.
    server.clearLog();
    server.signal(SIGHUP);
    ASSERT_TRUE(server.waitForLog("SIGHUP"));
    // The reply is not needed. The request gives the server an occasion to reload before the test
    // waits for the failure line.
    servedDataVersion(server);
    ASSERT_TRUE(server.waitForLog("content reload failed"));
    EXPECT_EQ(servedDataVersion(server), 2);

    // SIGHUP re-reads even when the file time did not move.
    writeContent(dir.path() / "content", 3, 1, 1);
    server.clearLog();
    server.signal(SIGHUP);
    ASSERT_TRUE(server.waitForLog("SIGHUP"));
    // Asked once, without polling: after the SIGHUP line the very next login must already carry
    // version 3.
    EXPECT_EQ(servedDataVersion(server), 3);
}

// A throw-away self-signed certificate for 127.0.0.1.
void writeSelfSigned(const fs::path& cert, const fs::path& key) {
    // The ASSERT macros in this helper return only from the helper, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    EVP_PKEY* pkey = EVP_EC_gen("P-256");
    ASSERT_NE(pkey, nullptr);
    X509* x509 = X509_new();
    ASN1_INTEGER_set(X509_get_serialNumber(x509), 1);
    // Valid from now for 3600 seconds, one hour.
    X509_gmtime_adj(X509_getm_notBefore(x509), 0);
    X509_gmtime_adj(X509_getm_notAfter(x509), 3600);
    X509_set_pubkey(x509, pkey);
    // This pointer belongs to the certificate: the entry added through it changes the certificate
    // in place, and it must not be freed separately.
    X509_NAME* name = X509_get_subject_name(x509);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    // An issuer equal to the subject makes the certificate self-signed. Signing comes last because
    // the signature covers the fields set before it.
    X509_set_issuer_name(x509, name);
    ASSERT_GT(X509_sign(x509, pkey, EVP_sha256()), 0);
    FILE* out = std::fopen(cert.c_str(), "w");
    PEM_write_X509(out, x509);
    std::fclose(out);
    out = std::fopen(key.c_str(), "w");
    // With no cipher given the key is written unencrypted, so the server can load it without a
    // passphrase.
    PEM_write_PrivateKey(out, pkey, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(out);
    // The certificate holds its own reference to the key, so both objects are released here.
    X509_free(x509);
    EVP_PKEY_free(pkey);
}

TEST_P(Tls, ServesHttpsWithCertificateAndKey) {
    ASSERT_NO_FATAL_FAILURE(writeSelfSigned(dir.path() / "cert.pem", dir.path() / "key.pem"));
    ServerProcess server(dir.path(), withStore({"--cert", (dir.path() / "cert.pem").string(), "--key",
                                      (dir.path() / "key.pem").string()}));

    httplib::SSLClient client("127.0.0.1", server.port());
    // No authority vouches for the self-signed certificate, so verification would end the
    // connection before any request.
    client.enable_server_certificate_verification(false);
    client.set_connection_timeout(5);
    client.set_read_timeout(10);
    // Builds the same body as ServerProcess::post() by hand, since that helper speaks plain HTTP
    // only.
    std::string body = "data=" + httplib::detail::encode_query_param(Encryption::Encrypt(
                                     Document{{"userIdDB", -1}, {"deviceId", "d"}}.dump()));
    auto result = client.Post("/login.php", body, "application/x-www-form-urlencoded");
    ASSERT_TRUE(result);
    ASSERT_EQ(result->status, 200);
    EXPECT_GT(Document::parse(Encryption::Decrypt(result->body))["userIdDB"].get<int>(), 0);

    // Plain HTTP on the same port gets no answer.
    EXPECT_EQ(server.postForm("login.php", body).status, 0);
}

TEST_P(Tls, HandshakeAndHeadersShareTheHeaderDeadline) {
    ASSERT_NO_FATAL_FAILURE(writeSelfSigned(dir.path() / "cert.pem", dir.path() / "key.pem"));
    // One second is far below the 5 s read timeout set further down, which lets the test tell the
    // two apart.
    std::ofstream(dir.path() / "settings.json") << R"({"header_timeout": 1})";
    ServerProcess server(dir.path(), withStore({"--cert", (dir.path() / "cert.pem").string(), "--key",
                                      (dir.path() / "key.pem").string(), "--config",
                                      (dir.path() / "settings.json").string()}));

    // A client that completes the handshake and then says nothing.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(server.port()));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    SSL_CTX* context = SSL_CTX_new(TLS_client_method());
    SSL* ssl = SSL_new(context);
    SSL_set_fd(ssl, fd);
    ASSERT_EQ(SSL_connect(ssl), 1);

    timeval wait{5, 0};
    // Keeps SSL_read() from blocking forever if the server leaves the connection open.
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof(wait));
    auto start = std::chrono::steady_clock::now();
    char byte;
    // Zero or less covers a close as well as a read that timed out, so the elapsed time has to
    // decide. A close after about 1 s is under 4.5 s; a read giving up takes about 5 s and fails
    // the check.
    EXPECT_LE(SSL_read(ssl, &byte, 1), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(4500))
        << "closed by the deadline, not by the read giving up";
    SSL_free(ssl);
    SSL_CTX_free(context);
    // SSL_set_fd() leaves the socket's ownership with the caller, so SSL_free() does not close it.
    close(fd);
}

// The exception comes from the ServerProcess constructor, which throws when the child never prints
// its listening line.
TEST_P(Tls, UnusableKeyIsAnOperatorError) {
    writeContent(dir.path() / "content", 1, 1, 1);
    std::ofstream(dir.path() / "bad.pem") << "not a certificate";
    EXPECT_THROW(ServerProcess(dir.path(), withStore({"--cert", (dir.path() / "bad.pem").string(), "--key",
                                            (dir.path() / "bad.pem").string()})),
                 std::runtime_error);
}

INSTANTIATE_TEST_SUITE_P(Stores, ContentReload, kBothBackends, backendName);
INSTANTIATE_TEST_SUITE_P(Stores, Tls, kBothBackends, backendName);

}  // namespace
}  // namespace vorn::server::testing
