"""Message codec of the game protocol: the serialised message, the compression
and cipher layers, and the frames that the packets carry.

Everything here is pure (bytes in, bytes out) so that it can be checked with
fixed byte strings. Decoding is strict on purpose: this is the peer that has to
notice when the client writes a layer wrongly, so every length and padding
rule is checked and a violation raises CodecError with the reason.
"""

import struct
import zlib

CODEC_ENCODE = 1
CODEC_DECODE = 2
CODEC_AES = 0x100
CODEC_ZLIB = 0x400

MAX_FRAME_LIMIT = 4000
LAYER_HEADER = struct.Struct('<iiiii')   # flags, input length, 0, 0, body length
ZLIB_CHUNK = 32768


class CodecError(Exception):
    pass


# --- the serialised message -------------------------------------------------

def serialise(header, data=b''):
    """24-byte caller header (six int32), int32 data length, the data."""
    header = list(header)
    if len(header) != 6:
        raise ValueError('a message header has six int32 fields')
    return struct.pack('<6ii', *header, len(data)) + bytes(data)


def deserialise(plain):
    """The reverse of serialise; bytes after the data are ignored (as the
    client's decoder does), but a declared length past the end fails."""
    if len(plain) < 28:
        raise CodecError('serialised message shorter than 28 bytes (%d)' % len(plain))
    fields = struct.unpack_from('<6ii', plain, 0)
    length = fields[6]
    if length < 0 or length > len(plain) - 28:
        raise CodecError('data length %d but %d bytes follow' % (length, len(plain) - 28))
    return list(fields[:6]), bytes(plain[28:28 + length])


# --- layers -----------------------------------------------------------------

def _layer(flags, input_length, body):
    return LAYER_HEADER.pack(flags, input_length, 0, 0, len(body)) + body


def parse_layer(buf):
    """Splits one layer into (flags, input length, body). The body must be
    exactly the bytes that follow and the two reserved fields zero."""
    if len(buf) < LAYER_HEADER.size:
        raise CodecError('layer shorter than its 20-byte header (%d)' % len(buf))
    flags, input_length, r1, r2, body_length = LAYER_HEADER.unpack_from(buf, 0)
    if r1 or r2:
        raise CodecError('layer reserved fields not zero (%d, %d)' % (r1, r2))
    body = bytes(buf[LAYER_HEADER.size:])
    if body_length != len(body):
        raise CodecError('layer body length %d but %d bytes follow' % (body_length, len(body)))
    return flags, input_length, body


def zlib_compress(data):
    """zlib stream as the client's compressor writes it: default level, a sync
    flush after every 32 KB of input, never finished (no final block, no
    Adler-32). Empty input gives nothing at all."""
    if not data:
        return b''
    c = zlib.compressobj(zlib.Z_DEFAULT_COMPRESSION)
    out = []
    for i in range(0, len(data), ZLIB_CHUNK):
        out.append(c.compress(data[i:i + ZLIB_CHUNK]))
        out.append(c.flush(zlib.Z_SYNC_FLUSH))
    return b''.join(out)


def zlib_uncompress(data):
    """Accepts a finished or an unfinished (sync-flushed) stream."""
    d = zlib.decompressobj()
    try:
        out = d.decompress(data)
    except zlib.error as e:
        raise CodecError('zlib body does not inflate: %s' % e)
    if d.unused_data:
        raise CodecError('%d bytes after the end of the zlib stream' % len(d.unused_data))
    return out


def compress_layer(data, flags=0):
    """Compression layer around data. Flags 0 (or an input that compresses to
    nothing) give a stored layer."""
    if flags & CODEC_ZLIB:
        packed = zlib_compress(data)
        if packed:
            return _layer(flags, len(data), packed)
    return _layer(0, len(data), data)


def uncompress_layer(buf):
    flags, input_length, body = parse_layer(buf)
    if flags == 0:
        if input_length != len(body):
            raise CodecError('stored compression layer: input length %d, body %d'
                             % (input_length, len(body)))
        return body, flags
    if not flags & CODEC_ZLIB:
        raise CodecError('compression layer flags 0x%x without zlib' % flags)
    out = zlib_uncompress(body)
    if not out:
        raise CodecError('zlib body yields nothing')
    if len(out) != input_length:
        raise CodecError('zlib body yields %d bytes, header says %d' % (len(out), input_length))
    return out, flags


def aes_padded_length(n):
    """The plaintext always grows by 1 to 16 zero bytes to whole blocks."""
    return n - n % 16 + 16


def _aes(key):
    from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes
    if len(key) not in (16, 24, 32):
        raise ValueError('AES key of %d bytes' % len(key))
    return Cipher(algorithms.AES(bytes(key)), modes.ECB())


def aes_ecb_encrypt(key, data):
    padded = bytes(data) + b'\0' * (aes_padded_length(len(data)) - len(data))
    e = _aes(key).encryptor()
    return e.update(padded) + e.finalize()


def aes_ecb_decrypt(key, data):
    if len(data) % 16:
        raise CodecError('ciphertext of %d bytes is not whole blocks' % len(data))
    d = _aes(key).decryptor()
    return d.update(bytes(data)) + d.finalize()


def cipher_layer(data, key, flags=CODEC_AES):
    """Cipher layer around data; flags 0 give a stored layer."""
    if flags == 0:
        return _layer(0, len(data), data)
    if not flags & CODEC_AES:
        raise ValueError('cipher flags 0x%x without AES' % flags)
    return _layer(flags, len(data), aes_ecb_encrypt(key, data))


def decipher_layer(buf, key):
    flags, input_length, body = parse_layer(buf)
    if flags == 0:
        if input_length != len(body):
            raise CodecError('stored cipher layer: input length %d, body %d'
                             % (input_length, len(body)))
        return body, flags
    if not flags & CODEC_AES:
        raise CodecError('cipher layer flags 0x%x without AES' % flags)
    if not 0 <= input_length <= len(body):
        raise CodecError('cipher layer input length %d, body %d' % (input_length, len(body)))
    if len(body) != aes_padded_length(input_length):
        raise CodecError('cipher body of %d bytes for %d plaintext bytes (want %d)'
                         % (len(body), input_length, aes_padded_length(input_length)))
    plain = aes_ecb_decrypt(key, body)
    if any(plain[input_length:]):
        raise CodecError('cipher padding is not zero bytes')
    return plain[:input_length], flags


# --- whole messages ---------------------------------------------------------

def encode_message(header, data, key, cipher=CODEC_AES, compress=0):
    """The encoded message: cipher layer of compression layer of the
    serialised message."""
    return cipher_layer(compress_layer(serialise(header, data), compress), key, cipher)


class Decoded:
    def __init__(self, header, data, cipher_flags, compress_flags):
        self.header = header
        self.data = data
        self.cipher_flags = cipher_flags
        self.compress_flags = compress_flags

    def __repr__(self):
        return 'Decoded(%r, %s, cipher=0x%x, compress=0x%x)' % (
            self.header, self.data.hex(), self.cipher_flags, self.compress_flags)


def decode_message(encoded, key):
    """Decodes with whatever the layer headers say, whatever this side would
    send itself."""
    inner, cflags = decipher_layer(encoded, key)
    plain, zflags = uncompress_layer(inner)
    header, data = deserialise(plain)
    return Decoded(header, data, cflags, zflags)


# --- frames -----------------------------------------------------------------

def check_max_frame(max_frame):
    if not 1 <= max_frame <= MAX_FRAME_LIMIT:
        raise ValueError('maximum frame length %d outside 1..%d' % (max_frame, MAX_FRAME_LIMIT))


def split_frames(data, max_frame=MAX_FRAME_LIMIT):
    """The frames' payloads: every one but the last exactly max_frame bytes.
    No bytes give no frame."""
    check_max_frame(max_frame)
    return [bytes(data[i:i + max_frame]) for i in range(0, len(data), max_frame)]


def frames_to_bytes(frames):
    """Frames as int32 n and n bytes each (the joined form)."""
    return b''.join(struct.pack('<i', len(f)) + f for f in frames)


def join_frames(buf, max_frame=MAX_FRAME_LIMIT):
    """Reverse of frames_to_bytes: returns the payloads. A tail of 1 to 4
    bytes is dropped as the client does; a bad frame length fails."""
    check_max_frame(max_frame)
    frames = []
    pos = 0
    while len(buf) - pos > 4:
        (n,) = struct.unpack_from('<i', buf, pos)
        pos += 4
        if n < 0 or n > max_frame:
            raise CodecError('frame length %d outside 0..%d' % (n, max_frame))
        if len(buf) - pos < n:
            raise CodecError('frame length %d but %d bytes left' % (n, len(buf) - pos))
        frames.append(bytes(buf[pos:pos + n]))
        pos += n
    return frames
