/*
 * Builds zip archives in memory from a list of Items and parses central directories back into
 * Records. Build writes each item's local header and data at once while collecting its central
 * record, then appends the collected directory and an end record that points at it. Every field
 * the reader looks at is set from the Item, so tests can give odd host bytes, attribute bits,
 * local extra blocks, unsafe names or wrong CRCs. Parse goes the other way: it finds the end
 * record, walks the central records it counts and reads each one's local header through its stored
 * offset. Put16, Put32, Get16 and Get32 handle all multi-byte fields in little-endian order.
 */
#pragma once
// Hand-built zip archives for the reader's tests, with the fields that the writer never makes
// (other hosts, attribute bytes, extra blocks, unsafe names, wrong CRCs), and a parser of the
// central directory for checking what the writer made.

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <zlib.h>

namespace zipfixture {

// One archive member; the defaults give a stored item from a DOS host whose external value 0x20
// the reader takes as the archive attribute, dated 2020-06-15 12:30:10.
struct Item
{
    Item(std::string itemName, std::string itemData)
        : name(std::move(itemName)), data(std::move(itemData))
    {}

    std::string name;
    std::string data;
    // Data stored as given: a raw deflate stream when method is 8.
    uint16_t method = 0;
    uint16_t versionMadeBy = 0x0014; // host 0 (MS-DOS)
    uint32_t external = 0x20;
    // DOS date in the high half and time in the low half: the date is (40<<9)|(6<<5)|15 = 20687
    // and the time is (12<<11)|(30<<5)|5 = 25541, with the seconds stored halved.
    uint32_t dosDateTime =
        (uint32_t((2020 - 1980) << 9 | 6 << 5 | 15) << 16) | uint32_t(12 << 11 | 30 << 5 | 10 / 2);
    // Written only into the local header; Build gives every central record an empty extra field.
    std::string localExtra;
    // The uncompressed data when method is 8, for the CRC and size.
    std::string plain;
    // When set, Build flips one bit in each byte of the CRC in both headers, so the headers agree
    // with each other but not with the data.
    bool badCrc = false;
};

// Little-endian, low byte first, as zip fields are stored.
inline void Put16(std::string &out, uint32_t v)
{
    out += char(v & 0xFF);
    out += char((v >> 8) & 0xFF);
}

inline void Put32(std::string &out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// Each char goes through uint8_t so that bytes above 0x7F do not sign-extend into the higher bits.
inline uint32_t Get16(const std::string &in, size_t at)
{
    return uint32_t(uint8_t(in[at])) | uint32_t(uint8_t(in[at + 1])) << 8;
}

inline uint32_t Get32(const std::string &in, size_t at)
{
    return Get16(in, at) | Get16(in, at + 2) << 16;
}

// An extended-timestamp block: flags, then the given Unix times.
inline std::string TimestampBlock(uint8_t flags, const std::vector<uint32_t> &times)
{
    // A block is a two-letter id, a 16-bit size and the payload; the size counts the flag byte
    // plus four bytes per time, so flags 7 with three times gives 13. Times are written whatever
    // the flags say, so a block can hold fewer times than its flags announce.
    std::string block = "UT";
    Put16(block, uint32_t(1 + 4 * times.size()));
    block += char(flags);
    for (uint32_t t : times)
        Put32(block, t);
    return block;
}

// Local headers and data go straight into archive while central records build up in directory;
// each record's offset is the archive length before its local header.
inline std::string Build(const std::vector<Item> &items)
{
    std::string archive, directory;
    for (const Item &item : items) {
        // For stored items the CRC and uncompressed size come from data; for deflated ones they
        // come from plain, while the compressed size is always data's length.
        const std::string &plain = item.method == 8 ? item.plain : item.data;
        uint32_t crc = uint32_t(
            crc32(0, reinterpret_cast<const Bytef *>(plain.data()), unsigned(plain.size())));
        if (item.badCrc)
            crc ^= 0x01010101;
        uint32_t offset = uint32_t(archive.size());
        archive += "PK\x03\x04";
        // Version needed 2.0 and flags 0: no encryption and no data descriptor, so the sizes and
        // CRC in the local header are final.
        Put16(archive, 20);
        Put16(archive, 0);
        Put16(archive, item.method);
        Put32(archive, item.dosDateTime);
        Put32(archive, crc);
        Put32(archive, uint32_t(item.data.size()));
        Put32(archive, uint32_t(plain.size()));
        Put16(archive, uint32_t(item.name.size()));
        Put16(archive, uint32_t(item.localExtra.size()));
        archive += item.name + item.localExtra + item.data;

        directory += "PK\x01\x02";
        Put16(directory, item.versionMadeBy);
        Put16(directory, 20);
        Put16(directory, 0);
        Put16(directory, item.method);
        Put32(directory, item.dosDateTime);
        Put32(directory, crc);
        Put32(directory, uint32_t(item.data.size()));
        Put32(directory, uint32_t(plain.size()));
        Put16(directory, uint32_t(item.name.size()));
        // Extra length, comment length, starting disk and internal attributes, all zero.
        Put16(directory, 0);
        Put16(directory, 0);
        Put16(directory, 0);
        Put16(directory, 0);
        Put32(directory, item.external);
        Put32(directory, offset);
        directory += item.name;
    }
    uint32_t directoryOffset = uint32_t(archive.size());
    archive += directory;
    archive += "PK\x05\x06";
    // End record: disk numbers 0, the item count twice (this disk and in total), the directory's
    // size and offset, and an empty comment, 22 bytes in all.
    Put16(archive, 0);
    Put16(archive, 0);
    Put16(archive, uint32_t(items.size()));
    Put16(archive, uint32_t(items.size()));
    Put32(archive, uint32_t(directory.size()));
    Put32(archive, directoryOffset);
    Put16(archive, 0);
    return archive;
}

// One central-directory record and the local header it points to.
struct Record
{
    std::string name;
    uint32_t versionMadeBy, flags, method, dosTime, dosDate, crc, compressed, uncompressed;
    uint32_t external, offset;
    std::string centralExtra;
    uint32_t localFlags, localCrc, localCompressed, localUncompressed;
    std::string localExtra;
};

// The records of an archive; empty when it has no end record.
inline std::vector<Record> Parse(const std::string &archive)
{
    std::vector<Record> records;
    // The last end signature in the buffer is taken; if fewer than 22 bytes follow its start, no
    // records are returned.
    size_t end = archive.rfind("PK\x05\x06");
    if (end == std::string::npos || end + 22 > archive.size())
        return records;
    // The total entry count sits at +10 and the directory offset at +16 of the end record.
    uint32_t count = Get16(archive, end + 10);
    size_t at = Get32(archive, end + 16);
    // Stops early when a record's 46-byte fixed part would run past the archive's end.
    for (uint32_t i = 0; i < count && at + 46 <= archive.size(); ++i) {
        Record r{};
        r.versionMadeBy = Get16(archive, at + 4);
        r.flags = Get16(archive, at + 8);
        r.method = Get16(archive, at + 10);
        r.dosTime = Get16(archive, at + 12);
        r.dosDate = Get16(archive, at + 14);
        r.crc = Get32(archive, at + 16);
        r.compressed = Get32(archive, at + 20);
        r.uncompressed = Get32(archive, at + 24);
        uint32_t nameLength = Get16(archive, at + 28), extraLength = Get16(archive, at + 30);
        uint32_t commentLength = Get16(archive, at + 32);
        r.external = Get32(archive, at + 38);
        r.offset = Get32(archive, at + 42);
        r.name = archive.substr(at + 46, nameLength);
        r.centralExtra = archive.substr(at + 46 + nameLength, extraLength);
        // Local header fields follow from the record's offset: flags at +6, CRC at +14, sizes at
        // +18 and +22, name and extra lengths at +26 and +28, and the variable part after 30 fixed
        // bytes.
        size_t local = r.offset;
        r.localFlags = Get16(archive, local + 6);
        r.localCrc = Get32(archive, local + 14);
        r.localCompressed = Get32(archive, local + 18);
        r.localUncompressed = Get32(archive, local + 22);
        r.localExtra =
            archive.substr(local + 30 + Get16(archive, local + 26), Get16(archive, local + 28));
        records.push_back(r);
        // The next record starts after this one's fixed part, name, extra field and comment.
        at += 46 + nameLength + extraLength + commentLength;
    }
    return records;
}

} // namespace zipfixture
