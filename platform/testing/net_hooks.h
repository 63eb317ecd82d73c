#pragma once
// Network hooks for tests: the connection state InternetGetConnectedState reports.

namespace afxtest {

// 1: connected (LAN), 0: offline, -1: the machine's own answer again.
void SetInternetConnected(int nState);

} // namespace afxtest
