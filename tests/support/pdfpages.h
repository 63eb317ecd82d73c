#pragma once
// What a PDF the program printed holds, through poppler-utils: its text (pdftotext) and the
// pixels of a page rendered without smoothing (pdftoppm), so each pixel is a colour drawn.

#include <string>
#include <vector>

#include "platform/core/types.h"

// The text of the whole file (UTF-8); fails the test when pdftotext cannot read it.
std::string PdfText(const std::string &pdf);

struct PdfPage
{
    int width = 0;
    int height = 0;
    std::vector<COLORREF> pixels; // row by row

    COLORREF at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};
// The page (from 1) rendered at the resolution, without anti-aliasing; false (and a test
// failure) when pdftoppm cannot render it.
bool RenderPdfPage(const std::string &pdf, int nPage, int dpi, PdfPage &page);

// The contrast ratio of two colours (1 to 21), from their relative luminance.
double ContrastRatio(COLORREF a, COLORREF b);
