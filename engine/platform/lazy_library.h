#pragma once
#include <atomic>
#include <cstddef>
#include <mutex>
#include <tuple>

namespace engine {

// A shared library the program does not link but opens the first time one of
// its functions is called, so that a run pays the dynamic loader only for
// what it uses (a headless run never maps the media or network stacks).
// Instances are constant-initialized globals; opening is thread-safe.
class LazyLibrary {
public:
    constexpr explicit LazyLibrary(const char* soname) : soname_(soname) {}
    LazyLibrary(const LazyLibrary&) = delete;
    LazyLibrary& operator=(const LazyLibrary&) = delete;

    // The address of `name`, the library opened when it is not. A library or
    // symbol that is missing ends the program with a message: the program was
    // built against it, like a link-time dependency.
    void* symbol(const char* name);
    // Opens the library now, ahead of its first call.
    void open();

private:
    const char* soname_;
    std::once_flag opened_;
    std::atomic<void*> handle_ = nullptr;
};

// The media and network libraries the engine calls.
extern LazyLibrary sdl_library;
extern LazyLibrary sdl_ttf_library;
extern LazyLibrary sdl_image_library;
extern LazyLibrary sdl_mixer_library;
extern LazyLibrary curl_library;

namespace lazy {

template <typename F>
struct Signature;
template <typename R, typename... A>
struct Signature<R(A...)> {
    using Result = R;
    using Pointer = R (*)(A...);
    static constexpr size_t arity = sizeof...(A);
    template <size_t I>
    using Arg = std::tuple_element_t<I, std::tuple<A...>>;
};

}  // namespace lazy
}  // namespace engine

// Defines the C function `name` (declared by the library's own header) with
// `n` parameters as a call through the address found on first use in `lib`.
#define ER_LAZY_ARG(name, i) ::engine::lazy::Signature<decltype(::name)>::template Arg<i>
#define ER_LAZY_PARAMS_0(name)
#define ER_LAZY_PARAMS_1(name) ER_LAZY_ARG(name, 0) a0
#define ER_LAZY_PARAMS_2(name) ER_LAZY_PARAMS_1(name), ER_LAZY_ARG(name, 1) a1
#define ER_LAZY_PARAMS_3(name) ER_LAZY_PARAMS_2(name), ER_LAZY_ARG(name, 2) a2
#define ER_LAZY_PARAMS_4(name) ER_LAZY_PARAMS_3(name), ER_LAZY_ARG(name, 3) a3
#define ER_LAZY_PARAMS_5(name) ER_LAZY_PARAMS_4(name), ER_LAZY_ARG(name, 4) a4
#define ER_LAZY_PARAMS_6(name) ER_LAZY_PARAMS_5(name), ER_LAZY_ARG(name, 5) a5
#define ER_LAZY_PARAMS_7(name) ER_LAZY_PARAMS_6(name), ER_LAZY_ARG(name, 6) a6
#define ER_LAZY_PARAMS_8(name) ER_LAZY_PARAMS_7(name), ER_LAZY_ARG(name, 7) a7
#define ER_LAZY_ARGS_0
#define ER_LAZY_ARGS_1 a0
#define ER_LAZY_ARGS_2 ER_LAZY_ARGS_1, a1
#define ER_LAZY_ARGS_3 ER_LAZY_ARGS_2, a2
#define ER_LAZY_ARGS_4 ER_LAZY_ARGS_3, a3
#define ER_LAZY_ARGS_5 ER_LAZY_ARGS_4, a4
#define ER_LAZY_ARGS_6 ER_LAZY_ARGS_5, a5
#define ER_LAZY_ARGS_7 ER_LAZY_ARGS_6, a6
#define ER_LAZY_ARGS_8 ER_LAZY_ARGS_7, a7

#define ER_LAZY_FUNCTION(lib, name, n)                                                                         \
    static_assert(::engine::lazy::Signature<decltype(::name)>::arity == n, #name " takes another count");    \
    extern "C" ::engine::lazy::Signature<decltype(::name)>::Result(name)(ER_LAZY_PARAMS_##n(name)) {         \
        using Lazy = ::engine::lazy::Signature<decltype(::name)>;                                          \
        static const Lazy::Pointer real = reinterpret_cast<Lazy::Pointer>(lib.symbol(#name));               \
        return real(ER_LAZY_ARGS_##n);                                                                     \
    }
