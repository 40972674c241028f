// language_announcer <primary language> <ready event> <done event>: announces the language to every process, sets the
// ready event, waits for the done event (at most a minute), withdraws the announcement and ends. Exit code 0 when all
// of that happened, 1 for bad arguments, 2 when an event could not be opened or the wait ran out.
#include <kxlib/kxlocale.h>

#include <cstdlib>

namespace {

/// Owns an event handle.
class OpenedEvent
{
public:
    explicit OpenedEvent(const char* name) : m_event(OpenEventA(EVENT_MODIFY_STATE | SYNCHRONIZE, FALSE, name)) {}
    OpenedEvent(const OpenedEvent&) = delete;
    ~OpenedEvent()
    {
        if (m_event)
            CloseHandle(m_event);
    }

    HANDLE get() const { return m_event; }

private:
    HANDLE m_event;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
        return 1;
    const auto language = static_cast<LANGID>(std::strtoul(argv[1], nullptr, 10));
    const OpenedEvent ready(argv[2]);
    const OpenedEvent done(argv[3]);
    if (!ready.get() || !done.get())
        return 2;
    KXLib300::SetGlobalLangID(language);
    SetEvent(ready.get());
    const bool released = WaitForSingleObject(done.get(), 60000) == WAIT_OBJECT_0;
    KXLib300::ClearGlobalLangID(language);
    return released ? 0 : 2;
}
