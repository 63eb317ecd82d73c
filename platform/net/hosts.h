#pragma once
// The hosts of the outside servers the program talks to, as settings of the form host[:port].
// A value comes from, in this order: the environment variable QUILLMERE_HOST_<NAME> (the name
// in upper case), the line "<Name>=<value>" of the file hosts.ini in the program folder, and
// the neutral default under the reserved ".invalid" domain. Values that are not a plain host
// name or IPv4 address with an optional port 1..65535 are ignored with a warning.

#include "platform/core/cstring.h"
#include "platform/core/types.h"

// Names of the hosts; any other name reads its settings the same way, with the default
// "<name in lower case>.invalid".
#define HOST_UPDATE_SERVER "UpdateServer"       // update check
#define HOST_DOMAIN_SERVER "DomainServer"       // the maker's second host
#define HOST_MEDIA_SERVER "MediaServer"         // talk downloads ("/talks/")
#define HOST_PODCAST_SERVER "PodcastServer"     // talk podcast addresses
#define HOST_SUBTITLE_SERVER "SubtitleServer"   // subtitle packages ("/subtitles/")
#define HOST_DICTIONARY_PAGE "DictionaryPage"   // online dictionary ("/s?wd=")
#define HOST_TRANSLATION_PAGE "TranslationPage" // online translation ("/#auto2auto|")
#define HOST_TRANSLATION_SITE "TranslationSite" // the other translation site ("/#auto/zh-CN/")
#define HOST_CLOUD_SITE "CloudSite"             // the cloud-storage site of the cloud page
// The translation view's second, fourth and fifth sites (its first and third are the two above).
#define HOST_TRANSLATOR_SITE "TranslatorSite"     // "/translator/"
#define HOST_TRANSLATION_SITE4 "TranslationSite4" // start page
#define HOST_TRANSLATION_SITE5 "TranslationSite5" // start page

// The setting host[:port] of the named host. Reads the environment and the file at each call.
// Any thread.
CString AfxGetServerHost(LPCTSTR lpszName);

// The parts of a setting: "localhost:8080" gives "localhost" and 8080; without a port, the
// whole text and 0.
CString AfxGetHostPart(LPCTSTR lpszHostSetting);
UINT AfxGetHostPort(LPCTSTR lpszHostSetting);

// Resolves the host part of a setting to its first IPv4 address (gethostbyname, with its
// time-out) and keeps the port: "localhost:8080" gives "127.0.0.1:8080". Empty when the host
// cannot be resolved.
CString AfxResolveServerHost(LPCTSTR lpszHostSetting);
