#pragma once
// The data of one archive item: read raw through minizip, decrypted when the item is encrypted,
// inflated with zlib, and checked against the item's CRC and size at its end. The packaged
// minizip cannot decrypt, so every item takes this one road.

#include <vector>

#include <minizip/unzip.h>
#include <zlib.h>

#include "library/zipcrypto.h"
#include "library/ziphandle.h"

class ZipItemStream
{
public:
    // input is the reader's buffer for compressed data, used while the item is open.
    ZipItemStream(unzFile uf, std::vector<unsigned char> &input) : m_uf(uf), m_input(input) {}
    ~ZipItemStream();
    ZipItemStream(const ZipItemStream &) = delete;
    ZipItemStream &operator=(const ZipItemStream &) = delete;

    // Opens minizip's current item, described by info. An encrypted item needs pszPassword
    // (nullptr: none) and is refused with kZipPassword when the password's check byte does not
    // match.
    ZipResult Open(const unz_file_info64 &info, const char *pszPassword);
    // Reads up to nSize bytes. bEnd is set once the item is complete and its CRC and size
    // matched (a mismatch gives kZipCorrupt, or kZipPassword for an encrypted item).
    ZipResult Read(void *pBuffer, unsigned nSize, unsigned &nRead, bool &bEnd);
    bool IsEncrypted() const { return m_bEncrypted; }

private:
    // Reads raw bytes of the item, decrypting them.
    int ReadRaw(unsigned char *pBuffer, unsigned nSize);
    ZipResult Finish(bool &bEnd);

    unzFile m_uf;
    bool m_bOpen = false;
    bool m_bEncrypted = false;
    ZipCrypto m_crypto{nullptr};
    int m_nMethod = 0;
    z_stream m_zs{};
    bool m_bInflating = false;
    bool m_bStreamEnd = false;
    bool m_bFinished = false;
    ZPOS64_T m_nRawLeft = 0;
    ZPOS64_T m_nTotal = 0;
    ZPOS64_T m_nExpectedSize = 0;
    uLong m_nCrc = 0;
    uLong m_nExpectedCrc = 0;
    std::vector<unsigned char> &m_input;
};
