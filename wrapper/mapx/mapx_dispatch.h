// How every member of the map control's wrappers is made: the result's type and preset, the property calls, the
// method calls and the members that find their dispatch id by name. The driver is a COleDispatchDriver or, for the
// control itself, the CWnd that hosts it; both return at once when they hold no object, leaving the preset.
#pragma once

#include <kxlib/mapx.h>

#include <type_traits>

namespace KXLib300::mapx {

template <class T>
inline constexpr bool isWrapper = std::is_base_of_v<COleDispatchDriver, T>;

/// The VARTYPE of a result or property of C++ type T.
template <class T>
constexpr VARTYPE typeOf()
{
    if constexpr (isWrapper<T>)
        return VT_DISPATCH;
    else if constexpr (std::is_same_v<T, short>)
        return VT_I2;
    else if constexpr (std::is_same_v<T, long> || std::is_same_v<T, unsigned long> || std::is_same_v<T, unsigned int>)
        return VT_I4;
    else if constexpr (std::is_same_v<T, BOOL>)
        return VT_BOOL;
    else if constexpr (std::is_same_v<T, double>)
        return VT_R8;
    else if constexpr (std::is_same_v<T, CString>)
        return VT_BSTR;
    else if constexpr (std::is_same_v<T, VARIANT>)
        return VT_VARIANT;
    else
        return VT_CY;
}

/// What a result holds before the call, and keeps when nothing is attached.
template <class T>
T preset()
{
    if constexpr (std::is_same_v<T, short> || std::is_same_v<T, long> || std::is_same_v<T, double>)
        return T(-1);
    else if constexpr (std::is_same_v<T, VARIANT>) {
        VARIANT empty;
        VariantInit(&empty);
        return empty;
    } else
        return T{};
}

/// How a setter takes a property of type T.
template <class T>
using SetterArgument = std::conditional_t<
    std::is_same_v<T, CString>, LPCTSTR,
    std::conditional_t<std::is_same_v<T, CY>, const CY&, std::conditional_t<isWrapper<T>, LPDISPATCH, T>>>;

template <class Result, class Driver, class... Arguments>
Result invoke(Driver& driver, DISPID id, WORD flags, const char* codes, Arguments... arguments)
{
    const auto* parameters = reinterpret_cast<const BYTE*>(codes);
    if constexpr (std::is_void_v<Result>) {
        driver.InvokeHelper(id, flags, VT_EMPTY, nullptr, parameters, arguments...);
    } else if constexpr (isWrapper<Result>) {
        LPDISPATCH object = nullptr;
        driver.InvokeHelper(id, flags, VT_DISPATCH, &object, parameters, arguments...);
        return Result(object);
    } else {
        Result result = preset<Result>();
        driver.InvokeHelper(id, flags, typeOf<Result>(), &result, parameters, arguments...);
        return result;
    }
}

template <class Result, class Driver>
Result get(Driver& driver, DISPID id)
{
    return invoke<Result>(driver, id, DISPATCH_PROPERTYGET, nullptr);
}

template <class Type, class Driver>
void put(Driver& driver, DISPID id, SetterArgument<Type> value)
{
    if constexpr (std::is_same_v<Type, CY>)
        driver.SetProperty(id, VT_CY, &value);
    else
        driver.SetProperty(id, typeOf<Type>(), value);
}

/// The object's id for `name`, asked at every call; DISPID_UNKNOWN when nothing is attached or the object does not
/// say, so that the call that follows fails as for any unknown id.
DISPID idOfName(const COleDispatchDriver& driver, const char* name);

/// The low 32 bits of a device context, which the control takes as a 32-bit number.
inline long lowBits(void* handle)
{
    return static_cast<long>(reinterpret_cast<intptr_t>(handle));
}

} // namespace KXLib300::mapx

#define KX_MAPX_ARGUMENTS(...) __VA_OPT__(, ) __VA_ARGS__

#define KX_MAPX_GET(Class, Type, Name, id) \
    Type Class::Name() \
    { \
        return ::KXLib300::mapx::get<Type>(*this, id); \
    }

#define KX_MAPX_PROPERTY(Class, Type, Getter, Setter, id) \
    KX_MAPX_GET(Class, Type, Getter, id) \
    void Class::Setter(::KXLib300::mapx::SetterArgument<Type> value) \
    { \
        ::KXLib300::mapx::put<Type>(*this, id, value); \
    }

#define KX_MAPX_CALL(Class, Type, Name, id, flags, parameters, codes, ...) \
    Type Class::Name parameters \
    { \
        return ::KXLib300::mapx::invoke<Type>(*this, id, flags, codes KX_MAPX_ARGUMENTS(__VA_ARGS__)); \
    }

#define KX_MAPX_NAMED_GET(Class, Type, Name, name) \
    Type Class::Name() \
    { \
        return ::KXLib300::mapx::get<Type>(*this, ::KXLib300::mapx::idOfName(*this, name)); \
    }

#define KX_MAPX_NAMED_CALL(Class, Type, Name, name, flags, parameters, codes, ...) \
    Type Class::Name parameters \
    { \
        return ::KXLib300::mapx::invoke<Type>(*this, ::KXLib300::mapx::idOfName(*this, name), flags, \
                                              codes KX_MAPX_ARGUMENTS(__VA_ARGS__)); \
    }

#define KX_MAPX_CLSID(Class, ...) \
    const CLSID& Class::GetClsid() \
    { \
        static const CLSID id = __VA_ARGS__; \
        return id; \
    }
