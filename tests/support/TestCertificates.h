#pragma once
// A certificate authority and a server certificate it signs, made fresh with
// OpenSSL when a test starts, so no key is ever checked in.

#include <filesystem>
#include <string>

namespace warden::test {

struct TestCertificates {
    std::string caPem;    // the authority's certificate
    std::string leafPem;  // the server's certificate, signed by the authority
    std::string keyPem;   // the server's private key
};

// Makes an authority and a server certificate valid for `names` (an
// OpenSSL subjectAltName list, e.g. "IP:127.0.0.1,DNS:localhost"). Empty
// texts when OpenSSL failed.
TestCertificates MakeTestCertificates(const std::string& names);

}  // namespace warden::test
