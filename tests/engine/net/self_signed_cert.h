/*
 * Generates a P-256 key and a certificate signed with that same key, keeps both in memory for as
 * long as the object lives, and can write the certificate, without the key, to a PEM file.
 */
#pragma once
// A throwaway self-signed certificate for 127.0.0.1, made at test time.
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace vorn_test {

struct SelfSignedCert {
    X509* cert = nullptr;
    EVP_PKEY* key = nullptr;

    SelfSignedCert() {
        key = EVP_EC_gen("P-256");
        cert = X509_new();
        if (!key || !cert) throw std::runtime_error("openssl allocation failed");
        // The version field counts from zero: 2 means X.509 v3, which extensions require.
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        // Validity starts a minute in the past, so a clock running slightly behind still accepts
        // it, and ends an hour from now.
        X509_gmtime_adj(X509_getm_notBefore(cert), -60);
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                                   -1, 0);
        X509_set_issuer_name(cert, name);
        X509V3_CTX context;
        X509V3_set_ctx_nodb(&context);
        X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
        X509_EXTENSION* san = X509V3_EXT_conf_nid(nullptr, &context, NID_subject_alt_name, "IP:127.0.0.1");
        // The certificate takes its own copy of the extension, so the local one is freed here.
        X509_add_ext(cert, san, -1);
        X509_EXTENSION_free(san);
        // Signing comes last because the signature covers the fields set above.
        if (X509_sign(cert, key, EVP_sha256()) == 0) throw std::runtime_error("signing failed");
    }
    ~SelfSignedCert() {
        X509_free(cert);
        EVP_PKEY_free(key);
    }
    // A copy would free the same two OpenSSL objects a second time.
    SelfSignedCert(const SelfSignedCert&) = delete;
    SelfSignedCert& operator=(const SelfSignedCert&) = delete;

    void writePem(const std::filesystem::path& file) const {
        std::FILE* out = std::fopen(file.c_str(), "w");
        if (!out) throw std::runtime_error("cannot write the certificate");
        PEM_write_X509(out, cert);
        std::fclose(out);
    }
};

}  // namespace vorn_test
