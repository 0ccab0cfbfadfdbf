#!/usr/bin/env python3
"""Copies a minimised fuzz corpus into tests/fixtures/pictures/corpus/<target>/ as picture
files the normal tests load: at most LIMIT of the smallest files per target, named by their
SHA-1 and given the extension of their format.

  export_corpus.py <merged corpus folder> <target> [<limit>]

The metafile targets' series of records (inputs starting with "R") are written out as the
well-formed files the targets build from them (the same layout as fuzz/MetafileBuilder.h);
the detect target's inputs lose their two leading bytes, the first of which names the
extension (see fuzz_detect.cpp)."""
import hashlib
import os
import struct
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
EXTENSIONS = ['bin', 'wmf', 'jpg', 'gif', 'bmp', 'ico', 'emf', 'txt']


def build_wmf(data):
    records = b''
    largest = 3
    at = 0
    while at + 3 <= len(data):
        function = data[at] | (data[at + 1] << 8)
        words = data[at + 2]
        at += 3
        if function == 0:
            continue
        size = words * 2 if words * 2 <= len(data) - at else (len(data) - at) & ~1
        records += struct.pack('<IH', 3 + size // 2, function) + data[at:at + size]
        largest = max(largest, 3 + size // 2)
        at += size
    records += struct.pack('<IH', 3, 0)
    head = struct.pack('<IHhhhhHI', 0x9AC6CDD7, 0, 0, 0, 40, 30, 96, 0)
    checksum = 0
    for (w,) in struct.iter_unpack('<H', head):
        checksum ^= w
    head += struct.pack('<H', checksum)
    head += struct.pack('<HHHIHIH', 1, 9, 0x0300, (18 + len(records)) // 2, 16, largest, 0)
    return head + records


def build_emf(data):
    records = b''
    count = 2
    at = 0
    while at + 2 <= len(data):
        kind = 2 + data[at] % 121
        params = data[at + 1]
        at += 2
        if kind == 14:
            continue
        size = params * 4 if params * 4 <= len(data) - at else (len(data) - at) & ~3
        records += struct.pack('<II', kind, 8 + size) + data[at:at + size]
        at += size
        count += 1
    records += struct.pack('<IIIII', 14, 20, 0, 16, 20)
    head = struct.pack('<II', 1, 108) + struct.pack('<8i', 0, 0, 39, 29, 0, 0, 1058, 794)
    head += struct.pack('<IIIIHH', 0x464D4520, 0x10000, 108 + len(records), count, 16, 0)
    head += struct.pack('<12I', 0, 0, 0, 1024, 768, 271, 203, 0, 0, 0, 270933, 203200)
    return head + records


def main():
    source, target = sys.argv[1], sys.argv[2]
    limit = int(sys.argv[3]) if len(sys.argv) > 3 else 40
    out = os.path.join(ROOT, 'tests', 'fixtures', 'pictures', 'corpus', target)
    os.makedirs(out, exist_ok=True)
    files = sorted((os.path.getsize(os.path.join(source, f)), f) for f in os.listdir(source))
    written = 0
    for _, name in files:
        if written >= limit:
            break
        with open(os.path.join(source, name), 'rb') as f:
            data = f.read()
        ext = {'jpeg': 'jpg'}.get(target, target)
        if target in ('wmf', 'emf') and data.startswith(b'R'):
            data = (build_wmf if target == 'wmf' else build_emf)(data[1:])
        elif target == 'detect':
            if len(data) < 3:
                continue
            ext = EXTENSIONS[data[0] & 7]
            data = data[2:]
        digest = hashlib.sha1(data).hexdigest()[:12]
        with open(os.path.join(out, '%s.%s' % (digest, ext)), 'wb') as f:
            f.write(data)
        written += 1
    print('%s: %d files written to %s' % (target, written, out))


if __name__ == '__main__':
    main()
