#pragma once
// The traditional zip encryption: three keys fed with the password and then with every plain
// byte, giving one key-stream byte per data byte.

#include <cstddef>

#include "platform/core/types.h"

class ZipCrypto
{
public:
    // Starts from the three fixed keys and feeds them the password's bytes.
    explicit ZipCrypto(const char *password);

    // The encrypted header before an entry's data: random bytes and the check byte last.
    static constexpr unsigned kHeaderSize = 12;

    void Encrypt(BYTE *data, size_t length);
    void Decrypt(BYTE *data, size_t length);

private:
    BYTE StreamByte() const;
    void Update(BYTE plain);

    DWORD m_keys[3];
};
