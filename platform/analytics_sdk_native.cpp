/*
 * Turns static calls on a Java analytics class into JSON records. call_static picks a branch by
 * method name, checks the argument count, builds one object marked with its "type" and hands it to
 * record. That stamps the time, keeps the object in memory and, when write_file is set, appends it
 * to the log file. In each branch record comes last, so a call that throws over its arguments
 * leaves no trace.
 */
#include "platform/analytics_sdk_native.h"

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/io/file_system.h"

namespace platform {

using engine::android::JavaArgs;
using engine::android::JavaValue;

namespace {
// Keeps a Java null as JSON null, so a missing id stays distinct from an empty one.
nlohmann::json text_or_null(const JavaValue& v) {
    if (v.is_null()) return nullptr;
    return v.as_string();
}
}  // namespace

std::filesystem::path AnalyticsSdkNative::log_file() {
    return engine::Engine::current().paths().persistent_data() / "analytics" / "events.jsonl";
}

void AnalyticsSdkNative::record(nlohmann::json line) {
    line["time"] = engine::Engine::current().time().realtime_since_startup();
    records_.push_back(line);
    if (!write_file) return;
    const std::filesystem::path file = log_file();
    // dump() without an indent escapes newlines inside strings, so one record is one line. A
    // failed write costs only a warning: the record is already in memory.
    if (!engine::files::append_text(file, line.dump() + '\n'))
        engine::log_warning("analytics: cannot write " + file.string());
}

JavaValue AnalyticsSdkNative::call_static(const std::string& method, const JavaArgs& args) {
    using engine::android::expect_arity;
    if (method == "setExceptionReportEnabled") {
        expect_arity(kClassName, method, args, 1);
        record({{"type", "exception_reporting"}, {"enabled", args[0].as_bool()}});
    } else if (method == "startSession") {
        expect_arity(kClassName, method, args, 2);
        record({{"type", "session"}, {"app_id", text_or_null(args[0])}, {"channel_id", text_or_null(args[1])}});
    } else if (method == "registerAccount") {
        expect_arity(kClassName, method, args, 3);
        record({{"type", "account"},
                {"account_id", args[0].as_string()},
                {"account_type", args[1].as_string()},
                {"name", args[2].as_string()}});
    } else if (method == "trackEvent") {
        expect_arity(kClassName, method, args, 3);
        // The false turns off the parser's own exceptions, so bad text surfaces as a Java
        // exception. Parsing first makes {"a":1} nest as an object, not as a quoted string.
        nlohmann::json parameters = nlohmann::json::parse(args[2].as_string(), nullptr, false);
        if (parameters.is_discarded()) throw engine::android::AndroidJavaException("trackEvent: parameters not JSON");
        record({{"type", "event"},
                {"event_id", args[0].as_string()},
                {"label", args[1].as_string()},
                {"parameters", parameters}});
    } else {
        engine::android::throw_no_such_method(kClassName, method);
    }
    return {};
}

}  // namespace platform
