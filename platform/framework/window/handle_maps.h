// The maps from Windows handles to the framework objects that wrap them.
//
// A permanent object is one that attached its handle itself; it is found until it detaches. A temporary wrapper is
// made on demand for any other handle, belongs to the thread that asked for it, and is deleted when that thread is
// next idle (or when the last AfxUnlockTempMaps says so).
#pragma once

#include <kxframe/win32.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>
#include <vector>

namespace afx::detail {

/// Permanent objects of handles that any thread may use: device contexts, GDI objects and menus. One handle may be
/// attached to several objects; the one that attached it last is found, and when it detaches the one before.
template <class Handle, class Object>
class SharedHandleMap
{
public:
    void add(Handle handle, Object* object)
    {
        const std::unique_lock lock(m_mutex);
        m_objects[handle].push_back(object);
    }

    void remove(Handle handle, const Object* object)
    {
        const std::unique_lock lock(m_mutex);
        const auto found = m_objects.find(handle);
        if (found == m_objects.end())
            return;
        auto& stack = found->second;
        const auto place = std::find(stack.rbegin(), stack.rend(), object);
        if (place != stack.rend())
            stack.erase(std::next(place).base());
        if (stack.empty())
            m_objects.erase(found);
    }

    /// The newest object of the handle that is a `Wanted`; null when there is none.
    template <class Wanted = Object>
    Wanted* find(Handle handle) const
    {
        const std::shared_lock lock(m_mutex);
        const auto found = m_objects.find(handle);
        if (found == m_objects.end())
            return nullptr;
        for (auto object = found->second.rbegin(); object != found->second.rend(); ++object)
            if (auto* wanted = dynamic_cast<Wanted*>(*object))
                return wanted;
        return nullptr;
    }

private:
    mutable std::shared_mutex m_mutex;
    std::unordered_map<Handle, std::vector<Object*>> m_objects;
};

/// One thread's temporary wrappers of one kind. Each wrapper detaches its handle before it is deleted, so that
/// deleting it leaves the handle alone.
template <class Key, class Object, class Hash = std::hash<Key>>
class TemporaryMap
{
public:
    TemporaryMap() = default;
    TemporaryMap(const TemporaryMap&) = delete;
    ~TemporaryMap() { clear(); }

    Object* find(const Key& key) const
    {
        const auto found = m_objects.find(key);
        return found == m_objects.end() ? nullptr : found->second;
    }

    /// Takes ownership of `object`, which must not throw on deletion.
    Object* add(const Key& key, std::unique_ptr<Object> object)
    {
        auto& slot = m_objects[key];
        if (slot)
            discard(slot);
        slot = object.release();
        return slot;
    }

    void clear()
    {
        auto objects = std::move(m_objects);
        m_objects.clear();
        for (auto& entry : objects)
            discard(entry.second);
    }

    bool empty() const { return m_objects.empty(); }

private:
    static void discard(Object* object)
    {
        object->Detach();
        delete object;
    }

    std::unordered_map<Key, Object*, Hash> m_objects;
};

} // namespace afx::detail
