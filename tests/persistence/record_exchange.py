#!/usr/bin/env python3
"""An outside reader and writer of compressed record streams, written from docs/file-formats.md alone.

    record_exchange.py read FILE KEY COUNT            checks that FILE holds the sample records
    record_exchange.py write FILE KEY COUNT [VECTOR]  writes them; with VECTOR, a header without a vector

The sample: one masked record 0x0200 with COUNT children, whose forms vary with their index, then an empty 0x0301.
The body is zlib at level 3, encrypted with AES-128 in CFB mode. The library's AES reads key, data and result as
little-endian words, so in the standard cipher's terms every 4-byte group is reversed on the way in and out.
"""
import os
import subprocess
import sys
import zlib

DEFAULT_SCHEMA = 0x0700
LENGTH_FLAGS = {0: 0x00, 1: 0x40, 2: 0x80, 4: 0xC0}


def child_form(i):
    """Type, schema, length bytes, masked, enhanced strings and content of child i."""
    kind = 0x0010 + i if i % 2 == 0 else 0x1000 + i
    schema = DEFAULT_SCHEMA + (1 if i % 3 == 0 else 0)
    length_bytes = 4 if i % 4 == 3 else 2
    number = (i * 2654435761) % 2**32
    twip = i * 1000
    text = 'record %d ' % i + 'gr\u00fc\u00dfe \u20ac \U0001D11E ' * 60
    return kind, schema, length_bytes, i % 5 != 0, i % 2 == 1, number, twip, text


def swap_words(data):
    return b''.join(data[i:i + 4][::-1] for i in range(0, len(data), 4))


def cfb(data, key, iv, decrypt):
    padded = data + bytes(-len(data) % 16)
    command = ['openssl', 'enc', '-aes-128-cfb', '-nopad', '-K', swap_words(key).hex(), '-iv', swap_words(iv).hex()]
    if decrypt:
        command.insert(2, '-d')
    out = subprocess.run(command, input=swap_words(padded), capture_output=True, check=True).stdout
    return swap_words(out)[:len(data)]


def xor(data, mask):
    return bytes(b ^ mask for b in data)


# Writing.

def header(kind, schema, length_bytes, enhanced, masked, length):
    flags = LENGTH_FLAGS[length_bytes] | (0x20 if schema != DEFAULT_SCHEMA else 0)
    flags |= (0x10 if enhanced else 0) | (0x08 if masked else 0)
    if kind > 0x3FF:
        out = bytes([flags | 0x04, 0, kind >> 8, kind & 0xFF])
    else:
        out = bytes([flags | kind >> 8, kind & 0xFF])
    if schema != DEFAULT_SCHEMA:
        out += schema.to_bytes(2, 'big')
    return out + length.to_bytes(length_bytes, 'big')


def record(kind, schema, length_bytes, enhanced, masked, items):
    """A function of the enclosing mask; `items` are bytes (values) and records."""
    def build(outer):
        inner = outer ^ (kind & 0xFF if masked else 0)
        value = b''.join(xor(item, inner) if isinstance(item, bytes) else item(inner) for item in items)
        return xor(header(kind, schema, length_bytes, enhanced, masked, len(value)), outer) + value
    return build


def compressed32(value):
    return value.to_bytes(2, 'big') if value <= 0x7FFF else (value | 0x80000000).to_bytes(4, 'big')


def string(text, enhanced):
    data = text.encode('utf-8', 'surrogatepass') + b'\0'
    return len(data).to_bytes(4, 'big') + data if enhanced else data


def sample_records(count):
    children = []
    for i in range(count):
        kind, schema, length_bytes, masked, enhanced, number, twip, text = child_form(i)
        items = [number.to_bytes(4, 'big'), compressed32(twip), string(text, enhanced)]
        if i % 10 == 0:
            items.append(record(0x0300, DEFAULT_SCHEMA, 1, enhanced, False, [(-i % 2**16).to_bytes(2, 'big')]))
        children.append(record(kind, schema, length_bytes, enhanced, masked, items))
    return record(0x0200, DEFAULT_SCHEMA, 4, False, True, children)(0) + header(0x0301, DEFAULT_SCHEMA, 0, False,
                                                                                False, 0)


def write(path, key, count, default_vector=None):
    if default_vector is None:
        iv = os.urandom(16)
        value = (1).to_bytes(2, 'big') + (0x0100).to_bytes(2, 'big') + (1).to_bytes(2, 'big') + iv + (1).to_bytes(2, 'big')
    else:
        iv = default_vector
        value = (0).to_bytes(2, 'big') + (0x0100).to_bytes(2, 'big') + (1).to_bytes(2, 'big')
    body = cfb(zlib.compress(sample_records(count), 3), key, iv, decrypt=False)
    with open(path, 'wb') as out:
        out.write(header(0xFFFF, DEFAULT_SCHEMA, 1, False, False, len(value)) + value + body)


# Reading.

class Reader:
    def __init__(self, data):
        self.data, self.pos, self.mask, self.open = data, 0, 0, []

    def take(self, count):
        if self.pos + count > len(self.data):
            raise ValueError('the stream ends at %d' % len(self.data))
        out = xor(self.data[self.pos:self.pos + count], self.mask)
        self.pos += count
        return out

    def number(self, size):
        return int.from_bytes(self.take(size), 'big')

    def start(self):
        flags, second = self.take(2)
        kind = self.number(2) if flags & 0x04 else (flags & 0x03) << 8 | second
        schema = self.number(2) if flags & 0x20 else DEFAULT_SCHEMA
        length_bytes = {0x00: 0, 0x40: 1, 0x80: 2, 0xC0: 4}[flags & 0xC0]
        length = self.number(length_bytes) if length_bytes else 0
        added = kind & 0xFF if flags & 0x08 else 0
        self.mask ^= added
        self.open.append((self.pos + length, added, bool(flags & 0x10)))
        return kind, schema, length_bytes, bool(flags & 0x08), bool(flags & 0x10)

    def end(self):
        end, added, _ = self.open.pop()
        if self.pos != end:
            raise ValueError('a record ends at %d, not %d' % (self.pos, end))
        self.mask ^= added

    def twip(self):
        first = self.number(2)
        return first if not first & 0x8000 else (first & 0x7FFF) << 16 | self.number(2)

    def string(self):
        if self.open[-1][2]:
            data = self.take(self.number(4))
        else:
            data = b''
            while not data.endswith(b'\0'):
                data += self.take(1)
        if not data.endswith(b'\0'):
            raise ValueError('a text without its zero')
        return data[:-1].decode('utf-8', 'surrogatepass')


def expect(what, got, wanted):
    if got != wanted:
        raise ValueError('%s: %r, not %r' % (what, got, wanted))


def read(path, key, count):
    data = open(path, 'rb').read()
    reader = Reader(data)
    kind, _, length_bytes, _, _ = reader.start()
    expect('the stream header', (kind, length_bytes), (0xFFFF, 1))
    encrypted = reader.number(2)
    expect('the version', reader.number(2), 0x0100)
    reader.number(2)
    iv = reader.take(16)
    expect('an encrypted stream', encrypted, 1)
    expect('the chart styles flag', reader.number(2), 1)
    reader.end()
    records = Reader(zlib.decompress(cfb(data[reader.pos:], key, iv, decrypt=True)))
    expect('the outer record', records.start(), (0x0200, DEFAULT_SCHEMA, 4, True, False))
    for i in range(count):
        kind, schema, length_bytes, masked, enhanced, number, twip, text = child_form(i)
        expect('record %d' % i, records.start(), (kind, schema, length_bytes, masked, enhanced))
        expect('its number', records.number(4), number)
        expect('its twip', records.twip(), twip)
        expect('its text', records.string(), text)
        if i % 10 == 0:
            expect('its child', records.start()[0], 0x0300)
            expect('its child\'s value', records.number(2), -i % 2**16)
            records.end()
        records.end()
    records.end()
    expect('the last record', records.start()[:3], (0x0301, DEFAULT_SCHEMA, 0))
    records.end()
    expect('the end', records.pos, len(records.data))
    print('read %d bytes of records' % len(records.data))


def main():
    command, path, key, count = sys.argv[1], sys.argv[2], bytes.fromhex(sys.argv[3]), int(sys.argv[4])
    if command == 'read':
        read(path, key, count)
    else:
        write(path, key, count, bytes.fromhex(sys.argv[5]) if len(sys.argv) > 5 else None)


if __name__ == '__main__':
    main()
