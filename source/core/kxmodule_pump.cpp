// The module's message pump, for long operations that must keep its windows responsive.
#include <kxlib/kxmodule.h>

namespace KXLib300 {
namespace {

/// The message waiting at the head of the queue, left there; FALSE when none waits.
BOOL peekWaiting(MSG& message)
{
    return PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
}

/// The pumps stop in front of the stop marker and leave it queued for whoever posted it.
bool stopsPumping(const MSG& message)
{
    return message.message == KXModule::kStopPumpingMessage;
}

} // namespace

BOOL KXModule::pumpMessage()
{
    MSG& message = AfxGetThreadState()->m_msgCur;
    if (GetMessageW(&message, nullptr, 0, 0) <= 0)
        return FALSE;
    if (message.message != WM_KICKIDLE && !PreTranslateMessage(&message)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return TRUE;
}

void KXModule::idleUntilMessage()
{
    MSG message;
    for (LONG step = 0; !peekWaiting(message);)
        if (!OnIdle(step++))
            return;
}

void KXModule::pumpWaitingMessages()
{
    idleUntilMessage();
    MSG message;
    // The quit message is taken like any other; its FALSE does not end the pumping.
    while (peekWaiting(message) && !stopsPumping(message))
        pumpMessage();
}

BOOL KXModule::pumpOneMessage()
{
    MSG message;
    if (peekWaiting(message)) {
        if (stopsPumping(message))
            return FALSE;
        pumpMessage();
    } else {
        idleUntilMessage();
    }
    return peekWaiting(message);
}

void KXModule::performIdleTasks()
{
    for (LONG step = 0; OnIdle(step); ++step) {
    }
}

} // namespace KXLib300
