// One running instance per user, and a later start handing its shell
// request to it over a private local socket: plain POSIX sockets and locks
// on the careful files of platform/files (Qt Core for the runtime folder
// and the server's event-loop notifiers), namespace instance. Code includes
// the header of the part it needs; this one lists the parts and includes
// nothing.
//
// The start (singleinstance.h): joining the running instance before any Qt
// application exists, sending the request, confirming it; or taking the
// channel.
//
// The running instance (singleinstanceserver.h): its end of the channel on
// the user-interface thread, carrying requests out one at a time while the
// owner's delivery gate is open.
//
// The channel and the wire (instancechannel.h, shellrequest.h): the socket
// and lock files in the user's runtime folder; the requests and their
// length-prefixed form.
#pragma once
