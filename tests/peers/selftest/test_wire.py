"""Packets, CRC-32 and reassembly against hand-written bytes."""

import os
import struct
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from peerlib import codec, wire                              # noqa: E402

# frame 01 02 03: kind 1, serial 1, no CRC, seq 1, index 1, last, reply wanted
PACKET_NOCRC = bytes.fromhex(
    '3b000000'                                  # total 59 = 52 + 4 + 3
    '01000000' '01000000' '00000000' '00000000' '00000000' '00000000'
    '01000000' '01000000' '01000000' '00000000' '01000000' '00000000' '00000000'
    '03000000' '010203')


def with_crc(packet):
    b = bytearray(packet)
    crc = wire.crc32(packet)                    # fields 2 and 3 are still zero here
    struct.pack_into('<iI', b, 12, 1, crc)
    return bytes(b)


def feed_in_pieces(data, size, max_frame=4000):
    p = wire.PacketParser(max_frame)
    out = []
    for i in range(0, len(data), size):
        out += p.feed(data[i:i + size])
    return out


class CrcTest(unittest.TestCase):
    def test_known_values(self):
        self.assertEqual(wire.crc32(b'123456789'), 0xCBF43926)
        self.assertEqual(wire.crc32(b''), 0)
        self.assertEqual(wire.crc32(b'The quick brown fox jumps over the lazy dog'), 0x414FA339)
        self.assertEqual(wire.crc32(b'a'), 0xE8B7BE43)


class PacketTest(unittest.TestCase):
    def test_build_matches_the_layout(self):
        self.assertEqual(wire.build_packet(b'\1\2\3', 1, 1, 1, 1, True, 1, crc=False), PACKET_NOCRC)
        self.assertEqual(wire.build_packet(b'\1\2\3', 1, 1, 1, 1, True, 1), with_crc(PACKET_NOCRC))

    def test_84_byte_message_is_one_packet_of_total_140(self):
        s = wire.Sender(bytes(16))
        seq, packets = s.packets([0, 20001, 0, 0, 0, 0], b'', reply_wanted=1)
        self.assertEqual((seq, len(packets), len(packets[0])), (1, 1, 144))
        (total,) = struct.unpack_from('<i', packets[0])
        self.assertEqual(total, 140)
        (p,) = wire.PacketParser().feed(packets[0])
        self.assertEqual((p.kind, p.serial, p.seq, p.index, p.last, p.reply_wanted, p.crc_present),
                         (1, 1, 1, 1, 1, 1, True))

    def test_stream_in_pieces(self):
        two = with_crc(PACKET_NOCRC) + PACKET_NOCRC
        for size in (1, 2, 3, 7, 59, 63, 64, len(two)):
            with self.subTest(size=size):
                out = feed_in_pieces(two, size)
                self.assertEqual(len(out), 2)
                self.assertTrue(all(isinstance(p, wire.Packet) for p in out), out)
                self.assertEqual([p.crc_present for p in out], [True, False])
                self.assertEqual(out[1].frame, b'\1\2\3')

    def test_total_range(self):
        def packet_of_total(total):
            n = total - 56
            return wire.build_packet(b'x' * max(n, 0), 1, 1, 1, 1, True, total=total,
                                     length=n if n >= 0 else 0)
        for total in (57, 4056):
            out = wire.PacketParser().feed(packet_of_total(total))
            self.assertIsInstance(out[0], wire.Packet, total)
        for total in (-1, 0, 23, 24, 25, 56, 4057, 0x7FFFFFFF):
            p = wire.PacketParser()
            out = p.feed(struct.pack('<i', total))      # known from the 4 bytes alone
            self.assertEqual(len(out), 1, total)
            self.assertIn('bad packet total', out[0])
            self.assertEqual(p.feed(PACKET_NOCRC), [], 'a broken stream stays broken')

    def test_checked_packets_are_skipped(self):
        bad_crc = bytearray(with_crc(PACKET_NOCRC))
        bad_crc[-1] ^= 1
        cases = {
            'CRC': bytes(bad_crc),
            'frame length': wire.build_packet(b'\1\2\3', 1, 1, 1, 1, True, length=2),
            'kind': wire.build_packet(b'\1', 3, 1, 1, 1, True),
            'sequence': wire.build_packet(b'\1', 1, 1, 0, 1, True),
            'index': wire.build_packet(b'\1', 1, 1, 1, 0, True),
            'reserved': wire.build_packet(b'\1', 1, 1, 1, 1, True, fields={9: 1}),
        }
        for name, packet in cases.items():
            with self.subTest(name):
                out = wire.PacketParser().feed(packet + PACKET_NOCRC)
                self.assertIsInstance(out[0], str)
                self.assertIsInstance(out[1], wire.Packet)

    def test_max_frame(self):
        frame = b'y' * 11
        out = wire.PacketParser(10).feed(wire.build_packet(frame, 1, 1, 1, 1, True))
        self.assertIn('bad packet total', out[0])


class ReassemblyTest(unittest.TestCase):
    def frag(self, seq, index, last=False):
        return wire.PacketParser().feed(wire.build_packet(bytes([index]), 1, index, seq, index,
                                                          last))[0]

    def test_gap_drops_then_ignores_until_a_new_start(self):
        r = wire.Reassembler()
        self.assertIsNone(r.push(self.frag(7, 1)))
        self.assertIsNone(r.push(self.frag(7, 2)))
        self.assertEqual(r.push(self.frag(7, 4))[0], 'dropped')
        self.assertEqual(r.push(self.frag(7, 5))[0], 'ignored')
        self.assertIsNone(r.push(self.frag(8, 1)))
        what, parts = r.push(self.frag(8, 2, last=True))
        self.assertEqual((what, wire.join_packets(parts)), ('message', b'\1\2'))

    def test_repeat_and_other_sequence_drop(self):
        for second in ((7, 1), (9, 2)):
            r = wire.Reassembler()
            r.push(self.frag(7, 1))
            self.assertEqual(r.push(self.frag(*second))[0], 'dropped', second)

    def test_multi_fragment_message_round_trip(self):
        body = os.urandom(10000)
        s = wire.Sender(bytes(16))
        seq, packets = s.packets([0, 42, 0, 0, 0, 0], body)
        self.assertEqual(len(packets), 3)
        stream = b''.join(packets)
        for size in (1, 1000, 4096, len(stream)):
            r = wire.Reassembler()
            done = [r.push(p) for p in feed_in_pieces(stream, size)]
            what, parts = done[-1]
            self.assertEqual([p.serial for p in parts], [1, 2, 3])
            dec = codec.decode_message(wire.join_packets(parts), bytes(16))
            self.assertEqual((dec.header[1], dec.data), (42, body))


if __name__ == '__main__':
    unittest.main()
