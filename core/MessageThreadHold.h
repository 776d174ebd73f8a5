#pragma once

#include <juce_events/juce_events.h>

/** Keeps the message thread out of an object that another thread destroys.

    Stopping a timer or cancelling an asynchronous update does not wait for a callback that is
    already running on the message thread, so a host that destroys the processor on its own
    thread could free it under such a callback. The destructor calls holdUntilDestroyed first:
    off the message thread it takes the message manager's lock, which waits until the message
    thread is between callbacks and keeps it there. Declared as the object's first member, the
    hold lets go only after every other member has gone. A thread that holds the lock already
    (a wrapper that destroys under it) does not wait for it again.
*/
class MessageThreadHold
{
public:
    MessageThreadHold() = default;

    void holdUntilDestroyed() noexcept
    {
        auto* messages = juce::MessageManager::getInstanceWithoutCreating();

        // Entering returns at once on a thread that holds the lock already, and without it when
        // the message loop has quit and can take no request.
        if (messages != nullptr && ! messages->currentThreadHasLockedMessageManager())
            lock.enter();
    }

private:
    juce::MessageManager::Lock lock;   // let go, if it was taken, when destroyed

    JUCE_DECLARE_NON_COPYABLE (MessageThreadHold)
};
