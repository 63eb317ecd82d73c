#pragma once
// The C run-time's locale as the program sets it.

#include <clocale>

// The program asks for the simplified-Chinese character classification ("chs") so that its
// multibyte tests follow code page 936. Its texts are GBK and CString classifies GBK itself, so
// the process locale is left alone: switching it to a GBK locale would change how the toolkit
// and the conversions of the layer read text. Returns the locale's name for "chs" (and for
// nullptr, the query), nullptr for any other name, which is not supported.
const char *_tsetlocale(int category, const char *locale);
