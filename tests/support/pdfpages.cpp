/*
 * Runs poppler-utils commands through a shell pipe and parses what they print. commandOutput
 * collects a command's whole standard output and its exit status. PdfText and RenderPdfPage build
 * the command lines and fail the test on a nonzero status, and ContrastRatio compares colours read
 * from a rendered page.
 */
#include "tests/support/pdfpages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <gtest/gtest.h>

namespace {

std::string commandOutput(const std::string &command, int &status)
{
    std::string out;
    // A popen failure gives status -1 and empty output; otherwise status is what pclose returns, 0
    // only for a clean exit.
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe) {
        status = -1;
        return out;
    }
    char buffer[65536];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
        out.append(buffer, n);
    status = pclose(pipe);
    return out;
}

} // namespace

std::string PdfText(const std::string &pdf)
{
    int status = 0;
    const std::string text = commandOutput("pdftotext '" + pdf + "' -", status);
    EXPECT_EQ(status, 0) << "pdftotext (poppler-utils) must be installed";
    return text;
}

bool RenderPdfPage(const std::string &pdf, int nPage, int dpi, PdfPage &page)
{
    const std::string n = std::to_string(nPage);
    int status = 0;
    // With no output root, pdftoppm writes the image to standard output; -f and -l both set to n
    // limit it to that one page.
    const std::string ppm = commandOutput("pdftoppm -aa no -aaVector no -r " + std::to_string(dpi)
                                              + " -f " + n + " -l " + n + " '" + pdf + "'",
                                          status);
    EXPECT_EQ(status, 0) << "pdftoppm (poppler-utils) must be installed";
    // P6, width, height, maximum 255, one white-space byte, then RGB triples.
    int width = 0, height = 0, maximum = 0, offset = 0;
    // %n stores how many bytes were read through the maximum, and the size check makes sure every
    // RGB triple lies inside the output before the loop reads it.
    if (status != 0
        || std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &width, &height, &maximum, &offset) != 3
        || maximum != 255 || width <= 0 || height <= 0
        || ppm.size() < size_t(offset) + 1 + size_t(width) * size_t(height) * 3) {
        ADD_FAILURE() << "no page " << nPage << " rendered from " << pdf;
        return false;
    }
    const auto *p = reinterpret_cast<const unsigned char *>(ppm.data()) + offset + 1;
    page.width = width;
    page.height = height;
    page.pixels.resize(size_t(width) * size_t(height));
    for (COLORREF &pixel : page.pixels) {
        pixel = RGB(p[0], p[1], p[2]);
        p += 3;
    }
    return true;
}

double ContrastRatio(COLORREF a, COLORREF b)
{
    auto luminance = [](COLORREF c) {
        auto channel = [](int v) {
            const double s = v / 255.0;
            return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(GetRValue(c)) + 0.7152 * channel(GetGValue(c))
               + 0.0722 * channel(GetBValue(c));
    };
    const double la = luminance(a), lb = luminance(b);
    // Example: black and white have luminance 0 and 1, giving 1.05 / 0.05 = 21, while equal
    // colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
