// Configuration fields declared once per class. A class lists its fields in a static template
// `Fields(f)`; that one list drives loading from level files (and anything else that walks fields):
//
//     template <class F>
//     static void Fields(F& f) {
//         Base::Fields(f);                       // a base class's fields come first
//         f("_valueName", &SaveableVariable::_valueName);
//         f("_maxValue", &SaveableVariable::_maxValue);
//     }
//
// Supported field types: bool, int, float, double, std::string, Vec2/Vec3/Vec4, Quat (Euler degrees
// [x, y, z] or a quaternion [x, y, z, w]), enums with an EnumNames specialisation (name or number),
// std::vector of any of these, plain structs with their own Fields, `const Template*` (a template
// name), and pointers to GameObject, to a component class or to an interface (an object path; the
// object must carry a component of that type; null leaves the pointer empty), and in the same way
// ObjectId and Ref<T> for objects that may go while the holder keeps them.
//
// A declaration may add what a usable value is, checked when a level loads (a fault fails the
// load naming the file, the object and the field):
//
//     f("_stackSize", &Machine::_stackSize, Range(1, 500));   // numbers (each of a list or vector)
//     f("_spot", &Machine::_spot, Required());                 // a reference or template, set
//     f("_colors", &Machine::_colors, NonEmpty());             // a list the code indexes
//     f("_slots", &Machine::_slots, Required() | NonEmpty());  // each entry set, and one at least
//
// Required and NonEmpty are checked once references are resolved, so they see the value the
// object wakes with; a class default that breaks the rule fails the load too. On a list of
// references, Required means every entry resolves to an object (none is null).
//
// A component that cannot work without a run-wide object (a singleton such as GameVariables)
// says so in the same list, and a level whose loaded world holds no such object, live on an
// active object, fails the load naming the component:
//
//     f(Needs<GameVariables>());
//
// A base class's needs come with its fields.
#pragma once

#include <array>
#include <cassert>
#include <climits>
#include <cmath>
#include <concepts>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/base/Math.h"
#include "platform/scene/FieldContext.h"
#include "platform/scene/FieldRule.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ObjectId.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Template.h"

namespace platform {

// Specialise for an enum used in fields: `static constexpr std::array names = {"NONE", "RED"};`
// giving the name of each value from 0 on.
template <class E>
struct EnumNames;

// Whether a loaded value keeps to a rule's range, and whether it is unset, by field type.
template <class M>
struct FieldRange {
    static constexpr bool kApplies = std::is_arithmetic_v<M> && !std::is_same_v<M, bool>;
    static bool Within(const M& value, const FieldRule& rule) {
        if constexpr (kApplies) {
            return static_cast<double>(value) >= rule.min && static_cast<double>(value) <= rule.max;
        } else {
            return true;
        }
    }
};
template <glm::length_t N>
struct FieldRange<glm::vec<N, float, glm::defaultp>> {
    static constexpr bool kApplies = true;
    static bool Within(const glm::vec<N, float, glm::defaultp>& value, const FieldRule& rule) {
        for (glm::length_t i = 0; i < N; ++i) {
            if (!FieldRange<float>::Within(value[i], rule))
                return false;
        }
        return true;
    }
};
template <class U>
struct FieldRange<std::vector<U>> {
    static constexpr bool kApplies = FieldRange<U>::kApplies;
    static bool Within(const std::vector<U>& value, const FieldRule& rule) {
        for (const U& element : value) {
            if (!FieldRange<U>::Within(element, rule))
                return false;
        }
        return true;
    }
};

template <class M>
struct FieldUnset {
    static constexpr bool kApplies = false;
    static bool Of(const M&) { return false; }
};
template <class U>
struct FieldUnset<U*> {
    static constexpr bool kApplies = true;
    static bool Of(U* const& value) { return value == nullptr; }
};
template <>
struct FieldUnset<ObjectId> {
    static constexpr bool kApplies = true;
    static bool Of(const ObjectId& value) { return !value; }
};
template <class U>
struct FieldUnset<Ref<U>> {
    static constexpr bool kApplies = true;
    static bool Of(const Ref<U>& value) { return !value; }
};
// A list of references: each entry must be set.
template <class U>
struct FieldUnset<std::vector<U>> {
    static constexpr bool kApplies = FieldUnset<U>::kApplies;
    // The index of the first entry not set, or -1.
    static std::ptrdiff_t FirstIn(const std::vector<U>& value) {
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (FieldUnset<U>::Of(value[i]))
                return static_cast<std::ptrdiff_t>(i);
        }
        return -1;
    }
};

struct FieldInfo {
    using Loader =
        std::function<void(void* object, const nlohmann::json& value, FieldContext& context)>;
    // The reason the field's value (after loading) breaks its rule, or an empty string.
    using Checker = std::function<std::string(const void* object)>;

    FieldInfo(std::string name, Loader load, Checker check = {}, FieldRule rule = {});
    // Out of line: g++ 12 at -O3 warns falsely (-Wstringop-overflow) about the string's move when
    // a vector of these grows inside a class's field list.
    FieldInfo(FieldInfo&& other) noexcept;
    FieldInfo& operator=(FieldInfo&& other) noexcept;
    FieldInfo(const FieldInfo& other);
    FieldInfo& operator=(const FieldInfo& other);
    ~FieldInfo();

    std::string name;
    // Reads a JSON value into the field of `object` (a pointer to the declaring class).
    Loader load;
    // Checks a Required or NonEmpty rule once references are resolved; empty without one. The
    // reason of a list entry starts with its index, "[2]: required".
    Checker check;
    // What the declaration says a usable value is.
    FieldRule rule;
};

template <class S>
bool CarriesRunWide(const GameObject& object) {
    static_assert(std::is_base_of_v<Component, S>);
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        const Component& component = object.component(i);
        if (!component.destroyed() && dynamic_cast<const S*>(&component) != nullptr)
            return true;
    }
    return false;
}

// "[2]: required". Out of line and without string concatenation: g++ 12 at -O3 warns falsely
// (-Wstringop-overflow) about one.
std::string UnsetEntryReason(std::size_t index);

template <class T>
struct FieldCodec;

// Collects the fields of class T.
template <class T>
class FieldList {
  public:
    template <class C, class M>
    requires std::is_base_of_v<C, T> FieldList& operator()(const char* name, M C::*member,
                                                           FieldRule rule = {}) {
        // A rule that cannot apply to the field's type is a mistake in the declaration.
        assert(!rule.ranged || FieldRange<M>::kApplies);
        assert(!rule.required || FieldUnset<M>::kApplies);
        FieldInfo::Checker check;
        if (rule.required || rule.nonEmpty) {
            check = [member, rule](const void* object) {
                (void)rule;  // a type neither rule can apply to reads neither
                const T& self = *static_cast<const T*>(object);
                const M& value = self.*member;
                if constexpr (requires { value.empty(); }) {
                    if (rule.nonEmpty && value.empty())
                        return std::string("needs at least one entry");
                }
                if constexpr (FieldUnset<M>::kApplies) {
                    if constexpr (requires { FieldUnset<M>::FirstIn(value); }) {
                        if (const std::ptrdiff_t i = FieldUnset<M>::FirstIn(value);
                            rule.required && i >= 0)
                            return UnsetEntryReason(static_cast<std::size_t>(i));
                    } else {
                        if (rule.required && FieldUnset<M>::Of(value))
                            return std::string("required");
                    }
                }
                return std::string();
            };
        }
        fields_.push_back(FieldInfo{
            name,
            [member, rule](void* object, const nlohmann::json& value, FieldContext& context) {
                T& self = *static_cast<T*>(object);
                FieldCodec<M>::Load(self.*member, value, context);
                if (rule.ranged && !FieldRange<M>::Within(self.*member, rule))
                    context.Fail("out of range (" + RangeText(rule) + ")");
            },
            std::move(check), rule});
        return *this;
    }

    // A run-wide object the class needs.
    FieldList& operator()(RunWideNeed need) {
        needs_.push_back(need);
        return *this;
    }

    std::vector<FieldInfo>& fields() { return fields_; }
    std::vector<RunWideNeed>& needs() { return needs_; }

  private:
    std::vector<FieldInfo> fields_;
    std::vector<RunWideNeed> needs_;
};

template <class T>
concept DeclaresFields = requires(FieldList<T>& f) {
    T::Fields(f);
};

template <class T>
std::vector<FieldInfo> FieldsOf() {
    FieldList<T> list;
    if constexpr (DeclaresFields<T>)
        T::Fields(list);
    return std::move(list.fields());
}

// Loads `value` (a JSON object) into `object` by the fields of T, rejecting unknown keys. Keys in
// `reserved` are skipped (such as a component's "type").
void LoadFields(const std::vector<FieldInfo>& fields, void* object, const nlohmann::json& value,
                FieldContext& context, std::initializer_list<std::string_view> reserved = {});

template <>
struct FieldCodec<bool> {
    static void Load(bool& out, const nlohmann::json& v, FieldContext& c) {
        if (!v.is_boolean())
            c.Fail("expected true or false");
        out = v.get<bool>();
    }
};

template <>
struct FieldCodec<int> {
    static void Load(int& out, const nlohmann::json& v, FieldContext& c) {
        if (!v.is_number_integer())
            c.Fail("expected an integer");
        // Unsigned values past LLONG_MAX would wrap into range as negative numbers.
        if (v.is_number_unsigned() && v.get<unsigned long long>() > INT_MAX) {
            c.Fail("integer out of range");
        }
        const auto n = v.get<long long>();
        if (n < INT_MIN || n > INT_MAX)
            c.Fail("integer out of range");
        out = static_cast<int>(n);
    }
};

template <class F>
requires std::is_floating_point_v<F>
struct FieldCodec<F> {
    static void Load(F& out, const nlohmann::json& v, FieldContext& c) {
        if (!v.is_number())
            c.Fail("expected a number");
        out = v.get<F>();
        // A double beyond a float's range turns into infinity.
        if (!std::isfinite(out))
            c.Fail("number out of range");
    }
};

template <>
struct FieldCodec<std::string> {
    static void Load(std::string& out, const nlohmann::json& v, FieldContext& c) {
        if (!v.is_string())
            c.Fail("expected a string");
        out = v.get<std::string>();
    }
};

template <int N>
void LoadFloats(float* out, const nlohmann::json& v, FieldContext& c) {
    if (!v.is_array() || v.size() != N)
        c.Fail(std::string("expected an array of ").append(std::to_string(N)).append(" numbers"));
    for (int i = 0; i < N; ++i) {
        if (!v[i].is_number())
            c.Fail(
                std::string("expected an array of ").append(std::to_string(N)).append(" numbers"));
        out[i] = v[i].get<float>();
        if (!std::isfinite(out[i]))
            c.Fail("number out of range");
    }
}

template <glm::length_t N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
    static void Load(glm::vec<N, float, glm::defaultp>& out, const nlohmann::json& v,
                     FieldContext& c) {
        LoadFloats<N>(&out[0], v, c);
    }
};

template <>
struct FieldCodec<Quat> {
    static void Load(Quat& out, const nlohmann::json& v, FieldContext& c);
};

template <class E>
requires std::is_enum_v<E>
struct FieldCodec<E> {
    static void Load(E& out, const nlohmann::json& v, FieldContext& c) {
        const auto& names = EnumNames<E>::names;
        if (v.is_string()) {
            const std::string& s = v.get_ref<const std::string&>();
            for (std::size_t i = 0; i < names.size(); ++i) {
                if (s == names[i]) {
                    out = static_cast<E>(i);
                    return;
                }
            }
        } else if (v.is_number_integer()) {
            const auto n = v.get<long long>();
            if (n >= 0 && n < static_cast<long long>(names.size())) {
                out = static_cast<E>(n);
                return;
            }
        }
        std::string list;
        for (const char* n : names)
            list += (list.empty() ? "" : ", ") + std::string(n);
        c.Fail("expected one of " + list);
    }
};

template <class U>
struct FieldCodec<std::vector<U>> {
    static void Load(std::vector<U>& out, const nlohmann::json& v, FieldContext& c) {
        if (!v.is_array())
            c.Fail("expected an array");
        out.clear();
        out.resize(v.size());  // elements keep their addresses for deferred references
        for (std::size_t i = 0; i < v.size(); ++i) {
            c.PushField(IndexField(i));
            FieldCodec<U>::Load(out[i], v[i], c);
            c.PopField();
        }
    }
};

// A list of flags ([true, false, true]); std::vector<bool> packs its bits, so it has its own codec.
template <>
struct FieldCodec<std::vector<bool>> {
    static void Load(std::vector<bool>& out, const nlohmann::json& v, FieldContext& c) {
        if (!v.is_array())
            c.Fail("expected an array");
        out.clear();
        for (std::size_t i = 0; i < v.size(); ++i) {
            c.PushField(IndexField(i));
            bool flag = false;
            FieldCodec<bool>::Load(flag, v[i], c);
            out.push_back(flag);
            c.PopField();
        }
    }
};

template <>
struct FieldCodec<const Template*> {
    static void Load(const Template*& out, const nlohmann::json& v, FieldContext& c) {
        if (v.is_null()) {
            out = nullptr;
            return;
        }
        if (!v.is_string())
            c.Fail("expected a template name");
        out = c.FindTemplate(v.get_ref<const std::string&>());
        if (!out)
            c.Fail("no template named \"" + v.get<std::string>() + "\"");
    }
};

template <>
struct FieldCodec<GameObject*> {
    static void Load(GameObject*& out, const nlohmann::json& v, FieldContext& c) {
        out = nullptr;
        if (v.is_null())
            return;
        if (!v.is_string())
            c.Fail("expected an object path");
        c.ResolveObject(v.get_ref<const std::string&>(), [&out](GameObject& o) {
            out = &o;
            return std::string();
        });
    }
};

template <>
struct FieldCodec<ObjectId> {
    static void Load(ObjectId& out, const nlohmann::json& v, FieldContext& c) {
        out = {};
        if (v.is_null())
            return;
        if (!v.is_string())
            c.Fail("expected an object path");
        c.ResolveObject(v.get_ref<const std::string&>(), [&out](GameObject& o) {
            out = o.id();
            return std::string();
        });
    }
};

template <class U>
struct FieldCodec<Ref<U>> {
    static void Load(Ref<U>& out, const nlohmann::json& v, FieldContext& c) {
        out = {};
        if (v.is_null())
            return;
        if (!v.is_string())
            c.Fail("expected an object path");
        c.ResolveObject(v.get_ref<const std::string&>(), [&out](GameObject& o) {
            U* found = o.GetComponent<U>();
            out = Ref<U>(found);
            return found ? std::string()
                         : std::string("the object has no component of the needed type");
        });
    }
};

// A component or interface on the referenced object.
template <class U>
requires std::is_class_v<U> &&
    (!std::is_same_v<U, GameObject>)&&(!std::is_same_v<U, const Template>)struct FieldCodec<U*> {
    static void Load(U*& out, const nlohmann::json& v, FieldContext& c) {
        out = nullptr;
        if (v.is_null())
            return;
        if (!v.is_string())
            c.Fail("expected an object path");
        c.ResolveObject(v.get_ref<const std::string&>(), [&out](GameObject& o) {
            out = o.GetComponent<U>();
            return out ? std::string()
                       : std::string("the object has no component of the needed type");
        });
    }
};

// A plain struct with its own Fields, written as a JSON object.
template <class S>
requires DeclaresFields<S> &&(!std::is_base_of_v<Component, S>)struct FieldCodec<S> {
    static void Load(S& out, const nlohmann::json& v, FieldContext& c) {
        static const std::vector<FieldInfo> fields = FieldsOf<S>();
        LoadFields(fields, &out, v, c);
    }
};

}  // namespace platform
