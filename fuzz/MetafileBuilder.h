#pragma once
// Builds well-formed metafiles from fuzz input, so that the mutations reach the readers'
// record handling instead of stopping at the record walk in front of it. Input: a series of
// (record type, parameter count, parameters) groups; the header and the end-of-file record
// are ours, with the sizes right.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include <QByteArray>

namespace tw::fuzz {

inline void Put16(QByteArray& out, uint16_t v) {
    out.append(static_cast<char>(v & 0xFF));
    out.append(static_cast<char>(v >> 8));
}

inline void Put32(QByteArray& out, uint32_t v) {
    Put16(out, static_cast<uint16_t>(v & 0xFFFF));
    Put16(out, static_cast<uint16_t>(v >> 16));
}

inline void Set32(QByteArray& out, int at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Records: 2 bytes function, 1 byte word count (at most 255), then the words.
inline QByteArray BuildWmf(const uint8_t* data, size_t size) {
    QByteArray records;
    uint32_t largest = 3;
    size_t at = 0;
    while (at + 3 <= size) {
        const uint16_t function = static_cast<uint16_t>(data[at] | (data[at + 1] << 8));
        const size_t words = data[at + 2];
        at += 3;
        if (function == 0)
            continue;
        const size_t bytes = words * 2 <= size - at ? words * 2 : (size - at) & ~size_t(1);
        Put32(records, static_cast<uint32_t>(3 + bytes / 2));
        Put16(records, function);
        records.append(reinterpret_cast<const char*>(data + at), static_cast<qsizetype>(bytes));
        largest = std::max<uint32_t>(largest, static_cast<uint32_t>(3 + bytes / 2));
        at += bytes;
    }
    Put32(records, 3);
    Put16(records, 0);
    QByteArray out;
    Put32(out, 0x9AC6CDD7u);
    Put16(out, 0);
    for (uint16_t v : {0, 0, 40, 30, 96})
        Put16(out, v);
    Put32(out, 0);
    uint16_t checksum = 0;
    for (int i = 0; i < 20; i += 2)
        checksum ^= static_cast<uint16_t>(static_cast<uint8_t>(out[i]) |
                                          (static_cast<uint8_t>(out[i + 1]) << 8));
    Put16(out, checksum);
    Put16(out, 1);
    Put16(out, 9);
    Put16(out, 0x0300);
    Put32(out, static_cast<uint32_t>((18 + records.size()) / 2));
    Put16(out, 16);
    Put32(out, largest);
    Put16(out, 0);
    return out + records;
}

// Records: 1 byte type (1 to 122), 1 byte count of 32-bit parameters, then the parameters.
inline QByteArray BuildEmf(const uint8_t* data, size_t size) {
    QByteArray records;
    uint32_t count = 2;
    size_t at = 0;
    while (at + 2 <= size) {
        const uint32_t type = 2 + data[at] % 121;
        const size_t params = data[at + 1];
        at += 2;
        if (type == 14)
            continue;
        const size_t bytes = params * 4 <= size - at ? params * 4 : (size - at) & ~size_t(3);
        Put32(records, type);
        Put32(records, static_cast<uint32_t>(8 + bytes));
        records.append(reinterpret_cast<const char*>(data + at), static_cast<qsizetype>(bytes));
        at += bytes;
        ++count;
    }
    for (uint32_t v : {14u, 20u, 0u, 16u, 20u})
        Put32(records, v);
    QByteArray out;
    Put32(out, 1);
    Put32(out, 108);
    for (uint32_t v : {0u, 0u, 39u, 29u, 0u, 0u, 1058u, 794u})
        Put32(out, v);
    Put32(out, 0x464D4520u);
    Put32(out, 0x10000u);
    Put32(out, static_cast<uint32_t>(108 + records.size()));
    Put32(out, count);
    Put16(out, 16);
    Put16(out, 0);
    for (uint32_t v : {0u, 0u, 0u, 1024u, 768u, 271u, 203u, 0u, 0u, 0u, 270933u, 203200u})
        Put32(out, v);
    return out + records;
}

}  // namespace tw::fuzz
