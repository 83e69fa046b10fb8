// A stand-in update service for trying the program by hand: on loopback
// http, it offers each product one version above the one asked about, and
// serves a file of 256 KiB for every download address it gives out.

#include <json/json.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "support/LoopbackHttpServer.h"

namespace {

// Turns "+" into a space and "%XY" into the byte with hex value XY, so "a%20b+c" becomes "a b c".
std::string PercentDecoded(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::strtol(text.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::map<std::string, std::string> FormFields(const std::string& body) {
    std::map<std::string, std::string> fields;
    size_t at = 0;
    // Splits on "&" and then on the first "="; pairs without "=" are skipped and a repeated name
    // keeps its last value, so "app_key=k&version=3" gives two fields.
    while (at <= body.size()) {
        const size_t end = std::min(body.find('&', at), body.size());
        const std::string pair = body.substr(at, end - at);
        const size_t equals = pair.find('=');
        if (equals != std::string::npos) {
            fields[pair.substr(0, equals)] = PercentDecoded(pair.substr(equals + 1));
        }
        at = end + 1;
    }
    return fields;
}

warden::test::ScriptedAnswer Answer(const warden::test::ReceivedRequest& request,
                                    const std::string& base) {
    if (request.method == "GET" && request.target.rfind("/files/", 0) == 0) {
        // The same 256 KiB pattern is served for any name under /files/.
        std::string file(256 * 1024, '\0');
        for (size_t i = 0; i < file.size(); ++i) file[i] = static_cast<char>(i * 7 + 3);
        return {
            200, file, {"Content-Type: application/octet-stream"}, warden::test::AnswerFault::None};
    }
    if (request.method != "POST" || request.target != "/api/updates")
        return {404, "", {}, warden::test::AnswerFault::None};
    auto fields = FormFields(request.body);
    const std::string key = fields["app_key"];
    // A key containing "_1_" marks a device, whose version is read and written as hex padded to
    // four digits, so "00ff" becomes "0100"; other versions are decimal, "41" becoming "42".
    const bool device = key.find("_1_") != std::string::npos;
    const long local = std::strtol(fields["version"].c_str(), nullptr, device ? 16 : 10);
    // An empty or "NULL" key gets an empty JSON object.
    if (key == "NULL" || key.empty()) return {200, "{}", {}, warden::test::AnswerFault::None};
    char version[16];
    std::snprintf(version, sizeof version, device ? "%04lx" : "%ld", local + 1);
    // The model code is the text between the second and third underscores: "a_1_M01_x" gives
    // "M01".
    const size_t model = key.find('_', key.find('_') + 1) + 1;
    const std::string modelCode = key.substr(model, key.find('_', model) - model);
    Json::Value answer;
    answer["name"] = device ? modelCode : "AP";
    answer["version"] = version;
    answer["version_name"] = std::string("V") + version;
    answer["device_id"] = device ? 1 : 0;
    // The download address points back at this server's /files/ handler.
    answer["path"] = base + "/files/" + modelCode + ".bin";
    return {200,
            Json::writeString(Json::StreamWriterBuilder(), answer),
            {"Content-Type: application/json"},
            warden::test::AnswerFault::None};
}

}  // namespace

int main(int argc, char** argv) {
    // atoi yields 0 for non-numeric text, which the range check turns into the usage message.
    const int port = argc > 1 ? std::atoi(argv[1]) : 8642;
    if (port <= 0 || port > 65535) {
        std::fprintf(stderr, "usage: warden_update_server [PORT]\n");
        return 2;
    }
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // Blocked before the server's thread starts, so the thread inherits the mask and the signals
    // reach sigwait below; returning then destroys the server, which stops it.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    const std::string base = "http://127.0.0.1:" + std::to_string(port);
    warden::test::LoopbackHttpServer server(
        [&base](const warden::test::ReceivedRequest& request) { return Answer(request, base); },
        {.tls = false, .port = static_cast<uint16_t>(port)});
    if (!server.IsListening()) {
        std::fprintf(stderr, "warden_update_server: cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    std::printf("update service on %s/api/ (Ctrl+C ends it)\n", base.c_str());
    std::fflush(stdout);
    int received = 0;
    sigwait(&signals, &received);
    return 0;
}
