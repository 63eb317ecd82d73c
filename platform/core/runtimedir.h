#pragma once
// The session's runtime folder (XDG_RUNTIME_DIR), which the toolkit expects the desktop to name
// and warns about at start when it is missing, as under a bare X server.

// When the environment names no runtime folder, names a private one: <temp>/runtime-<uid>, made
// when missing, and kept only while it is a real folder of the user's own with mode 0700;
// otherwise a fresh folder beside it. A folder already named is left as it is. Call before the
// toolkit starts. False when no folder could be named.
bool AfxPrepareRuntimeDirectory();
