// One running instance per user, and a later start handing its shell
// request to it.
//
// A start that carries a request (open, print, print to, or the shell's
// /dde switch alone) joins the running instance before it makes any Qt
// application or connects to the display, so that any number of starts at
// once (a file manager opening a selection) all reach the one instance.
// The instance is whoever holds the channel's lock (instancechannel.h); a
// start that cannot take the lock sends its request to the socket, waits
// for the answer and confirms it (shellrequest.h), then ends. A running
// instance that is stopped (SIGSTOP, a debugger) is waited for a moment;
// then the start withdraws its request (which is never acted on later) and
// takes the channel itself. One that runs but does not answer in a long
// while (other clients crowd the channel) is never taken over: the start
// withdraws its request and runs alone, and the channel stays with the
// instance. An instance that is ending lets go of the channel first, so a
// start meanwhile takes it over.
#pragma once

#include "instance/instancechannel.h"
#include "instance/shellrequest.h"

#include <memory>
#include <string>

namespace instance {

enum class HandOffResult {
    Taken,        // the instance took the request: this start's part is done
    NoInstance,   // nobody listens, or the instance went away meanwhile
    Refused,      // the instance turned the request down (it is ending)
    Busy,         // the instance runs but has too many requests waiting
    Stopped,      // the instance is stopped: the request withdrawn
    Unresponsive, // silent past the patience: the request withdrawn
};

// How long a start waits for an instance that does not answer, and what
// ends the wait early (the start is told to end).
struct HandOffPatience {
    int stoppedMs = 1500; // while it is stopped
    int silentMs = 30000; // while it runs without answering (busy starting)
    bool (*stop)() = nullptr;
};

// Sends request to whoever listens at channelPath, waits for its answer and
// confirms; the listening process in *instance when there is one.
HandOffResult SendShellRequest(const ShellRequest& request, const std::string& channelPath,
                               const HandOffPatience& patience = {}, pid_t* instance = nullptr);
// Whether the instance at channelPath took request.
bool TryHandOff(const ShellRequest& request, const std::string& channelPath);

// What a start is after joining the running instance.
struct InstanceJoin {
    enum class Outcome {
        HandedOff, // the running instance took the request: the start ends
        Busy,      // the running instance turned it down as busy: the start ends
        First,     // this start is the instance: channel listens
        Alone,     // another instance keeps the channel: run without it
    } outcome = Outcome::Alone;
    // The channel, to serve (First) or to take over once the instance that
    // has it goes (Alone); null when there is no channel path.
    std::unique_ptr<CInstanceChannel> channel;
};

// request may be null: a start with nothing to hand over becomes the
// instance or runs alone.
InstanceJoin JoinRunningInstance(const std::string& channelPath, const ShellRequest* request,
                                 const HandOffPatience& patience = {});

} // namespace instance
