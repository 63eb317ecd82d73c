/*
 * Fits face names into character formats without splitting a double-byte character, and counts the
 * characters of a program text.
 */
#include "playback/textformat.h"

#include <cstring>

#include "platform/platform.h"

void SetFormatFaceName(CHARFORMAT &cf, const CString &strFace)
{
    int nFace = 0;
    while (nFace < strFace.GetLength()) {
        const int nChar = IsDBCSLeadByte(BYTE(strFace[nFace])) ? 2 : 1;
        // The bound leaves the last byte NUL; a lead byte whose pair would pass it ends the copy.
        if (nFace + nChar > LF_FACESIZE - 1)
            break;
        nFace += nChar;
    }
    std::memset(cf.szFaceName, 0, sizeof cf.szFaceName);
    std::memcpy(cf.szFaceName, strFace.GetString(), size_t(nFace));
}

int CharCount(const CString &strText)
{
    int nChars = 0;
    for (int i = 0; i < strText.GetLength(); ++nChars)
        i += GbkCharLength(strText.GetString() + i, strText.GetLength() - i);
    return nChars;
}
