#!/usr/bin/env python3
"""Writes the seed corpus of each fuzz target in corpus/<target>/ (standard library only):
small valid inputs and a few near misses, from which the fuzzer starts, and the inputs on
which the fuzzer once found a fault, kept so that the fault stays mended.

Run:  python3 tests/fuzz/make_corpus.py
"""

import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))


def write(target, name, data):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    if isinstance(data, str):
        data = data.encode("utf-8")
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def read(path):
    with open(os.path.join(ROOT, path), "rb") as f:
        return f.read()


# ------------------------------------------------------------------ images
def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png(width, height, colour_type, rows, depth=8):
    header = struct.pack(">IIBBBBB", width, height, depth, colour_type, 0, 0, 0)
    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def bmp(width, height):
    row = bytes([0, 0, 255] * width)
    row += b"\x00" * ((4 - len(row) % 4) % 4)
    pixels = row * height
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    return header + info + pixels


def gif(width, height):
    # one frame of one colour, LZW-coded with a minimum code size of 2
    screen = b"GIF89a" + struct.pack("<HHBBB", width, height, 0x80, 0, 0)
    palette = b"\xff\x00\x00" + b"\x00\x00\xff"
    frame = b"\x2c" + struct.pack("<HHHHB", 0, 0, width, height, 0)
    return screen + palette + frame + b"\x02\x02\x44\x01\x00" + b"\x3b"


def jpeg_header(width, height):
    # start of image, JFIF segment, a comment, baseline frame header, end of image: the
    # header that the loader reads before any decoding
    jfif = b"\xff\xe0" + struct.pack(">H", 16) + b"JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00"
    comment = b"\xff\xfe" + struct.pack(">H", 7) + b"seed\x00"
    frame = b"\xff\xc0" + struct.pack(">HBHHB", 17, 8, height, width, 3)
    frame += b"\x01\x11\x00\x02\x11\x01\x03\x11\x01"
    return b"\xff\xd8" + jfif + comment + frame + b"\xff\xd9"


class Bits:
    """Bits of a JPEG scan's entropy-coded data, most significant first, 0xFF stuffed."""

    def __init__(self):
        self.out, self.acc, self.n = bytearray(), 0, 0

    def put(self, value, length):
        for i in range(length - 1, -1, -1):
            self.acc = self.acc << 1 | (value >> i & 1)
            self.n += 1
            if self.n == 8:
                self.out.append(self.acc)
                if self.acc == 0xFF:
                    self.out.append(0)
                self.acc, self.n = 0, 0

    def done(self):
        if self.n:
            self.put((1 << (8 - self.n)) - 1, 8 - self.n)
        return bytes(self.out)


def dht(table_class, ident, symbols, length):
    # every symbol gets a code of the same length, its index
    counts = [0] * 16
    counts[length - 1] = len(symbols)
    body = bytes([table_class << 4 | ident]) + bytes(counts) + bytes(symbols)
    return b"\xff\xc4" + struct.pack(">H", 2 + len(body)) + body


def progressive_jpeg(width, height, ac_scans, shaded=True):
    """A grey progressive JPEG: one scan of the DC coefficients (a pattern of block shades, or
    all blocks alike with a 1-bit code when not `shaded`), then `ac_scans` scans of the other
    coefficients, all zero, coded as runs of empty blocks: a few bytes a scan."""
    blocks_x, blocks_y = (width + 7) // 8, (height + 7) // 8
    out = bytearray(b"\xff\xd8")
    out += b"\xff\xdb" + struct.pack(">H", 67) + b"\x00" + b"\x01" * 64
    out += b"\xff\xc2" + struct.pack(">HBHHB", 11, 8, height, width, 1) + b"\x01\x11\x00"
    out += dht(0, 0, list(range(12)), 4) if shaded else dht(0, 0, [0], 1)
    out += dht(1, 0, [r << 4 for r in range(15)], 4)
    bits, previous = Bits(), 0
    for by in range(blocks_y):
        for bx in range(blocks_x):
            if not shaded:
                bits.put(0, 1)
                continue
            value = ((bx * 7 + by * 3) % 200) * 8 - 800
            diff, previous = value - previous, value
            size = abs(diff).bit_length()
            bits.put(size, 4)
            if size:
                bits.put(diff if diff > 0 else diff + (1 << size) - 1, size)
    out += b"\xff\xda" + struct.pack(">HB", 8, 1) + b"\x01\x00\x00\x00\x00" + bits.done()
    bits, left = Bits(), blocks_x * blocks_y
    while left:
        run = min(left, 32767)
        r = run.bit_length() - 1
        bits.put(r, 4)
        bits.put(run - (1 << r), r)
        left -= run
    scan = b"\xff\xda" + struct.pack(">HB", 8, 1) + b"\x01\x00\x01\x3f\x00" + bits.done()
    return bytes(out) + scan * ac_scans + b"\xff\xd9"


def images():
    t = "fuzz_image"
    # larger real files, and progressive JPEGs, so that the fuzzer starts from inputs that
    # reach deep into the decoders (tools/fuzz.sh lets this target's inputs grow to 256 KiB)
    write(t, "map.png", read("data/images/map.png"))
    write(t, "daxi_zarn.png", read("data/images/daxi_zarn.png"))
    write(t, "creature_run.png", read("data/images/creature_run.png"))
    write(t, "deep.png", png(3, 2, 6, [[i * 40 % 256 for i in range(24)], [i * 90 % 256 for i in range(24)]], 16))
    write(t, "progressive-small.jpg", progressive_jpeg(64, 48, 5))
    write(t, "progressive-256.jpg", progressive_jpeg(256, 256, 40))
    # found: a valid PNG with a text chunk whose CRC is wrong, on which libpng's default
    # handlers print an English warning
    good = png(2, 2, 6, [[255, 0, 0, 255, 0, 255, 0, 128], [0, 0, 255, 0, 9, 9, 9, 255]])
    text = chunk(b"tEXt", b"Title\x00bonjour")
    text = text[:-1] + bytes([text[-1] ^ 1])
    write(t, "found-png-warning", good[:33] + text + good[33:])
    # found: a scan bomb, whose scans would each visit every block of a large picture
    # (refused from its header: too many scans for its size)
    write(t, "found-jpeg-scan-bomb", progressive_jpeg(4096, 4096, 500, shaded=False))
    write(t, "rgba.png", png(2, 2, 6, [[255, 0, 0, 255, 0, 255, 0, 128], [0, 0, 255, 0, 9, 9, 9, 255]]))
    write(t, "grey.png", png(3, 1, 0, [[0, 128, 255]]))
    write(t, "indexed.png", read("tests/fixtures/images/indexed.png"))
    write(t, "corrupt.png", read("tests/fixtures/images/corrupt.png"))
    write(t, "red.bmp", bmp(3, 2))
    write(t, "two.gif", gif(2, 1))
    write(t, "header.jpg", jpeg_header(4, 4))
    write(t, "huge.gif", gif(65535, 65535)[:13] + b"\x3b")
    # found: an SVG file (SDL_image's SVG reader leaks 16 bytes on it), and a GIF and a BMP
    # whose headers declare sizes that take several GB once decoded
    write(t, "found-svg", b'\xe3<svgGIF\xc8\xc6\x9e\x89\x00\x00\xff\x80\x00 \x00\xff,\x00\x00\x00\x00\x02\x00\x01\x00\x00\t\x02D\x01\x00;')
    write(t, "found-gif-size", b'GIF89a\x00\xff\x00\x00\x00\x00\xff\x89\x89\x89\x89\x89\x89\x89\x89\x89\x89\x89\x89\x89\x89\x89\x89\x89\x89\x89\x89\x89\x89\x89\x89\x89\x89\x89\x89\x89\x89\x89\x89\x89\x89\x89\x89\x89\x89\x8c\x89\x89\x89\x89\x89\x89\x89\x89,\x02\x00\x00\x00\x02\xe0\x11)\x00\x02\x01\x00;')
    # found: a GIF of 87 bytes whose frame lies outside its logical screen, on which SDL_image's
    # GIF reader writes out of its buffer (a crash outside the sanitizers too)
    write(t, "found-gif-frame", b'GIF89a\x00\xff\x00+\x00\x11\x89\xcf\xcf\xcf\xcf\xcf\xcf\xcf\xcf\xcf\xcf\xcf\xcf,88a\x89\x89\x00\xcd\x00\x02\x00\x11\x02\x01\xcf\xcf\xcf\xcf\xcf\xcf\xcf\xcf\xcf\xcf\xcf\xcf\xcf\xcf\xcf\xcf\xcf\xcf\xcf\xcf\xcf\xcf\xcf\xcf\xcf\xcf\xcf\xcf\xcf\xcf,\x00\xcfs\x02g<v\x00\x00\x02\x00+\x00\x11\x01\x00;')
    write(t, "found-bmp-size", b'BMN\x006\x00\x00\x00\x00\x00\x00\x006\x00\x00\x00(\x00\x00\x00\x01\x00\x00\x00\x02\x00\x00\x00\x01\x00\x18\x00\x13\x00\x00\x0b\x00\x00\x13\x0b\x00\x00\x00\x00\x00\x00B\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\xff\x00\x00\xff\x00\x00h\xff\x00\x00\x00')


# ------------------------------------------------------------------ XML
def xml():
    t = "fuzz_xml"
    write(t, "values.xml", "/informations/nom_programme|/informations/fenetre/@largeur|//*[2]\n"
          + read("tests/fixtures/xml/values.xml").decode("utf-8"))
    write(t, "informations.xml", "\n" + read("data/configuration_files/informations.xml").decode("utf-8"))
    write(t, "malformed.xml", "/a\n" + read("tests/fixtures/xml/malformed.xml").decode("utf-8"))
    write(t, "entities.xml", "//b|count(/a)\n" + read("tests/fixtures/xml/billion_laughs.xml").decode("utf-8"))
    write(t, "numbers.xml", "/n/i|/n/d|/n/i/@v\n<n><i v='-12'>2147483647</i><d>2e10</d></n>")
    write(t, "utf16.xml", b"/r\n" + '<?xml version="1.0" encoding="UTF-16"?><r>é</r>'.encode("utf-16"))
    write(t, "latin1.xml", b"/r\n<?xml version='1.0' encoding='ISO-8859-1'?><r>\xe9t\xe9</r>")


# ------------------------------------------------------------------ animation books
def books():
    t = "fuzz_animation_book"
    write(t, "examples.xml", read("data/configuration_files/animation_book.xml"))
    write(t, "leaving.xml", read("tests/fixtures/animation/leaving_book.xml"))
    write(t, "small.xml", """<animation_book>
  <sequence name="walk" layers="2" sound_channels="1">
    <frame duration="2"><image file="creature.png" width="40" height="40"/>
      <image layer="1" file="walk/left.png"/><sound file="walk.ogg"/></frame>
    <frame><image file="creature.png" x="-5" y="70" width="20" height="20"/></frame>
  </sequence>
  <sequence name="still"><frame><image file="link.png"/></frame></sequence>
  <sequence name="a"><frame duration="3"/></sequence>
</animation_book>""")
    write(t, "sounds.xml", '<animation_book><sequence name="walk"><frame><image file="creature.png"/>'
          '<sound file="walk.ogg"/></frame><frame><image file="creature.png"/><sound file="no_channel.wav"/>'
          '</frame></sequence></animation_book>')
    write(t, "duplicate.xml", '<animation_book><sequence name="a"><frame/></sequence>'
          '<sequence name="a"><frame/></sequence></animation_book>')


# ------------------------------------------------------------------ sounds and musics
# The audio target's input: one byte (even: a sound, odd: a music), then the file.
def wav(codec, channels, rate, align, bits, data, declared=None, extra=b""):
    fmt = struct.pack("<HHIIHH", codec, channels, rate, (rate * align) & 0xFFFFFFFF, align, bits)
    if extra:
        fmt += struct.pack("<H", len(extra)) + extra
    body = b"WAVEfmt " + struct.pack("<I", len(fmt)) + fmt
    body += b"data" + struct.pack("<I", len(data) if declared is None else declared) + data
    return b"RIFF" + struct.pack("<I", len(body)) + body


def ogg_crc(data):
    crc = 0
    for byte in data:
        crc ^= byte << 24
        for _ in range(8):
            crc = ((crc << 1) ^ 0x04C11DB7 if crc & 0x80000000 else crc << 1) & 0xFFFFFFFF
    return crc


def ogg_packets(data):
    """The packets of an Ogg stream of one logical stream, in order."""
    packets, current, at = [], b"", 0
    while at < len(data):
        count = data[at + 26]
        lacing = data[at + 27:at + 27 + count]
        at += 27 + count
        for size in lacing:
            current += data[at:at + size]
            at += size
            if size < 255:
                packets.append(current)
                current = b""
    return packets


def ogg_pages(packets, granules):
    """One page per packet (each packet shorter than 64 KiB), with the given granule positions."""
    out = b""
    for number, (packet, granule) in enumerate(zip(packets, granules)):
        lacing = bytes([255] * (len(packet) // 255) + [len(packet) % 255])
        flags = (2 if number == 0 else 0) | (4 if number == len(packets) - 1 else 0)
        header = b"OggS\x00" + bytes([flags]) + struct.pack("<qIII", granule, 0x5A524E, number, 0)
        page = header + bytes([len(lacing)]) + lacing + packet
        crc = ogg_crc(page)
        out += page[:22] + struct.pack("<I", crc) + page[26:]
    return out


def with_rate(packets, rate):
    """The packets with the rate of the identification header changed."""
    first = packets[0][:12] + struct.pack("<I", rate) + packets[0][16:]
    return [first] + packets[1:]


def sounds():
    t = "fuzz_audio"
    walk = read("data/musics/walk.ogg")
    write(t, "sound-walk.ogg", b"\x00" + walk)
    write(t, "music-walk.ogg", b"\x01" + walk)
    write(t, "sound-walk-cut.ogg", b"\x00" + walk[:len(walk) * 2 // 3])
    write(t, "music-walk-cut-in-headers.ogg", b"\x01" + walk[:3000])
    packets = ogg_packets(walk)
    headers, audio = packets[:3], packets[3:]
    # found: a stream whose last page says 1 s while it decodes past the sound's bound (a
    # rate of 1000 Hz stretches each packet: 1500 packets are more than twelve minutes)
    shortest = min(audio, key=len)
    lying = headers + [shortest] * 1500
    granules = [0, 0, 0] + [1024 * (i + 1) for i in range(1499)] + [1000]
    write(t, "found-ogg-lying-last-granule", b"\x00" + ogg_pages(with_rate(lying, 1000), granules))
    granules = [0, 0, 0] + [1024 * (i + 1) for i in range(len(audio))]
    write(t, "found-ogg-one-hertz", b"\x01" + ogg_pages(with_rate(packets, 1), granules))
    # found: a stream followed by zeros, whose end was searched back from the file's end
    write(t, "found-ogg-tail-of-zeros", b"\x01" + walk + bytes(32768))
    # found: empty pages of the stream with wrong CRCs after a last page that does not end it,
    # which the decoder rescanned from the end again and again
    last = walk.rfind(b"OggS")
    page = bytearray(walk[last:])
    page[5] &= ~4
    page[22:26] = struct.pack("<I", ogg_crc(bytes(page[:22]) + bytes(4) + bytes(page[26:])))
    false_page = b"OggS\x00\x00" + struct.pack("<q", 20000000) + walk[14:18] + bytes(9)
    write(t, "found-ogg-false-pages", b"\x01" + walk[:last] + bytes(page) + false_page * 1000)
    second = bytes(16000)  # one second of 16-bit mono at 8 kHz
    write(t, "wav-pcm16", b"\x00" + wav(1, 1, 8000, 2, 16, second))
    write(t, "music-wav-pcm8", b"\x01" + wav(1, 2, 22050, 2, 8, bytes(4410)))
    write(t, "wav-float", b"\x00" + wav(3, 1, 8000, 4, 32, bytes(4000)))
    write(t, "wav-mulaw", b"\x00" + wav(7, 1, 8000, 1, 8, bytes(800)))
    coefficients = [(256, 0), (512, -256), (0, 0), (192, 64), (240, 0), (460, -208), (392, -232)]
    extra = struct.pack("<HH", 500, 7) + b"".join(struct.pack("<hh", *c) for c in coefficients)
    block = struct.pack("<BhhhH", 0, 16, 0, 0, 0) + bytes(249)  # predictor 0, delta 16, silence
    write(t, "wav-ms-adpcm", b"\x00" + wav(2, 1, 8000, 256, 4, block * 4, extra=extra))
    # found: no channel, which divided by zero, as a sound and as a music
    write(t, "found-wav-no-channel", b"\x00" + wav(1, 0, 8000, 0, 16, second))
    write(t, "found-music-wav-no-channel", b"\x01" + wav(1, 0, 8000, 0, 16, second))
    # found: a music at 1 Hz, which grew to gigabytes while it played
    write(t, "found-music-wav-one-hertz", b"\x01" + wav(1, 1, 1, 1, 8, bytes(4096)))
    # found: headers that SDL reads, once refused: a streaming size, IMA ADPCM
    write(t, "found-wav-streaming", b"\x00" + wav(1, 1, 8000, 2, 16, second, declared=0xFFFFFFFF))
    write(t, "found-wav-ima-adpcm", b"\x00" + wav(0x11, 1, 8000, 256, 4, bytes(256 * 4),
                                                     extra=struct.pack("<H", 505)))


# ------------------------------------------------------------------ paths and texts
def paths():
    t = "fuzz_path"
    write(t, "relative", b"data/images/creature.png\x00..\x00a//b/\x00")
    write(t, "absolute", b"/usr/share/\x00/\x00\x00.")
    write(t, "odd", b"\xff\xfe/./..//x\x00~\x00a\x00b")


def texts():
    t = "fuzz_text"
    numbers = struct.pack("<iiiiiBBBB", 10, 20, 200, 80, 4, 1, 1, 1, 1)
    write(t, "plain", b"Bonjour le monde\n\xc3\xa9t\xc3\xa9" + numbers)
    write(t, "lines", b"a\nb\n\nc\td" + struct.pack("<iiiiiBBBB", -5, -5, 30, 10, -3, 0, 2, 2, 0))
    write(t, "invalid", b"\xff\xc3(\xe2\x82\xf0\x9f\x98\x80\xed\xa0\x80" + numbers)
    # found: a box at INT_MIN of width INT_MAX, whose outline overflowed an int
    write(t, "found-box-overflow", b'a\nb\nc\x80\x00\x88\x00\x00\x00\x00\x00\xff\xff\xff\x7f\xff\xff\xff\x7f\xff\xff\xff\x7f\xff\xff\xff\x7f\x02\x02\x02\x02\x02\x02\x00')
    write(t, "extremes", b"a\nb\nc" + struct.pack("<iiiii", -2**31, -2**31, 2**31 - 1, 2**31 - 1, 2**31 - 1) + b"\x02\x02\x02\x00")


# ------------------------------------------------------------------ shapes
class Provided:
    """Bytes that fuzz_shapes.cpp's FuzzedDataProvider reads back as the values given here:
    integers are taken from the end of the input, most significant byte first, and reduced
    modulo their range."""

    def __init__(self):
        self.taken = bytearray()

    def integer(self, offset, size):
        self.taken += offset.to_bytes(size, "big")
        return self

    def number(self, value):
        # mode 0 near the window, 1 near INT_MAX, 2 near INT_MIN, 3 any int
        if -400 <= value <= 400:
            return self.integer(0, 1).integer(value + 400, 2)
        if value >= 2**31 - 1001:
            return self.integer(1, 1).integer(2**31 - 1 - value, 2)
        if value <= -2**31 + 1000:
            return self.integer(2, 1).integer(value + 2**31, 2)
        return self.integer(3, 1).integer(value + 2**31, 4)

    def call(self, kind, colour, *numbers):
        self.integer(kind, 1).integer(colour, 4)
        for value in numbers:
            self.number(value)
        return self

    def points(self, points):
        self.integer(1, 1).integer(len(points) + 2, 2)  # the long form, then n
        for x, y in points:
            self.number(x).number(y)
        return self

    def bytes(self):
        return bytes(reversed(self.taken))


def shapes():
    t = "fuzz_shapes"
    write(t, "near", Provided().call(1, 0xFFFF0000, 10, 20, 300, 200).call(6, 0xFF00FF00, 160, 120, 50, 0).bytes())
    write(t, "extremes", Provided().call(5, 0x80FFFFFF, 2**31 - 1, -2**31, 2**31 - 1, 0)
          .call(3, 0xFF00FF00, -2**31, -2**31, 2**31 - 1, 2**31 - 1)
          .call(7, 0xFFFFFFFF, 160, 120, 2**31 - 1, -5).call(2, 0xFF0000FF, 10, 10, 0, -7).bytes())
    star = [(160 + (150 if i % 2 else 40) * ((i * 7) % 13 - 6) // 6, 120 + (i * 37) % 240 - 120) for i in range(300)]
    write(t, "polygon", Provided().call(9, 0xFF0000FF, 0, 0, 0, 0).points(star).bytes())
    far = [(-2**31 + i, 2**31 - 1 - i) if i % 2 else (i, -i) for i in range(40)]
    write(t, "curve", Provided().call(10, 0xFF00FFFF, 0, 0, 0, 0).points(far).bytes())


# ------------------------------------------------------------------ scenarios
def scenarios():
    t = "fuzz_scenario"
    write(t, "full", "ZARN-SCENARIO 1\nseed 7 # graine\ndate 2024-02-29 23:59:58\npointer 320 240\n"
          "gap 20\ngrace 10000\nidle-timeout 1000\nlimit 120000\n---\nidle\ncheckpoint question\n"
          "type \"Zo\u00e9 \\\"\\\\ \\xC3\\xA9\"\nkey Return\npress LShift\nrelease LShift\n"
          "click 200 220 left\nmove 5 6\nafter 500\nat 1500\nclose\n"
          "checkpoint fin threshold=0.1 weight=2 mask=0,0,10,10\n")
    write(t, "faulty", "ZARN-SCENARIO 1\n---\nidle\nkey Entr\u00e9e\n")
    write(t, "version", "ZARN-SCENARIO 2\n---\n")
    write(t, "numbers", "ZARN-SCENARIO 1\nseed 18446744073709551615\nlimit 86400000\n---\nafter 86400000\n")


# ------------------------------------------------------------------ recordings (zarn-grade)
def recordings():
    t = "fuzz_scenario_from"
    write(t, "session", "ZARN-RECORD 1\nformat 1\nseed 7\nstart 2024-03-18 09:59:58\n---\n"
          "@1 0 ZARN_create_window W 640 480\n@2 5 ZARN_get_mouse_position p 320 240\n"
          "@3.0 900 ZARN_wait_keyboard K 97 0 d -1 0\n@3.0 900 ZARN_wait_keyboard T 0 \"a\\x01\\\"\"\n"
          "@3.1 980 ZARN_wait_keyboard K 97 0 u 0 0\n@4.0 1500 ZARN_wait_mouse M -10 99999\n"
          "@4.0 1500 ZARN_wait_mouse B 1 0 d 200 220\n@4.1 1600 ZARN_wait_mouse B 1 0 u 200 220\n"
          "@9.0 2400 ZARN_get_event K 13 0 d 13 0\n@10.0 2450 ZARN_get_event K 13 0 u 13 0\n"
          "@12.0 2600 ZARN_get_event Q\nend 13 2700\n")
    write(t, "cut", "ZARN-RECORD 1\n---\n@1.0 10 ZARN_get_event Q\n")
    write(t, "version", "ZARN-RECORD 2\n---\nend 0 0\n")
    write(t, "blank", "ZARN-RECORD 1\n---\n \n\t\n@1.0 10 ZARN_get_event Q\nend 1 10\n")
    write(t, "late", "ZARN-RECORD 1\nstart 2024-13-40 25:61:61\n---\n@1.0 999999999999 ZARN_get_event Q\nend 1 1\n")


if __name__ == "__main__":
    images()
    shapes()
    xml()
    books()
    sounds()
    paths()
    texts()
    scenarios()
    recordings()
