// The libcurl functions the program calls, opening the library on first use
// (see LazyLibrary).
#include <curl/curl.h>

#include <cstdarg>

#include "engine/platform/lazy_library.h"

using engine::curl_library;

// The number is the function's parameter count: curl_easy_init takes none, curl_multi_poll takes
// five. The two variadic functions cannot be described that way and are written out below.
ER_LAZY_FUNCTION(curl_library, curl_easy_cleanup, 1)
ER_LAZY_FUNCTION(curl_library, curl_easy_init, 0)
ER_LAZY_FUNCTION(curl_library, curl_easy_strerror, 1)
ER_LAZY_FUNCTION(curl_library, curl_free, 1)
ER_LAZY_FUNCTION(curl_library, curl_global_init, 1)
ER_LAZY_FUNCTION(curl_library, curl_multi_add_handle, 2)
ER_LAZY_FUNCTION(curl_library, curl_multi_cleanup, 1)
ER_LAZY_FUNCTION(curl_library, curl_multi_info_read, 2)
ER_LAZY_FUNCTION(curl_library, curl_multi_init, 0)
ER_LAZY_FUNCTION(curl_library, curl_multi_perform, 2)
ER_LAZY_FUNCTION(curl_library, curl_multi_poll, 5)
ER_LAZY_FUNCTION(curl_library, curl_multi_remove_handle, 2)
ER_LAZY_FUNCTION(curl_library, curl_multi_wakeup, 1)
ER_LAZY_FUNCTION(curl_library, curl_slist_append, 2)
ER_LAZY_FUNCTION(curl_library, curl_slist_free_all, 1)
ER_LAZY_FUNCTION(curl_library, curl_url, 0)
ER_LAZY_FUNCTION(curl_library, curl_url_cleanup, 1)
ER_LAZY_FUNCTION(curl_library, curl_url_get, 4)
ER_LAZY_FUNCTION(curl_library, curl_url_set, 4)

// The one argument after the option is passed on as the type its option
// number's range gives (as libcurl itself reads it).
extern "C" CURLcode(curl_easy_setopt)(CURL* handle, CURLoption option, ...) {
    // Looked up on the first call and kept; a static local is initialised once even when several
    // threads arrive together.
    static const auto real = reinterpret_cast<CURLcode (*)(CURL*, CURLoption, ...)>(curl_library.symbol("curl_easy_setopt"));
    va_list args;
    va_start(args, option);
    CURLcode result;
    // C++ cannot forward a variadic list, so the argument must be read with its exact type. Option
    // numbers are a type base plus an index: CURLOPT_NOSIGNAL is 99 and is read as long,
    // CURLOPT_URL is 10002 and is read as a pointer. The order of the tests matters, since each
    // one checks only the upper bound.
    if (option < CURLOPTTYPE_OBJECTPOINT) {
        long value = va_arg(args, long);
        result = real(handle, option, value);
    } else if (option < CURLOPTTYPE_FUNCTIONPOINT) {
        void* value = va_arg(args, void*);
        result = real(handle, option, value);
    } else if (option < CURLOPTTYPE_OFF_T) {
        using Callback = void (*)();
        Callback value = va_arg(args, Callback);
        result = real(handle, option, value);
    } else if (option < CURLOPTTYPE_BLOB) {
        curl_off_t value = va_arg(args, curl_off_t);
        result = real(handle, option, value);
    } else {
        void* value = va_arg(args, void*);
        result = real(handle, option, value);
    }
    va_end(args);
    return result;
}

// The parentheses around the name keep a macro of the same name in curl.h from expanding here.
extern "C" CURLcode(curl_easy_getinfo)(CURL* handle, CURLINFO info, ...) {
    static const auto real = reinterpret_cast<CURLcode (*)(CURL*, CURLINFO, ...)>(curl_library.symbol("curl_easy_getinfo"));
    va_list args;
    va_start(args, info);
    // The argument is a pointer to the caller's result, a long for one info and a curl_off_t for
    // another, so one pointer type serves.
    void* out = va_arg(args, void*);
    va_end(args);
    return real(handle, info, out);
}
