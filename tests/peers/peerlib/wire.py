"""Packets of the game protocol on the TCP stream: the 52-byte fragment
header, the CRC-32, finding packets in a byte stream and putting messages
back together from their fragments.

Pure code: a parser is fed bytes in any chunking and hands out packets, so the
same object serves the server, the test client and the self-tests.
"""

import struct
import zlib

from . import codec

FRAG_MESSAGE = 1
FRAG_REPLY = 2

HEADER = struct.Struct('<13i')      # the fragment header
HEADER_SIZE = HEADER.size           # 52
PREFIX = 4 + HEADER_SIZE + 4        # total, header, frame length: 60 bytes
MIN_TOTAL = HEADER_SIZE + 4 + 1     # a packet carries at least one frame byte

# field numbers in the fragment header
F_KIND, F_SERIAL, F_CRCFLAG, F_CRC, F_SEQ, F_INDEX, F_LAST, F_REPLY = 0, 1, 2, 3, 6, 7, 8, 10
RESERVED_FIELDS = (4, 5, 9, 11, 12)


def crc32(data):
    """The standard CRC-32 (reflected 0xEDB88320, init and final xor all ones)."""
    return zlib.crc32(bytes(data)) & 0xFFFFFFFF


def _signed(v):
    v &= 0xFFFFFFFF
    return v - (1 << 32) if v & 0x80000000 else v


class WireError(Exception):
    pass


def build_packet(frame, kind, serial, seq, index, last, reply_wanted=0, crc=True,
                 total=None, length=None, bad_crc=False, fields=None):
    """One packet carrying one frame. The keyword arguments after crc exist
    to write broken packets on purpose: a wrong total or frame length, a CRC
    that does not match, or any header field set by hand (fields: {index:
    value}) after the CRC was computed."""
    frame = bytes(frame)
    h = [0] * 13
    h[F_KIND], h[F_SERIAL], h[F_SEQ], h[F_INDEX] = kind, serial, seq, index
    h[F_LAST], h[F_REPLY] = 1 if last else 0, reply_wanted
    tot = HEADER_SIZE + 4 + len(frame) if total is None else total
    n = len(frame) if length is None else length
    body = struct.pack('<i', tot) + HEADER.pack(*h) + struct.pack('<i', n) + frame
    if crc:
        value = crc32(body)
        if bad_crc:
            value ^= 0x5A5A5A5A
        h[F_CRCFLAG], h[F_CRC] = 1, _signed(value)
    for k, v in (fields or {}).items():
        h[int(k)] = v
    return struct.pack('<i', tot) + HEADER.pack(*h) + struct.pack('<i', n) + frame


class Packet:
    """A packet found in the stream; fields are the header's int32 values."""

    def __init__(self, raw, fields, frame, crc_present):
        self.raw = raw
        self.fields = fields
        self.frame = frame
        self.crc_present = crc_present

    kind = property(lambda s: s.fields[F_KIND])
    serial = property(lambda s: s.fields[F_SERIAL])
    seq = property(lambda s: s.fields[F_SEQ])
    index = property(lambda s: s.fields[F_INDEX])
    last = property(lambda s: s.fields[F_LAST])
    reply_wanted = property(lambda s: s.fields[F_REPLY])

    def __repr__(self):
        return 'Packet(kind=%d serial=%d seq=%d index=%d last=%d reply=%d n=%d crc=%d)' % (
            self.kind, self.serial, self.seq, self.index, self.last, self.reply_wanted,
            len(self.frame), self.crc_present)


class PacketParser:
    """Finds packets in a byte stream fed in any pieces.

    feed() returns a list of Packet objects and error texts (str) in stream
    order. A packet that is framed correctly but fails its checks (CRC,
    frame length, header) is reported as an error and skipped. A total
    outside the accepted range is known as soon as its 4 bytes are in; the
    stream cannot be resynchronised after it, so the parser reports it once
    and ignores everything after (broken stays set).
    """

    def __init__(self, max_frame=codec.MAX_FRAME_LIMIT):
        codec.check_max_frame(max_frame)
        self.max_frame = max_frame
        self.buf = bytearray()
        self.broken = None

    def feed(self, data):
        out = []
        if self.broken:
            return out
        self.buf += data
        while len(self.buf) >= 4:
            (total,) = struct.unpack_from('<i', self.buf, 0)
            if total < MIN_TOTAL or total > self.max_frame + HEADER_SIZE + 4:
                self.broken = 'bad packet total %d' % total
                self.buf.clear()
                out.append(self.broken)
                return out
            if len(self.buf) < total + 4:
                break
            raw = bytes(self.buf[:total + 4])
            del self.buf[:total + 4]
            out.append(self._check(raw, total))
        return out

    def _check(self, raw, total):
        fields = list(HEADER.unpack_from(raw, 4))
        (n,) = struct.unpack_from('<i', raw, 4 + HEADER_SIZE)
        crc_present = fields[F_CRCFLAG] != 0
        if crc_present:
            zeroed = bytearray(raw)
            struct.pack_into('<ii', zeroed, 4 + 4 * F_CRCFLAG, 0, 0)
            if crc32(zeroed) != fields[F_CRC] & 0xFFFFFFFF:
                return 'CRC mismatch in packet (serial %d seq %d index %d)' % (
                    fields[F_SERIAL], fields[F_SEQ], fields[F_INDEX])
        if n != total - HEADER_SIZE - 4:
            return 'frame length %d in a packet of total %d' % (n, total)
        if fields[F_KIND] not in (FRAG_MESSAGE, FRAG_REPLY):
            return 'fragment kind %d' % fields[F_KIND]
        if fields[F_SEQ] <= 0 or fields[F_INDEX] <= 0:
            return 'sequence %d index %d' % (fields[F_SEQ], fields[F_INDEX])
        if fields[F_LAST] not in (0, 1) or fields[F_REPLY] not in (0, 1):
            return 'last flag %d reply flag %d' % (fields[F_LAST], fields[F_REPLY])
        bad = [i for i in RESERVED_FIELDS if fields[i]]
        if bad:
            return 'reserved header fields %s not zero' % bad
        return Packet(raw, fields, raw[PREFIX:], crc_present)


class Reassembler:
    """Puts one kind of fragments (messages or replies) back together.

    push() returns ('message', [packets]) when a message is complete,
    ('dropped', text) when a break in the order lost a partial message,
    ('ignored', text) for a fragment that starts in the middle, or None
    while a message is still open. Messages are capped in size.
    """

    def __init__(self, max_message=4 * 1024 * 1024):
        self.seq = 0
        self.index = 0
        self.parts = []
        self.size = 0
        self.max_message = max_message

    def push(self, p):
        if self.seq == 0:
            if p.index != 1:
                return ('ignored', 'fragment %d of message %d without its start' % (p.index, p.seq))
            self.seq = p.seq
        elif p.seq != self.seq or p.index != self.index + 1:
            text = 'message %d broken at fragment %d of %d (after %d)' % (
                self.seq, p.index, p.seq, self.index)
            self._reset()
            return ('dropped', text)
        self.index = p.index
        self.parts.append(p)
        self.size += len(p.frame)
        if self.size > self.max_message:
            text = 'message %d larger than %d bytes' % (self.seq, self.max_message)
            self._reset()
            return ('dropped', text)
        if p.last:
            done = self.parts
            self._reset()
            return ('message', done)
        return None

    def _reset(self):
        self.seq = 0
        self.index = 0
        self.parts = []
        self.size = 0


def join_packets(packets):
    """The encoded message carried by a complete list of fragments."""
    return b''.join(p.frame for p in packets)


class Sender:
    """The sending side's counters and packet building for one connection:
    message numbers and fragment serials both start at 1."""

    def __init__(self, key, cipher=codec.CODEC_AES, compress=0, crc=True,
                 max_frame=codec.MAX_FRAME_LIMIT):
        self.key = key
        self.cipher = cipher
        self.compress = compress
        self.crc = crc
        self.max_frame = max_frame
        self.message_counter = 0
        self.fragment_counter = 0

    def next_seq(self):
        self.message_counter += 1
        return self.message_counter

    def packets(self, header, data, kind=FRAG_MESSAGE, seq=None, reply_wanted=0,
                cipher=None, compress=None, crc=None, max_frame=None, key=None):
        """The packets of one message (a reply when kind is FRAG_REPLY and seq
        names the message answered). Returns (seq, [packet bytes])."""
        if seq is None:
            seq = self.next_seq()
        encoded = codec.encode_message(
            header, data, self.key if key is None else key,
            self.cipher if cipher is None else cipher,
            self.compress if compress is None else compress)
        frames = codec.split_frames(encoded, self.max_frame if max_frame is None else max_frame)
        out = []
        for i, f in enumerate(frames):
            self.fragment_counter += 1
            out.append(build_packet(f, kind, self.fragment_counter, seq, i + 1,
                                    i == len(frames) - 1, reply_wanted,
                                    self.crc if crc is None else crc))
        return seq, out
