#pragma once
// The layer's one log call: a single line to stderr, prefixed with its level.

enum class TraceLevel { Error, Warning, Info, Debug };

// printf formatting of GBK text (as all program text; paths in program form), written out as
// UTF-8; a trailing newline is not doubled. Debug lines are written only when the environment
// variable QUILLMERE_DEBUG is set (read once). Callable from any thread.
void AfxTrace(TraceLevel level, const char *pszFormat, ...) __attribute__((format(printf, 2, 3)));

// Receives each line (UTF-8, without the level prefix and line end) in place of stderr while
// set, so that tests can check what was logged; nullptr restores stderr. Returns the previous
// handler. The handler may be called from any thread.
using TraceHandler = void (*)(TraceLevel level, const char *utf8Text);
TraceHandler AfxSetTraceHandler(TraceHandler handler);

#define TRACE(...) AfxTrace(TraceLevel::Debug, __VA_ARGS__)
