#pragma once
// Scripted answers for the update tests' loopback service.

#include <string>
#include <utility>
#include <vector>

#include "support/LoopbackHttpServer.h"

namespace warden::test {

inline ScriptedAnswer Answer(int status, std::string body, AnswerFault fault = AnswerFault::None,
                             std::vector<std::string> headers = {}) {
    return ScriptedAnswer{status, std::move(body), std::move(headers), fault};
}

}  // namespace warden::test
