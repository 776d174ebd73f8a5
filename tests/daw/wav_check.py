#!/usr/bin/env python3
"""Checks the WAV files a DAW exported of the instrument.

  wav_check.py audible FILE       every sample finite, the peak clearly above silence
  wav_check.py same FILE FILE     the two files hold the same samples, bit for bit
  wav_check.py differ FILE FILE   the two files are not the same sound
  wav_check.py nearer FILE A B    FILE sounds more like A than like B (smaller RMS difference)

Reads the 32-bit float WAV (plain or extensible) that the export preset asks for, with only
the standard library. Exits 1 with a message when a check fails, 2 when a file cannot be read.
"""

import array
import math
import struct
import sys

AUDIBLE_PEAK = 0.01  # -40 dBFS: far above dither or denormal noise, far below a played note
FLOAT_FORMAT = 3
EXTENSIBLE_FORMAT = 0xFFFE


class WavError(Exception):
    pass


def read_wav(path):
    """Returns (channels, sample_rate, samples interleaved as floats)."""
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < 12 or data[0:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise WavError(f"{path}: not a RIFF WAVE file")
    fmt = None
    body = None
    pos = 12
    while pos + 8 <= len(data):
        chunk_id = data[pos:pos + 4]
        size = struct.unpack_from("<I", data, pos + 4)[0]
        start = pos + 8
        if chunk_id == b"fmt ":
            fmt = data[start:start + size]
        elif chunk_id == b"data":
            body = data[start:start + size]
        pos = start + size + (size & 1)
    if fmt is None or body is None or len(fmt) < 16:
        raise WavError(f"{path}: no fmt or data chunk")
    tag, channels, rate, _, block_align, bits = struct.unpack_from("<HHIIHH", fmt)
    if tag == EXTENSIBLE_FORMAT and len(fmt) >= 26:
        tag = struct.unpack_from("<H", fmt, 24)[0]  # first two bytes of the sub-format GUID
    frames = len(body) // block_align if block_align else 0
    body = body[:frames * block_align]
    if tag != FLOAT_FORMAT or bits != 32:
        raise WavError(f"{path}: format {tag} with {bits} bits, 32-bit float expected")
    samples = array.array("f")
    samples.frombytes(body)
    if sys.byteorder != "little":
        samples.byteswap()
    return channels, rate, samples


def check_audible(path):
    channels, rate, samples = read_wav(path)
    if not samples:
        return f"{path}: no samples"
    bad = next((i for i, v in enumerate(samples) if not math.isfinite(v)), None)
    if bad is not None:
        return f"{path}: sample {bad // channels} of channel {bad % channels} is {samples[bad]}"
    peak = max(abs(v) for v in samples)
    rms = math.sqrt(sum(v * v for v in samples) / len(samples))
    seconds = len(samples) / channels / rate
    print(f"{path}: {channels} ch, {rate} Hz, {seconds:.2f} s, peak {peak:.4f}, rms {rms:.5f}")
    if peak < AUDIBLE_PEAK:
        return f"{path}: silent (peak {peak:.6f} below {AUDIBLE_PEAK})"
    return None


def compare(path_a, path_b):
    """Returns (first differing frame or None, largest difference, layout message or None)."""
    ch_a, rate_a, a = read_wav(path_a)
    ch_b, rate_b, b = read_wav(path_b)
    if (ch_a, rate_a, len(a)) != (ch_b, rate_b, len(b)):
        return 0, math.inf, (f"{ch_a} ch {rate_a} Hz {len(a) // max(ch_a, 1)} frames against "
                             f"{ch_b} ch {rate_b} Hz {len(b) // max(ch_b, 1)} frames")
    first = None
    largest = 0.0
    for i, (x, y) in enumerate(zip(a, b)):
        if x != y:
            if first is None:
                first = i // ch_a
            largest = max(largest, abs(x - y))
    return first, largest, None


def check_same(path_a, path_b):
    first, largest, layout = compare(path_a, path_b)
    if layout:
        return f"{path_a} and {path_b} differ in layout: {layout}"
    if first is not None:
        return f"{path_a} and {path_b} differ from frame {first} on, by up to {largest:.6f}"
    print(f"{path_a} and {path_b}: identical")
    return None


def check_differ(path_a, path_b):
    first, largest, layout = compare(path_a, path_b)
    if layout is None and first is None:
        return f"{path_a} and {path_b} are identical, a different sound was expected"
    print(f"{path_a} and {path_b}: differ ({layout or f'from frame {first}, by up to {largest:.6f}'})")
    return None


def rms_difference(a, b):
    if len(a) != len(b) or not a:
        return math.inf
    return math.sqrt(sum((x - y) * (x - y) for x, y in zip(a, b)) / len(a))


def check_nearer(path, path_near, path_far):
    samples = read_wav(path)[2]
    near = rms_difference(samples, read_wav(path_near)[2])
    far = rms_difference(samples, read_wav(path_far)[2])
    verdict = f"{path} differs from {path_near} by {near:.6f} rms, from {path_far} by {far:.6f} rms"
    if not near < far:
        return f"{verdict}: it sounds more like {path_far}"
    print(verdict)
    return None


CHECKS = {"audible": (check_audible, 1), "same": (check_same, 2), "differ": (check_differ, 2),
          "nearer": (check_nearer, 3)}


def main(argv):
    if len(argv) < 2 or argv[1] not in CHECKS or len(argv) != 2 + CHECKS[argv[1]][1]:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    check, _ = CHECKS[argv[1]]
    try:
        failure = check(*argv[2:])
    except (OSError, WavError) as e:
        print(f"wav_check: {e}", file=sys.stderr)
        return 2
    if failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
