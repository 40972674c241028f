// Scoped owners of Windows resources. Their clean-up leaves the thread's last error as it was, so a function may
// return a failure through any number of them.
#pragma once

#include <kxframe/win32.h>

#include <utility>

namespace afx {

using Microsoft::WRL::ComPtr;

/// `object`'s interface `Interface`; empty when it has none or `object` is null.
template <class Interface>
ComPtr<Interface> queryInterface(IUnknown* object)
{
    ComPtr<Interface> result;
    if (object)
        object->QueryInterface(__uuidof(Interface), reinterpret_cast<void**>(result.GetAddressOf()));
    return result;
}

/// Puts the thread's last error back when the scope ends.
class KeepLastError
{
public:
    KeepLastError() = default;
    KeepLastError(const KeepLastError&) = delete;
    ~KeepLastError() { SetLastError(m_error); }

private:
    DWORD m_error = GetLastError();
};

/// Runs an action, which must not throw, when the scope ends.
template <class Action>
class [[nodiscard]] ScopeExit
{
public:
    explicit ScopeExit(Action action) : m_action(std::move(action)) {}
    ScopeExit(const ScopeExit&) = delete;
    ~ScopeExit()
    {
        if (m_armed) {
            const KeepLastError keep;
            m_action();
        }
    }

    void dismiss() { m_armed = false; }

private:
    Action m_action;
    bool m_armed = true;
};

/// Gives a variable another value until the scope ends.
template <class T>
class [[nodiscard]] ScopedValue
{
public:
    template <class Value>
    ScopedValue(T& variable, Value&& value)
        : m_variable(variable), m_previous(std::exchange(variable, std::forward<Value>(value)))
    {}
    ScopedValue(const ScopedValue&) = delete;
    ~ScopedValue() { m_variable = std::move(m_previous); }

private:
    T& m_variable;
    T m_previous;
};

/// Sole owner of a handle that `close` releases. Null and INVALID_HANDLE_VALUE both count as empty.
template <class Handle, auto close>
class Unique
{
public:
    Unique() = default;
    explicit Unique(Handle handle) : m_handle(handle) {}
    Unique(Unique&& other) noexcept : m_handle(other.release()) {}
    Unique& operator=(Unique&& other) noexcept
    {
        reset(other.release());
        return *this;
    }
    ~Unique() { reset(); }

    Handle get() const { return m_handle; }
    explicit operator bool() const { return m_handle && static_cast<const void*>(m_handle) != INVALID_HANDLE_VALUE; }
    Handle release() { return std::exchange(m_handle, nullptr); }

    void reset(Handle handle = nullptr)
    {
        if (*this) {
            const KeepLastError keep;
            close(m_handle);
        }
        m_handle = handle;
    }

    /// Empties the owner and lends its place to a function that returns a handle through a pointer.
    Handle* put()
    {
        reset();
        return &m_handle;
    }

private:
    Handle m_handle = nullptr;
};

using UniqueHandle = Unique<HANDLE, CloseHandle>;
using UniqueModule = Unique<HMODULE, FreeLibrary>;
using UniqueKey = Unique<HKEY, RegCloseKey>;
using UniqueGlobal = Unique<HGLOBAL, GlobalFree>;
using UniqueBstr = Unique<BSTR, SysFreeString>;
using UniqueDC = Unique<HDC, DeleteDC>;
template <class Handle>
using UniqueGdi = Unique<Handle, DeleteObject>;
template <class T>
using UniqueLocal = Unique<T*, LocalFree>;
template <class T>
using UniqueTaskMemory = Unique<T*, CoTaskMemFree>;

/// Keeps a global memory block locked. `get` is null for a null or empty block.
template <class T = BYTE>
class GlobalView
{
public:
    explicit GlobalView(HGLOBAL block) : m_block(block), m_data(static_cast<T*>(block ? GlobalLock(block) : nullptr)) {}
    GlobalView(const GlobalView&) = delete;
    ~GlobalView()
    {
        const KeepLastError keep;
        if (m_data)
            GlobalUnlock(m_block);
    }

    T* get() const { return m_data; }
    T* operator->() const { return m_data; }
    explicit operator bool() const { return m_data != nullptr; }
    SIZE_T size() const { return m_data ? GlobalSize(m_block) : 0; }

private:
    HGLOBAL m_block;
    T* m_data;
};

/// Keeps a GDI object selected. A null object selects nothing.
class [[nodiscard]] Selection
{
public:
    Selection(HDC dc, HGDIOBJ object) : m_dc(dc), m_previous(object ? ::SelectObject(dc, object) : nullptr) {}
    Selection(const Selection&) = delete;
    ~Selection()
    {
        const KeepLastError keep;
        if (m_previous)
            ::SelectObject(m_dc, m_previous);
    }

private:
    HDC m_dc;
    HGDIOBJ m_previous;
};

/// Puts the whole state of a device context back when the scope ends.
class [[nodiscard]] SavedDC
{
public:
    explicit SavedDC(HDC dc) : m_dc(dc), m_level(::SaveDC(dc)) {}
    SavedDC(const SavedDC&) = delete;
    ~SavedDC()
    {
        const KeepLastError keep;
        if (m_level != 0)
            ::RestoreDC(m_dc, m_level);
    }

private:
    HDC m_dc;
    int m_level;
};

/// The export of a module as a pointer to `Function`; null when the module is null or lacks it.
template <class Function>
Function* findExport(HMODULE module, const char* name)
{
    return module ? reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

} // namespace afx
