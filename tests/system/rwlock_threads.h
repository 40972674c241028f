// Threads that a test drives one step at a time, for the tests of the library's locks.
#pragma once

#include "support/host.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace systemtest {

using namespace std::chrono_literals;

/// Long enough for any step that must finish, on a loaded machine.
inline constexpr auto kFinishes = 10s;
/// How long a step that must stay blocked is watched.
inline constexpr auto kStaysBlocked = 150ms;

/// The result of a step that an actor runs. Copies share it.
class Pending
{
public:
    Pending() : m_outcome(std::make_shared<Outcome>()) {}

    /// Whether the step has finished within `limit`.
    bool readyWithin(std::chrono::milliseconds limit) const
    {
        std::unique_lock guard(m_outcome->mutex);
        return m_outcome->done.wait_for(guard, limit, [&] { return m_outcome->result.has_value(); });
    }
    /// Only once it is ready.
    BOOL get() const
    {
        const std::lock_guard guard(m_outcome->mutex);
        return m_outcome->result.value();
    }
    void set(BOOL result) const
    {
        {
            const std::lock_guard guard(m_outcome->mutex);
            m_outcome->result = result;
        }
        m_outcome->done.notify_all();
    }

private:
    struct Outcome
    {
        std::mutex mutex;
        std::condition_variable done;
        std::optional<BOOL> result;
    };
    std::shared_ptr<Outcome> m_outcome;
};

/// A thread of its own that runs the steps given to it in order. Its destructor lets the thread finish its steps.
class Actor
{
public:
    Actor() : m_thread([this] { loop(); }) {}
    Actor(const Actor&) = delete;
    ~Actor()
    {
        {
            const std::lock_guard guard(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }

    /// Starts a step and returns at once.
    Pending start(std::function<BOOL()> step)
    {
        Pending result;
        {
            const std::lock_guard guard(m_mutex);
            m_steps.emplace_back(std::move(step), result);
        }
        m_wake.notify_one();
        return result;
    }

    /// Runs a step that must finish, and gives its result.
    BOOL call(std::function<BOOL()> step)
    {
        const Pending result = start(std::move(step));
        if (!result.readyWithin(kFinishes)) {
            ADD_FAILURE() << "a step that should have finished is still blocked";
            std::abort();
        }
        return result.get();
    }

private:
    void loop()
    {
        for (;;) {
            std::pair<std::function<BOOL()>, Pending> step;
            {
                std::unique_lock guard(m_mutex);
                m_wake.wait(guard, [this] { return m_stopping || !m_steps.empty(); });
                if (m_steps.empty())
                    return;
                step = std::move(m_steps.front());
                m_steps.pop_front();
            }
            step.second.set(step.first());
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::pair<std::function<BOOL()>, Pending>> m_steps;
    bool m_stopping = false;
    std::thread m_thread;
};

inline bool finishes(const Pending& result)
{
    return result.readyWithin(kFinishes);
}

inline bool staysBlocked(const Pending& result)
{
    return !result.readyWithin(kStaysBlocked);
}

} // namespace systemtest
