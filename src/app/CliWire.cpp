/*
 * Serialises command-line requests and answers as single-line JSON with jsoncpp and reads them
 * back, refusing text of any other shape. Encoding goes through OneLine and decoding through
 * Parse. CliFailure builds the exit-1 answer carrying the program's prefix.
 */
#include "app/CliWire.h"

#include <json/json.h>

#include <memory>

namespace warden {
namespace {

std::string OneLine(const Json::Value& value) {
    Json::StreamWriterBuilder builder;
    // With no indentation the writer emits no line breaks, and newlines inside strings stay
    // escaped.
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    return Json::writeString(builder, value);
}

std::optional<Json::Value> Parse(std::string_view text) {
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value value;
    std::string errors;
    // Malformed text gives nullopt; the parser's error text is dropped.
    if (!reader->parse(text.data(), text.data() + text.size(), &value, &errors)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

CliAnswer CliFailure(std::string_view message) {
    return {1, {}, "vdl-k42-warden: " + std::string(message) + "\n"};
}

std::string EncodeCliArguments(const std::vector<std::string>& args) {
    Json::Value array(Json::arrayValue);
    for (const auto& arg : args) array.append(arg);
    return OneLine(array);
}

std::optional<std::vector<std::string>> DecodeCliArguments(std::string_view json) {
    const auto value = Parse(json);
    if (!value || !value->isArray()) return std::nullopt;
    std::vector<std::string> args;
    for (const auto& item : *value) {
        // A single non-string element rejects the whole array, e.g. ["--list", 1].
        if (!item.isString()) return std::nullopt;
        args.push_back(item.asString());
    }
    return args;
}

std::string EncodeCliAnswer(const CliAnswer& answer) {
    Json::Value object(Json::objectValue);
    object["exit"] = answer.exitCode;
    object["stdout"] = answer.out;
    object["stderr"] = answer.err;
    return OneLine(object);
}

std::optional<CliAnswer> DecodeCliAnswer(std::string_view json) {
    const auto value = Parse(json);
    if (!value || !value->isObject()) return std::nullopt;
    const Json::Value& exitCode = (*value)["exit"];
    const Json::Value& out = (*value)["stdout"];
    const Json::Value& err = (*value)["stderr"];
    // The exit code must fit a process exit status of 0 to 255. A missing member reads as null and
    // fails its type check.
    if (!exitCode.isInt() || exitCode.asInt() < 0 || exitCode.asInt() > 255 || !out.isString() ||
        !err.isString()) {
        return std::nullopt;
    }
    return CliAnswer{exitCode.asInt(), out.asString(), err.asString()};
}

}  // namespace warden
