#pragma once
// The socket library's host look-up for the program. The system's address types and inet_ntoa
// are used as they are; gethostbyname is the layer's own: an IPv4 look-up through getaddrinfo
// that gives up after the look-up time-out (InternetTimeouts::lookupMs), so that no caller,
// the user-interface thread included, waits on a resolver without a bound.

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>

#include "platform/core/types.h"

using HOSTENT = hostent;
using PHOSTENT = hostent *;
using LPHOSTENT = hostent *;

#ifndef MAKEWORD
#define MAKEWORD(lo, hi) ((WORD)(((BYTE)(lo)) | (((WORD)((BYTE)(hi))) << 8)))
#endif

struct WSADATA
{
    WORD wVersion;
    WORD wHighVersion;
    char szDescription[257];
    char szSystemStatus[129];
};
using LPWSADATA = WSADATA *;

// The system's sockets need no start-up: both succeed (0) and only fill in the version.
int WSAStartup(WORD wVersionRequested, LPWSADATA lpWSAData);
int WSACleanup();

// The IPv4 addresses of a host name (or a dotted address), in the resolver's order, or null
// when the name is unknown, has no IPv4 address or the look-up timed out. The result belongs to
// the calling thread and stays valid until its next call. Any thread.
hostent *AfxGetHostByName(const char *name);

// Program code calls the look-up by its socket-library name.
#define gethostbyname AfxGetHostByName
