/*
 * Accepts a single static method with one text argument and passes that text to the shared URL
 * opener, returning an empty value.
 */
#include "platform/velmor.h"

#include "engine/platform/url_opener.h"

namespace platform {

using namespace engine::android;

JavaValue Velmor::call_static(const std::string& method, const JavaArgs& args) {
    if (method != "OpenHpLink") throw_no_such_method(kClassName, method);
    expect_arity(kClassName, method, args, 1);
    engine::platform::UrlOpener::instance().open(args[0].as_string());
    return {};
}

}  // namespace platform
