#pragma once
// Printing in tests: print jobs go to a PDF file instead of a printer, without a dialog.

namespace afxtest {

// Every later print job (print, direct print, preview) writes this PDF file (a path of the
// machine, UTF-8); an empty path restores printers. Without a file, print jobs in a test
// session are refused, since no dialog may show.
void SetPrintToFile(const char *osPath);

} // namespace afxtest
