/*
 * Makes a fresh certificate authority and a server certificate it signs, both on new P-256 keys,
 * and returns them with the server key as PEM text. NewCertificate fills in serial, validity,
 * subject and issuer, adds extensions through AddExtension and signs; the authority is made first
 * because the server certificate needs its name and key. Any OpenSSL failure yields an empty
 * TestCertificates.
 */
#include "support/TestCertificates.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>

namespace warden::test {
namespace {

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Cert = std::unique_ptr<X509, decltype(&X509_free)>;

Key NewKey() {
    return Key(EVP_EC_gen("P-256"), &EVP_PKEY_free);
}

bool AddExtension(X509* cert, X509* issuer, int nid, const std::string& value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // Issuer and subject are set in the context so the "hash" and "keyid" values can be computed
    // from their keys.
    X509V3_set_ctx(&context, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
    if (extension == nullptr) return false;
    const bool added = X509_add_ext(cert, extension, -1) == 1;
    X509_EXTENSION_free(extension);
    return added;
}

// A certificate for `key` named `commonName`, signed by `issuerKey` as
// `issuer` (itself, an authority, when null); a server's is valid for
// `altNames`.
Cert NewCertificate(EVP_PKEY* key, const char* commonName, X509* issuer, EVP_PKEY* issuerKey,
                    long serial, const std::string& altNames) {
    Cert cert(X509_new(), &X509_free);
    if (!cert) return cert;
    // Version field 2 means X.509 v3, which the extensions added below require.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
    // Valid from one hour ago for seven days (604,800 seconds).
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 7L * 24 * 3600);
    X509_set_pubkey(cert.get(), key);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    // With no issuer the certificate names and signs itself, making it the authority.
    X509* signer = issuer != nullptr ? issuer : cert.get();
    X509_set_issuer_name(cert.get(), X509_get_subject_name(signer));
    const bool isCa = issuer == nullptr;
    const bool ok =
        AddExtension(cert.get(), signer, NID_basic_constraints,
                     isCa ? "critical,CA:TRUE" : "CA:FALSE") &&
        AddExtension(cert.get(), signer, NID_key_usage,
                     isCa ? "critical,keyCertSign,cRLSign" : "critical,digitalSignature") &&
        AddExtension(cert.get(), signer, NID_subject_key_identifier, "hash") &&
        (isCa || (AddExtension(cert.get(), signer, NID_authority_key_identifier, "keyid") &&
                  AddExtension(cert.get(), signer, NID_subject_alt_name, altNames)));
    // A failed extension or signature returns null rather than a partly built certificate.
    if (!ok || X509_sign(cert.get(), issuerKey, EVP_sha256()) == 0) cert.reset();
    return cert;
}

std::string ToPem(X509* cert) {
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), &BIO_free);
    PEM_write_bio_X509(bio.get(), cert);
    char* data = nullptr;
    // The memory buffer's contents are copied out before the BIO is freed.
    const long size = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, static_cast<size_t>(size));
}

std::string ToPem(EVP_PKEY* key) {
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), &BIO_free);
    PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr);
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, static_cast<size_t>(size));
}

}  // namespace

TestCertificates MakeTestCertificates(const std::string& names) {
    Key caKey = NewKey();
    Key leafKey = NewKey();
    if (!caKey || !leafKey) return {};
    // The authority gets serial 1 and is signed by its own key; the server gets serial 2 and is
    // signed by the authority's key.
    Cert ca = NewCertificate(caKey.get(), "WARDEN test authority", nullptr, caKey.get(), 1, {});
    if (!ca) return {};
    Cert leaf =
        NewCertificate(leafKey.get(), "WARDEN test server", ca.get(), caKey.get(), 2, names);
    if (!leaf) return {};
    return {ToPem(ca.get()), ToPem(leaf.get()), ToPem(leafKey.get())};
}

}  // namespace warden::test
