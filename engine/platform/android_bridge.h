#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace engine::android {

// An error raised on the Java side (unknown class or method, a failing
// call, no Java runtime at all), handed to the caller of the bridge.
class AndroidJavaException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class JavaObject;
using JavaObjectRef = std::shared_ptr<JavaObject>;

// A value that crosses the bridge: an argument or a result.
class JavaValue {
public:
    using Storage = std::variant<std::monostate, bool, int64_t, double, std::string, JavaObjectRef>;

    JavaValue() = default;
    JavaValue(bool v) : v_(v) {}
    JavaValue(int v) : v_(int64_t{v}) {}
    JavaValue(int64_t v) : v_(v) {}
    JavaValue(float v) : v_(double{v}) {}
    JavaValue(double v) : v_(v) {}
    JavaValue(const char* v) : v_(std::string(v)) {}
    JavaValue(std::string v) : v_(std::move(v)) {}
    JavaValue(JavaObjectRef v) : v_(std::move(v)) {}

    bool is_null() const;
    const Storage& storage() const { return v_; }

    // Typed reads; another type raises AndroidJavaException (as a call with
    // the wrong signature does on the Java side).
    bool as_bool() const;
    int64_t as_int() const;
    double as_double() const;
    const std::string& as_string() const;
    // A Java null reads as nullptr.
    JavaObjectRef as_object() const;

private:
    Storage v_;
};

using JavaArgs = std::vector<JavaValue>;

// An instance on the Java side (the activity, a file, ...).
class JavaObject {
public:
    virtual ~JavaObject() = default;
    virtual std::string class_name() const = 0;
    // Unknown methods raise AndroidJavaException.
    virtual JavaValue call(const std::string& method, const JavaArgs& args);
};

// A class on the Java side: its static methods and fields. The desktop
// build carries stand-ins for the classes the game calls; a test replaces
// one with a recording fake.
class JavaClass {
public:
    virtual ~JavaClass() = default;
    virtual std::string class_name() const = 0;
    virtual JavaValue call_static(const std::string& method, const JavaArgs& args);
    virtual JavaValue get_static(const std::string& field);
};

// The errors the Java side reports for a missing member or bad arguments.
[[noreturn]] void throw_no_such_method(const std::string& class_name, const std::string& method);
[[noreturn]] void throw_no_such_field(const std::string& class_name, const std::string& field);
// Raises unless `args` has exactly `count` values.
void expect_arity(const std::string& class_name, const std::string& method, const JavaArgs& args, size_t count);

// The engine's own player class: its static field "currentActivity" holds
// the running activity.
inline constexpr const char* kPlayerClass = "org.smallengine.player.GamePlayer";
inline constexpr const char* kCurrentActivityField = "currentActivity";

// The classes reachable by name. Only the Android player has a Java runtime:
// on every other platform each lookup raises, as it does there. The engine
// carries its player class; the program registers the stand-ins of every
// other class and the activity at start-up.
class AndroidRuntime {
public:
    static AndroidRuntime& instance();

    // Registers (or replaces) the stand-in for a class name; returns the one
    // it replaced.
    std::shared_ptr<JavaClass> register_class(const std::string& name, std::shared_ptr<JavaClass> cls);
    void unregister_class(const std::string& name);
    // The registered stand-in, or nullptr; no platform check.
    std::shared_ptr<JavaClass> find(const std::string& name) const;
    template <class T>
    std::shared_ptr<T> find_as(const std::string& name) const {
        return std::dynamic_pointer_cast<T>(find(name));
    }
    // The stand-in for a call: raises AndroidJavaException off Android or
    // for an unknown class.
    std::shared_ptr<JavaClass> require(const std::string& name) const;
    // The running activity, from the player class.
    JavaObjectRef current_activity() const;

    // The activity the player class hands out (null until the program sets one).
    void set_activity(JavaObjectRef activity) { activity_ = std::move(activity); }
    const JavaObjectRef& activity() const { return activity_; }

private:
    AndroidRuntime();
    std::map<std::string, std::shared_ptr<JavaClass>> classes_;
    JavaObjectRef activity_;
};

// Puts a stand-in in place of a class for a scope (tests' recording fakes)
// and restores the previous one.
class ScopedJavaClass {
public:
    ScopedJavaClass(std::string name, std::shared_ptr<JavaClass> cls);
    ~ScopedJavaClass();
    ScopedJavaClass(const ScopedJavaClass&) = delete;
    ScopedJavaClass& operator=(const ScopedJavaClass&) = delete;

private:
    std::string name_;
    std::shared_ptr<JavaClass> previous_;
};

namespace detail {
template <class R>
R convert(const JavaValue& v);
}

// A handle to a Java instance.
class AndroidJavaObject {
public:
    AndroidJavaObject() = default;
    explicit AndroidJavaObject(JavaObjectRef object) : object_(std::move(object)) {}

    explicit operator bool() const { return static_cast<bool>(object_); }
    const JavaObjectRef& get() const { return object_; }
    operator JavaValue() const { return JavaValue(object_); }

    JavaValue call_value(const std::string& method, const JavaArgs& args) const;
    template <class R = void, class... A>
    R call(const std::string& method, A&&... args) const {
        JavaValue result = call_value(method, JavaArgs{JavaValue(std::forward<A>(args))...});
        if constexpr (!std::is_void_v<R>) return detail::convert<R>(result);
    }

private:
    JavaObjectRef object_;
};

// A handle to a Java class by name. Creating it raises AndroidJavaException
// when the class cannot be found; each call looks the class up again, so a
// stand-in replaced later is the one called.
class AndroidJavaClass {
public:
    explicit AndroidJavaClass(std::string name);
    const std::string& name() const { return name_; }

    JavaValue call_static_value(const std::string& method, const JavaArgs& args) const;
    template <class R = void, class... A>
    R call_static(const std::string& method, A&&... args) const {
        JavaValue result = call_static_value(method, JavaArgs{JavaValue(std::forward<A>(args))...});
        if constexpr (!std::is_void_v<R>) return detail::convert<R>(result);
    }

    JavaValue get_static_value(const std::string& field) const;
    template <class R>
    R get_static(const std::string& field) const {
        return detail::convert<R>(get_static_value(field));
    }

private:
    std::string name_;
};

namespace detail {
template <class R>
R convert(const JavaValue& v) {
    if constexpr (std::is_same_v<R, JavaValue>) return v;
    else if constexpr (std::is_same_v<R, bool>) return v.as_bool();
    else if constexpr (std::is_integral_v<R>) return static_cast<R>(v.as_int());
    else if constexpr (std::is_floating_point_v<R>) return static_cast<R>(v.as_double());
    else if constexpr (std::is_same_v<R, std::string>) return v.as_string();
    else if constexpr (std::is_same_v<R, AndroidJavaObject>) return AndroidJavaObject(v.as_object());
    else if constexpr (std::is_same_v<R, JavaObjectRef>) return v.as_object();
    else static_assert(sizeof(R) == 0, "no conversion from a Java value");
}
}  // namespace detail

}  // namespace engine::android
