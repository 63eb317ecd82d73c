/*
 * Reads one item's bytes. Open takes minizip's current item in raw mode, checks the encryption
 * header of an encrypted item and sets up a raw inflater. Read then pulls raw bytes through
 * ReadRaw, which clips them to the item's compressed size and decrypts them, and either copies
 * them or inflates them into the caller's buffer while keeping a running CRC and byte count. When
 * the data ends, Finish compares both with the central record. Open must succeed before Read, and
 * the destructor undoes only the steps Open completed.
 */
#include "library/zipitemstream.h"

namespace {

// Compressed bytes fetched per refill; Open grows the reader's shared input buffer to at least
// this size.
constexpr unsigned kInputSize = 16384;

} // namespace

ZipItemStream::~ZipItemStream()
{
    // Each release is guarded by its own flag because Open can return before minizip opened the
    // item or before inflateInit2 ran.
    if (m_bInflating)
        inflateEnd(&m_zs);
    if (m_bOpen)
        unzCloseCurrentFile(m_uf);
}

int ZipItemStream::ReadRaw(unsigned char *pBuffer, unsigned nSize)
{
    // m_nRawLeft starts at the compressed size, which includes the 12 header bytes, so no read
    // runs past the item's data.
    if (ZPOS64_T(nSize) > m_nRawLeft)
        nSize = unsigned(m_nRawLeft);
    int n = nSize > 0 ? unzReadCurrentFile(m_uf, pBuffer, nSize) : 0;
    // A clean zero from minizip becomes -1, so every caller treats getting no bytes as a failure.
    if (n <= 0)
        return n < 0 ? n : -1;
    if (m_bEncrypted)
        m_crypto.Decrypt(pBuffer, unsigned(n));
    m_nRawLeft -= ZPOS64_T(n);
    return n;
}

ZipResult ZipItemStream::Open(const unz_file_info64 &info, const char *pszPassword)
{
    if (info.compression_method != 0 && info.compression_method != Z_DEFLATED)
        return kZipFlateError;
    m_bEncrypted = (info.flag & 1) != 0;
    if (m_bEncrypted && pszPassword == nullptr)
        return kZipPassword;
    int method = 0;
    // Raw mode (last argument 1) makes minizip return the stored bytes unchanged, so decrypting
    // and inflating happen here.
    if (unzOpenCurrentFile2(m_uf, &method, nullptr, 1) != UNZ_OK)
        return kZipCorrupt;
    m_bOpen = true;
    m_nMethod = int(info.compression_method);
    m_nRawLeft = info.compressed_size;
    m_nExpectedSize = info.uncompressed_size;
    m_nExpectedCrc = info.crc;
    m_nCrc = crc32(0, nullptr, 0);
    if (m_bEncrypted) {
        // The header bytes are part of the compressed size, so a smaller size cannot hold them.
        if (m_nRawLeft < ZipCrypto::kHeaderSize)
            return kZipCorrupt;
        m_crypto = ZipCrypto(pszPassword);
        unsigned char header[ZipCrypto::kHeaderSize];
        if (ReadRaw(header, ZipCrypto::kHeaderSize) != int(ZipCrypto::kHeaderSize))
            return kZipCorrupt;
        // The header's last byte repeats the CRC's high byte, or the time's high byte when
        // the sizes follow the data: a wrong password shows here.
        unsigned char check = (info.flag & 8) != 0 ? (unsigned char)(info.dosDate >> 8)
                                                   : (unsigned char)(info.crc >> 24);
        if (header[ZipCrypto::kHeaderSize - 1] != check)
            return kZipPassword;
    }
    if (m_nMethod == Z_DEFLATED) {
        // Negative window bits select raw deflate, which has no zlib header.
        if (inflateInit2(&m_zs, -MAX_WBITS) != Z_OK)
            return kZipNoMemory;
        m_bInflating = true;
        if (m_input.size() < kInputSize)
            m_input.resize(kInputSize);
    }
    return kZipOk;
}

ZipResult ZipItemStream::Finish(bool &bEnd)
{
    m_bFinished = true;
    if (m_nCrc != m_nExpectedCrc || m_nTotal != m_nExpectedSize)
        return m_bEncrypted ? kZipPassword : kZipCorrupt;
    bEnd = true;
    return kZipOk;
}

ZipResult ZipItemStream::Read(void *pBuffer, unsigned nSize, unsigned &nRead, bool &bEnd)
{
    nRead = 0;
    bEnd = false;
    if (!m_bOpen)
        return kZipArguments;
    if (m_bFinished) {
        bEnd = true;
        return kZipOk;
    }
    unsigned char *out = static_cast<unsigned char *>(pBuffer);
    while (nRead < nSize) {
        if (m_nMethod == 0) {
            if (m_nRawLeft == 0)
                break;
            int n = ReadRaw(out + nRead, nSize - nRead);
            if (n <= 0)
                return kZipFlateError;
            m_nCrc = crc32(m_nCrc, out + nRead, unsigned(n));
            nRead += unsigned(n);
            m_nTotal += unsigned(n);
            continue;
        }
        // Input is refilled only once the inflater has used all of it, so no compressed bytes are
        // lost between calls.
        if (m_zs.avail_in == 0 && m_nRawLeft > 0) {
            int n = ReadRaw(m_input.data(), kInputSize);
            if (n <= 0)
                return kZipFlateError;
            m_zs.next_in = m_input.data();
            m_zs.avail_in = unsigned(n);
        }
        m_zs.next_out = out + nRead;
        m_zs.avail_out = nSize - nRead;
        int z = inflate(&m_zs, Z_NO_FLUSH);
        // Bytes written this round, taken from how much of the free output space inflate used.
        unsigned produced = (nSize - nRead) - m_zs.avail_out;
        m_nCrc = crc32(m_nCrc, out + nRead, produced);
        nRead += produced;
        m_nTotal += produced;
        if (z == Z_STREAM_END) {
            m_bStreamEnd = true;
            break;
        }
        // Data that does not inflate, or stops short, is what a wrong password gives when its
        // one check byte matched by chance (1 in 256).
        if (z != Z_OK && z != Z_BUF_ERROR)
            return m_bEncrypted ? kZipPassword : kZipFlateError;
        // No output, no buffered input and nothing left to read means the stream stopped before
        // its end marker.
        if (produced == 0 && m_zs.avail_in == 0 && m_nRawLeft == 0)
            return m_bEncrypted ? kZipPassword : kZipFlateError;
    }
    // A stored item is complete when its raw bytes run out; a deflated one only when inflate
    // reports Z_STREAM_END.
    bool bComplete = m_nMethod == 0 ? m_nRawLeft == 0 : m_bStreamEnd;
    if (bComplete)
        return Finish(bEnd);
    return kZipOk;
}
