#include "engine/platform/android_bridge.h"

#include "engine/platform/android_player.h"
#include "engine/platform/platform_identity.h"

namespace engine::android {

namespace {

const char* kind_of(const JavaValue::Storage& v) {
    // The cases follow the order of the alternatives in JavaValue::Storage; reordering that
    // variant without this switch would put wrong type names into the messages.
    switch (v.index()) {
        case 0: return "null";
        case 1: return "boolean";
        case 2: return "long";
        case 3: return "double";
        case 4: return "String";
        default: return "Object";
    }
}

[[noreturn]] void wrong_type(const JavaValue::Storage& v, const char* wanted) {
    throw AndroidJavaException(std::string("java.lang.ClassCastException: ") + kind_of(v) + " is not a " + wanted);
}

// Java-side failures of a stand-in reach the caller as Java exceptions.
template <class Fn>
JavaValue forward_errors(const std::string& where, Fn&& fn) {
    try {
        return fn();
    } catch (const AndroidJavaException&) {
        // AndroidJavaException is itself a std::exception, so this handler must come first;
        // otherwise a message that already names its Java error would get the call's name in
        // front.
        throw;
    } catch (const std::exception& e) {
        throw AndroidJavaException(where + ": " + e.what());
    }
}

}  // namespace

bool JavaValue::is_null() const {
    if (std::holds_alternative<std::monostate>(v_)) return true;
    auto* object = std::get_if<JavaObjectRef>(&v_);
    // Null has two forms: no value at all, and an object reference that is empty, such as the
    // activity before the program sets one.
    return object && !*object;
}

bool JavaValue::as_bool() const {
    if (auto* b = std::get_if<bool>(&v_)) return *b;
    wrong_type(v_, "boolean");
}

int64_t JavaValue::as_int() const {
    if (auto* i = std::get_if<int64_t>(&v_)) return *i;
    wrong_type(v_, "long");
}

double JavaValue::as_double() const {
    if (auto* d = std::get_if<double>(&v_)) return *d;
    // Integers widen to double, but as_int() does not narrow: a stored 3 reads as 3.0 here, while
    // a stored 3.0 raises there.
    if (auto* i = std::get_if<int64_t>(&v_)) return static_cast<double>(*i);
    wrong_type(v_, "double");
}

const std::string& JavaValue::as_string() const {
    if (auto* s = std::get_if<std::string>(&v_)) return *s;
    wrong_type(v_, "String");
}

JavaObjectRef JavaValue::as_object() const {
    if (std::holds_alternative<std::monostate>(v_)) return nullptr;
    if (auto* o = std::get_if<JavaObjectRef>(&v_)) return *o;
    wrong_type(v_, "Object");
}

JavaValue JavaObject::call(const std::string& method, const JavaArgs&) { throw_no_such_method(class_name(), method); }

JavaValue JavaClass::call_static(const std::string& method, const JavaArgs&) {
    throw_no_such_method(class_name(), method);
}

JavaValue JavaClass::get_static(const std::string& field) { throw_no_such_field(class_name(), field); }

void throw_no_such_method(const std::string& class_name, const std::string& method) {
    throw AndroidJavaException("java.lang.NoSuchMethodError: no method \"" + method + "\" in class " + class_name);
}

void throw_no_such_field(const std::string& class_name, const std::string& field) {
    throw AndroidJavaException("java.lang.NoSuchFieldError: no field \"" + field + "\" in class " + class_name);
}

void expect_arity(const std::string& class_name, const std::string& method, const JavaArgs& args, size_t count) {
    if (args.size() != count)
        throw AndroidJavaException("java.lang.NoSuchMethodError: no method \"" + method + "\" of " +
                                   std::to_string(args.size()) + " arguments in class " + class_name);
}

AndroidRuntime& AndroidRuntime::instance() {
    static AndroidRuntime runtime;
    return runtime;
}

// Runs while the static in instance() is being initialised, so nothing called from here may go
// back through instance().
AndroidRuntime::AndroidRuntime() { register_class(kPlayerClass, std::make_shared<PlayerClass>()); }

std::shared_ptr<JavaClass> AndroidRuntime::register_class(const std::string& name, std::shared_ptr<JavaClass> cls) {
    auto& slot = classes_[name];
    // The old entry is moved out before the slot is overwritten. Passing null removes the name, so
    // the map never keeps a null class, and ScopedJavaClass relies on this to restore a name that
    // had no class before.
    auto previous = std::move(slot);
    slot = std::move(cls);
    if (!slot) classes_.erase(name);
    return previous;
}

void AndroidRuntime::unregister_class(const std::string& name) { classes_.erase(name); }

std::shared_ptr<JavaClass> AndroidRuntime::find(const std::string& name) const {
    auto it = classes_.find(name);
    return it == classes_.end() ? nullptr : it->second;
}

std::shared_ptr<JavaClass> AndroidRuntime::require(const std::string& name) const {
    // The platform is checked before the map, so a registered class still raises on other
    // platforms; find() skips this check.
    if (!platform::is_android_player())
        throw AndroidJavaException(std::string("no Java runtime on the ") +
                                   platform::to_string(platform::runtime_platform()) + " platform");
    auto cls = find(name);
    if (!cls) throw AndroidJavaException("java.lang.ClassNotFoundException: " + name);
    return cls;
}

JavaObjectRef AndroidRuntime::current_activity() const {
    // Goes through a class handle rather than reading activity_, so the platform check applies and
    // a replaced player class decides the answer.
    return AndroidJavaClass(kPlayerClass).get_static<JavaObjectRef>(kCurrentActivityField);
}

ScopedJavaClass::ScopedJavaClass(std::string name, std::shared_ptr<JavaClass> cls) : name_(std::move(name)) {
    previous_ = AndroidRuntime::instance().register_class(name_, std::move(cls));
}

// Nested scopes for one name must end in reverse order, since each puts back what it found: with A
// registered, then B and C scoped, ending C restores B and ending B restores A.
ScopedJavaClass::~ScopedJavaClass() { AndroidRuntime::instance().register_class(name_, std::move(previous_)); }

JavaValue AndroidJavaObject::call_value(const std::string& method, const JavaArgs& args) const {
    // Checked before the error text is built, because that already calls class_name() on the
    // object.
    if (!object_) throw AndroidJavaException("java.lang.NullPointerException: \"" + method + "\" called on null");
    return forward_errors(object_->class_name() + "." + method, [&] { return object_->call(method, args); });
}

AndroidJavaClass::AndroidJavaClass(std::string name) : name_(std::move(name)) {
    // The class found is dropped; this lookup only makes an unknown name fail at construction.
    AndroidRuntime::instance().require(name_);
}

JavaValue AndroidJavaClass::call_static_value(const std::string& method, const JavaArgs& args) const {
    // The local shared pointer keeps the class alive even if the call itself replaces or
    // unregisters it.
    auto cls = AndroidRuntime::instance().require(name_);
    return forward_errors(name_ + "." + method, [&] { return cls->call_static(method, args); });
}

JavaValue AndroidJavaClass::get_static_value(const std::string& field) const {
    auto cls = AndroidRuntime::instance().require(name_);
    return forward_errors(name_ + "." + field, [&] { return cls->get_static(field); });
}

}  // namespace engine::android
