"""The codec against byte strings written out by hand from the layouts."""

import os
import sys
import unittest
import zlib

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from peerlib import codec                                    # noqa: E402
from peerlib.codec import CodecError                         # noqa: E402

KEY = bytes(range(16))      # the FIPS-197 example key 000102...0f

# an empty request with id 20001 (0x4E21): six header fields, length 0
SERIAL_EMPTY = bytes.fromhex('00000000' '214e0000' '00000000' '00000000' '00000000' '00000000'
                             '00000000')
# its stored compression layer: flags 0, input 28, 0, 0, body 28
STORED_EMPTY = bytes.fromhex('00000000' '1c000000' '00000000' '00000000' '1c000000') + SERIAL_EMPTY


def h(text):
    return bytes.fromhex(text.replace(' ', ''))


class AesTest(unittest.TestCase):
    def test_fips197_block(self):
        # FIPS-197 appendix C.1; the padding adds a whole zero block
        out = codec.aes_ecb_encrypt(KEY, h('00112233445566778899aabbccddeeff'))
        self.assertEqual(out[:16], h('69c4e0d86a7b0430d8cdb78070b4c55a'))
        self.assertEqual(len(out), 32)
        self.assertEqual(codec.aes_ecb_decrypt(KEY, out[16:]), bytes(16))

    def test_padding_lengths(self):
        for n, want in ((0, 16), (1, 16), (15, 16), (16, 32), (17, 32), (32, 48), (48, 64)):
            self.assertEqual(codec.aes_padded_length(n), want, n)
            self.assertEqual(len(codec.aes_ecb_encrypt(KEY, bytes(n))), want, n)

    def test_short_tail_is_zero_filled(self):
        out = codec.aes_ecb_encrypt(KEY, b'\x01' * 17)
        self.assertEqual(codec.aes_ecb_decrypt(KEY, out), b'\x01' * 17 + bytes(15))


class LayerTest(unittest.TestCase):
    def test_serialised_message(self):
        self.assertEqual(codec.serialise([0, 20001, 0, 0, 0, 0]), SERIAL_EMPTY)
        self.assertEqual(codec.serialise([1, 2, 3, 4, 5, -1], b'\xab'),
                         h('01000000 02000000 03000000 04000000 05000000 ffffffff 01000000 ab'))

    def test_stored_compression_layer(self):
        self.assertEqual(codec.compress_layer(SERIAL_EMPTY, 0), STORED_EMPTY)
        self.assertEqual(codec.uncompress_layer(STORED_EMPTY), (SERIAL_EMPTY, 0))

    def test_empty_request_encodes_to_84_bytes(self):
        enc = codec.encode_message([0, 20001, 0, 0, 0, 0], b'', KEY)
        # cipher header: flags 0x100, input 48, 0, 0, body 64
        self.assertEqual(enc[:20], h('00010000 30000000 00000000 00000000 40000000'))
        self.assertEqual(len(enc), 84)
        self.assertEqual(codec.aes_ecb_decrypt(KEY, enc[20:]), STORED_EMPTY + bytes(16))
        dec = codec.decode_message(enc, KEY)
        self.assertEqual((dec.header, dec.data, dec.cipher_flags, dec.compress_flags),
                         ([0, 20001, 0, 0, 0, 0], b'', 0x100, 0))

    def test_ciphertext_sizes(self):
        for length, cipher in ((0, 64), (1, 64), (15, 64), (16, 80), (140, 192)):
            enc = codec.encode_message([0, 1, 0, 0, 0, 0], bytes(length), KEY)
            self.assertEqual(len(enc) - 20, cipher, length)

    def test_hand_built_cipher_layer_decodes(self):
        plain = STORED_EMPTY
        layer = (h('00010000 30000000 00000000 00000000 40000000')
                 + codec.aes_ecb_encrypt(KEY, plain))
        self.assertEqual(codec.decode_message(layer, KEY).header, [0, 20001, 0, 0, 0, 0])

    def test_stored_cipher_layer(self):
        layer = h('00000000 30000000 00000000 00000000 30000000') + STORED_EMPTY
        self.assertEqual(codec.cipher_layer(STORED_EMPTY, KEY, 0), layer)
        self.assertEqual(codec.decode_message(layer, KEY).header[1], 20001)

    def test_broken_layers_fail(self):
        good = codec.encode_message([0, 5, 0, 0, 0, 0], b'xyz', KEY)
        cases = {
            'body length one more': good[:16] + h('50000000') + good[20:],
            'one byte missing': good[:-1],
            'input length past the body': good[:4] + h('51000000') + good[8:],
            'reserved field set': good[:8] + h('01000000') + good[12:],
            'shorter than the header': good[:19],
            'without the AES flag': h('00020000') + good[4:],
            'wrong key': None,
        }
        for name, data in cases.items():
            with self.subTest(name):
                with self.assertRaises(CodecError):
                    if data is None:
                        codec.decode_message(good, bytes(16))
                    else:
                        codec.decode_message(data, KEY)

    def test_nonzero_padding_fails(self):
        plain = STORED_EMPTY + b'\x01' + bytes(15)
        layer = h('00010000 30000000 00000000 00000000 40000000') + codec.aes_ecb_encrypt(KEY, plain)[:64]
        with self.assertRaises(CodecError):
            codec.decode_message(layer, KEY)

    def test_declared_length_past_the_data_fails(self):
        serial = SERIAL_EMPTY[:24] + h('05000000') + b'abc'
        inner = codec.compress_layer(serial, 0)
        with self.assertRaises(CodecError):
            codec.decode_message(codec.cipher_layer(inner, KEY), KEY)

    def test_bytes_after_the_data_are_ignored(self):
        serial = SERIAL_EMPTY[:24] + h('01000000') + b'abc'
        dec = codec.decode_message(codec.cipher_layer(codec.compress_layer(serial), KEY), KEY)
        self.assertEqual(dec.data, b'a')


class ZlibTest(unittest.TestCase):
    def test_sync_flushed_unfinished_stream(self):
        z = codec.zlib_compress(b'hello hello hello')
        self.assertEqual(z[:2], h('789c'))
        self.assertEqual(z[-4:], h('0000ffff'))
        self.assertEqual(codec.zlib_uncompress(z), b'hello hello hello')

    def test_long_input_flushes_per_chunk(self):
        data = os.urandom(32769)
        z = codec.zlib_compress(data)
        # the first 32 KB end in a flush of their own: a prefix decodes to them
        d = zlib.decompressobj()
        self.assertEqual(codec.zlib_uncompress(z), data)
        self.assertEqual(len(d.decompress(z[:-8])), 32768)

    def test_empty_input_gives_a_stored_layer(self):
        self.assertEqual(codec.compress_layer(b'', codec.CODEC_ZLIB),
                         h('00000000 00000000 00000000 00000000 00000000'))

    def test_zlib_layer_round_trip_and_finished_streams(self):
        enc = codec.encode_message([0, 7, 0, 0, 0, 0], b'abc' * 100, KEY, compress=codec.CODEC_ZLIB)
        dec = codec.decode_message(enc, KEY)
        self.assertEqual((dec.data, dec.compress_flags), (b'abc' * 100, 0x400))
        serial = codec.serialise([0, 7, 0, 0, 0, 0], b'finished')
        layer = (h('00040000') + len(serial).to_bytes(4, 'little') + bytes(8)
                 + len(zlib.compress(serial)).to_bytes(4, 'little') + zlib.compress(serial))
        self.assertEqual(codec.decode_message(codec.cipher_layer(layer, KEY), KEY).data, b'finished')

    def test_zlib_layer_with_a_wrong_size_fails(self):
        serial = codec.serialise([0, 7, 0, 0, 0, 0], b'x')
        z = zlib.compress(serial)
        layer = (h('00040000') + (len(serial) + 1).to_bytes(4, 'little') + bytes(8)
                 + len(z).to_bytes(4, 'little') + z)
        with self.assertRaises(CodecError):
            codec.decode_message(codec.cipher_layer(layer, KEY), KEY)
        with self.assertRaises(CodecError):
            codec.uncompress_layer(h('00040000 05000000 00000000 00000000 05000000') + b'nozip')


class FrameTest(unittest.TestCase):
    def test_split(self):
        for size, want in ((0, []), (1, [1]), (4000, [4000]), (4001, [4000, 1]),
                           (8000, [4000, 4000]), (8001, [4000, 4000, 1])):
            self.assertEqual([len(f) for f in codec.split_frames(bytes(size))], want, size)
        self.assertEqual(codec.split_frames(b'abcde', 2), [b'ab', b'cd', b'e'])
        for bad in (0, 4001):
            with self.assertRaises(ValueError):
                codec.split_frames(b'x', bad)

    def test_join(self):
        self.assertEqual(codec.join_frames(h('02000000 6162 01000000 63')), [b'ab', b'c'])
        self.assertEqual(codec.join_frames(h('01000000 63 000000')), [b'c'])  # stray tail
        for bad in ('a10f0000' + '00' * 4001, 'ffffffff 00', '05000000 6162'):
            with self.assertRaises(CodecError):
                codec.join_frames(h(bad))


if __name__ == '__main__':
    unittest.main()
