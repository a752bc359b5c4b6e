/*
 * Turns member pointers into type-erased callbacks stored in a TypeInfo, so that code holding only
 * a Component and a name can set fields, fill injected references, use properties and call
 * methods. Each registering call appends an entry, or sets the order, and returns the binder for
 * chaining. When a callback runs, it casts the Component back to the bound class and converts data
 * through the codecs and value conversions of codec.h. The callbacks capture member pointers and
 * ids but never the binder, so a binder can be dropped once `bind` returns.
 */
#pragma once
#include <functional>
#include <string>
#include <tuple>
#include <type_traits>

#include "engine/reflect/codec.h"

namespace engine {

// Handed to a class's static `bind` to register what can be reached by name.
//   static void bind(ClassBinder<Foo>& b) {
//       b.field("speed", &Foo::speed).method("Init", &Foo::Init).order(-10);
//   }
template <class T>
class ClassBinder {
public:
    explicit ClassBinder(TypeInfo& info) : info_(info) {}

    // Takes over everything a base class registers (bind it into this type).
    template <class Base>
    ClassBinder& inherit() {
        static_assert(std::is_base_of_v<Base, T>);
        // Both binders write into the same TypeInfo, so the base's entries are appended to this
        // type's lists. An `order` set by the base overwrites one set before this call; call
        // `order` after `inherit` to keep the derived value.
        ClassBinder<Base> base(info_);
        Base::bind(base);
        return *this;
    }

    ClassBinder& order(int order) {
        info_.order = order;
        return *this;
    }

    template <class F, class C>
    ClassBinder& field(const std::string& name, F C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        // The type name is worked out now, at binding: a reference to a component class not yet
        // registered is listed as plain "Component".
        info_.fields.push_back({name, FieldCodec<F>::type_name(),
                                [member](Component& c, const nlohmann::json& j, FieldContext& ctx) {
                                    // References may be written into this member later, through
                                    // the context's deferred calls, so the component must stay
                                    // alive and in place until those have run.
                                    decode_field(self(c).*member, j, ctx);
                                }});
        return *this;
    }

    // A field filled from the scene's bindings under `id` before creation.
    template <class F, class C>
    ClassBinder& inject(const std::string& id, Weak<F> C::*member, const std::string& field_name = {}) {
        info_.injects.push_back({id, field_name.empty() ? id : field_name, [member, id](Component& c, const Value& v) {
                                     Weak<F>& slot = self(c).*member;
                                     // A node slot also accepts a component and then takes the
                                     // node that component sits on.
                                     if constexpr (std::is_same_v<F, Node>) {
                                         if (v.is_node()) slot = v.as_node();
                                         else if (v.is_component() && v.as_component()) slot = &v.as_component()->node();
                                     } else {
                                         F* found = nullptr;
                                         if (v.is_component()) found = dynamic_cast<F*>(v.as_component());
                                         else if (v.is_node() && v.as_node()) found = v.as_node()->template get_component<F>();
                                         // Thrown before the slot is assigned, so a null or
                                         // mismatched binding leaves the reference as it was.
                                         if (!found) throw ReflectError("binding \"" + id + "\" has the wrong type");
                                         slot = found;
                                     }
                                 }});
        return *this;
    }

    // Public methods: member functions of no argument or one.
    template <class M>
    ClassBinder& method(const std::string& name, M m) {
        add_method(name, m, true);
        return *this;
    }
    // Found by messages and delayed calls, not by public by-name calls.
    template <class M>
    ClassBinder& private_method(const std::string& name, M m) {
        add_method(name, m, false);
        return *this;
    }

    template <class G>
    ClassBinder& property(const std::string& name, G getter) {
        // The getter may be a member function, a data member or a callable taking T&. The empty
        // setter leaves the property without a way to write it.
        info_.properties.push_back({name, [getter](Component& c) { return to_value(std::invoke(getter, self(c))); }, {}});
        return *this;
    }

    template <class G, class S>
    ClassBinder& property(const std::string& name, G getter, S setter) {
        info_.properties.push_back({name, [getter](Component& c) { return to_value(std::invoke(getter, self(c))); },
                                    [setter](Component& c, const Value& v) {
                                        using Arg = typename setter_arg<S>::type;
                                        std::invoke(setter, self(c), from_value<Arg>(v));
                                    }});
        return *this;
    }

private:
    // In callbacks taken over through `inherit`, T is the base class, so the cast also succeeds
    // for components of derived classes.
    static T& self(Component& c) {
        auto* t = dynamic_cast<T*>(&c);
        if (!t) throw ReflectError("component is not a " + std::string(typeid(T).name()));
        return *t;
    }

    // Declared without a body: a setter that is not a non-const member function of one parameter
    // does not compile.
    template <class S>
    struct setter_arg;
    template <class R, class C, class A>
    struct setter_arg<R (C::*)(A)> {
        using type = A;
    };

    template <class M>
    struct method_traits;
    // Argument types are decayed because the converted value is held by value: a `const
    // std::string&` parameter is read as `std::string`. A noexcept method has a different pointer
    // type and matches neither form.
    template <class R, class C, class... A>
    struct method_traits<R (C::*)(A...)> {
        using result = R;
        using args = std::tuple<std::decay_t<A>...>;
    };
    template <class R, class C, class... A>
    struct method_traits<R (C::*)(A...) const> : method_traits<R (C::*)(A...)> {};

    template <class M>
    void add_method(const std::string& name, M m, bool is_public) {
        using Traits = method_traits<M>;
        using R = typename Traits::result;
        constexpr int arity = static_cast<int>(std::tuple_size_v<typename Traits::args>);
        static_assert(arity <= 1, "methods called by name take no argument or one");
        info_.methods.push_back({name, arity, is_public, [m](Component& c, const Value* arg) -> Value {
                                     auto call = [&]() -> R {
                                         // A method without parameters ignores any argument passed
                                         // to it.
                                         if constexpr (arity == 0) {
                                             return std::invoke(m, self(c));
                                         } else {
                                             if (!arg) throw ReflectError("missing argument");
                                             using A = std::tuple_element_t<0, typename Traits::args>;
                                             return std::invoke(m, self(c), from_value<A>(*arg));
                                         }
                                     };
                                     // A void result cannot be passed to `to_value`, so such a
                                     // call returns an empty Value.
                                     if constexpr (std::is_void_v<R>) {
                                         call();
                                         return {};
                                     } else {
                                         return to_value(call());
                                     }
                                 }});
    }

    TypeInfo& info_;
};

}  // namespace engine
