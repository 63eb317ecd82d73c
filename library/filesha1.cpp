/*
 * Computes SHA-1 keys over a copied head of a media file. GetFileKey copies up to 1000 bytes to
 * work file 1 with CopyFileHead and then to work file 2. It appends the padding to work file 2 and
 * reads it back in 64-byte blocks through Compress. Digest does the same in memory. Both start
 * from kInitialState, pad with Padding and print the five state words through Format.
 */
#include "library/filesha1.h"

#include <cstring>
#include <vector>

#include "platform/core/paths.h"

namespace {

constexpr UINT kHeadSize = 1000;
// Copied afresh into a local state for every digest, so no call changes it.
constexpr DWORD kInitialState[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};

// Callers pass only 1, 5 or 30, so neither shift reaches 32.
DWORD Rotate(DWORD value, int bits)
{
    return (value << bits) | (value >> (32 - bits));
}

// The padding that makes a message of nLength bytes a whole number of blocks: 0x80, zeros up to
// 56 mod 64, then the length in bits as a 64-bit big-endian number.
std::vector<BYTE> Padding(ULONGLONG nLength)
{
    // For example, with 1000 bytes, rest is 40, giving 16 padding bytes plus 8 length bytes for a
    // total of 1024 (sixteen blocks). At rest 56 or more the length no longer fits, so a further
    // block is added: 56 bytes grow by 64 + 8 to 128.
    size_t rest = size_t(nLength % 64);
    std::vector<BYTE> padding(rest < 56 ? 56 - rest : 120 - rest, 0);
    padding[0] = 0x80;
    ULONGLONG bits = nLength * 8;
    for (int shift = 56; shift >= 0; shift -= 8)
        padding.push_back(BYTE(bits >> shift));
    return padding;
}

} // namespace

void CFileSha1::Compress(DWORD state[5], const BYTE block[64])
{
    // The first 16 words are read big-endian from the block; the other 64 are expanded from them.
    DWORD w[80];
    for (int t = 0; t < 16; ++t)
        w[t] = DWORD(block[4 * t]) << 24 | DWORD(block[4 * t + 1]) << 16
               | DWORD(block[4 * t + 2]) << 8 | DWORD(block[4 * t + 3]);
    for (int t = 16; t < 80; ++t)
        w[t] = Rotate(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);
    DWORD a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
    // Four stages of 20 steps, each with its own mixing function f and constant k.
    for (int t = 0; t < 80; ++t) {
        DWORD f, k;
        if (t < 20) {
            f = (b & c) | (~b & d);
            k = 0x5A827999;
        } else if (t < 40) {
            f = b ^ c ^ d;
            k = 0x6ED9EBA1;
        } else if (t < 60) {
            f = (b & c) | (b & d) | (c & d);
            k = 0x8F1BBCDC;
        } else {
            f = b ^ c ^ d;
            k = 0xCA62C1D6;
        }
        DWORD temp = Rotate(a, 5) + f + e + k + w[t];
        e = d;
        d = c;
        c = Rotate(b, 30);
        b = a;
        a = temp;
    }
    // The block's result is added to the state rather than stored over it, so each block builds on
    // all earlier ones.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
}

CString CFileSha1::Format(const DWORD state[5])
{
    CString key;
    key.Format("%08x%08x%08x%08x%08x", state[0], state[1], state[2], state[3], state[4]);
    return key;
}

CString CFileSha1::Digest(const void *pData, size_t nLength)
{
    DWORD state[5];
    std::memcpy(state, kInitialState, sizeof state);
    const BYTE *data = static_cast<const BYTE *>(pData);
    // Whole blocks are hashed straight from the caller's data. Only the remainder, under 64 bytes,
    // is copied and padded, which gives one or two final blocks.
    size_t nWhole = nLength - nLength % 64;
    for (size_t at = 0; at < nWhole; at += 64)
        Compress(state, data + at);
    std::vector<BYTE> tail(data + nWhole, data + nLength);
    std::vector<BYTE> padding = Padding(nLength);
    tail.insert(tail.end(), padding.begin(), padding.end());
    for (size_t at = 0; at < tail.size(); at += 64)
        Compress(state, tail.data() + at);
    return Format(state);
}

int CFileSha1::CopyFileHead(LPCTSTR lpszSourcePath, LPCTSTR lpszTargetPath)
{
    // FindFile followed by Close only tests that the source exists; the finder is not left open.
    BOOL bExists = FindFile(lpszSourcePath);
    Close();
    if (!bExists)
        return 0;
    CFile source;
    if (!source.Open(lpszSourcePath, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary))
        return 0;
    CFile target;
    // modeCreate empties an existing target before writing.
    if (!target.Open(lpszTargetPath, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary))
        return 0;
    std::vector<BYTE> buffer(kHeadSize);
    // A source shorter than kHeadSize yields a smaller nRead, and only that many bytes are
    // written.
    UINT nRead = source.Read(buffer.data(), kHeadSize);
    target.Write(buffer.data(), nRead);
    return 1;
}

CString CFileSha1::GetFileKey(LPCTSTR lpszMediaPath, LPCTSTR lpszWorkPath1, LPCTSTR lpszWorkPath2)
{
    BOOL bExists = FindFile(lpszMediaPath);
    Close();
    if (!bExists)
        return CString();
    if (!CopyFileHead(lpszMediaPath, lpszWorkPath1))
        return CString();
    // FALSE lets CopyFile overwrite an existing work file 2.
    if (!CopyFile(lpszWorkPath1, lpszWorkPath2, FALSE))
        return CString();

    // The message is padded in work file 2 itself and read back block by block.
    CFile work;
    if (!work.Open(lpszWorkPath2, CFile::modeReadWrite | CFile::shareDenyNone | CFile::typeBinary))
        return CString();
    ULONGLONG nLength = work.GetLength();
    std::vector<BYTE> padding = Padding(nLength);
    work.SeekToEnd();
    work.Write(padding.data(), UINT(padding.size()));
    ULONGLONG nPadded = nLength + padding.size();
    // Checking the length after the write catches a short write before any block is hashed.
    if (work.GetLength() != nPadded)
        return CString();

    DWORD state[5];
    std::memcpy(state, kInitialState, sizeof state);
    work.SeekToBegin();
    BYTE block[64];
    // nPadded is a multiple of 64, so every read should be a full block; a short read gives the
    // empty key.
    for (ULONGLONG nBlock = 0; nBlock < nPadded / 64; ++nBlock) {
        if (work.Read(block, sizeof block) != sizeof block)
            return CString();
        Compress(state, block);
    }
    work.Close();
    return Format(state);
}
