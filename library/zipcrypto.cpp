/*
 * A byte-wise ZIP stream cipher: three keys seeded from the password produce one keystream byte
 * per data byte and are then advanced by that byte's plaintext, so encryption and decryption must
 * process the same bytes in the same order.
 */
#include "library/zipcrypto.h"

#include <zlib.h>

namespace {

DWORD Crc32Byte(DWORD crc, BYTE b)
{
    static const z_crc_t *table = get_crc_table();
    return DWORD(table[(crc ^ b) & 0xFF]) ^ (crc >> 8);
}

} // namespace

ZipCrypto::ZipCrypto(const char *password) : m_keys{0x12345678, 0x23456789, 0x34567890}
{
    // A null or empty password leaves the starting keys unchanged.
    for (const char *p = password; p != nullptr && *p != '\0'; ++p)
        Update(BYTE(*p));
}

BYTE ZipCrypto::StreamByte() const
{
    unsigned temp = (m_keys[2] | 2) & 0xFFFF;
    return BYTE((temp * (temp ^ 1)) >> 8);
}

void ZipCrypto::Update(BYTE plain)
{
    m_keys[0] = Crc32Byte(m_keys[0], plain);
    m_keys[1] = (m_keys[1] + (m_keys[0] & 0xFF)) * 134775813u + 1;
    m_keys[2] = Crc32Byte(m_keys[2], BYTE(m_keys[1] >> 24));
}

void ZipCrypto::Encrypt(BYTE *data, size_t length)
{
    for (size_t i = 0; i < length; ++i) {
        BYTE plain = data[i];
        data[i] = BYTE(plain ^ StreamByte());
        Update(plain);
    }
}

void ZipCrypto::Decrypt(BYTE *data, size_t length)
{
    for (size_t i = 0; i < length; ++i) {
        data[i] = BYTE(data[i] ^ StreamByte());
        // The update uses the byte just decrypted, so both directions advance the keys on the
        // plaintext.
        Update(data[i]);
    }
}
