// SPDX-License-Identifier: GPL-3.0-or-later
// LZO1X streams are a series of literal runs and back references. An instruction byte
// names the kind: below 16 a literal run (or, right after a reference, a short reference
// of two or three bytes), 16..31 a reference up to 48 KiB back, 32..63 one up to 16 KiB
// back, 64 and above one up to 2 KiB back. The low two bits of a reference's last offset
// byte count the literals that follow it, so no instruction byte is spent on short runs.
#include "archive/lzo1x_unpack.h"

namespace {
constexpr size_t NearOffsetLimit = 0x0800;  // the reach of the two-byte references
constexpr size_t FarOffsetBase = 0x4000;    // added to the offsets of the farthest kind
constexpr uint32_t FirstRunBias = 17;       // a first byte above this is a literal count

struct Unpacker {
    const uint8_t* in;
    size_t inLength;
    size_t ip = 0;
    uint8_t* out;
    size_t outLength;
    size_t op = 0;
    LzoUnpack fault = LzoUnpack::Done;

    bool fail(LzoUnpack why) {
        if (fault == LzoUnpack::Done) fault = why;
        return false;
    }
    bool haveInput(size_t n) { return inLength - ip >= n || fail(LzoUnpack::InputOverrun); }
    bool next(uint32_t& value) {
        if (!haveInput(1)) return false;
        value = in[ip++];
        return true;
    }
    // A zero length field grows by 255 per zero byte, then by the first non-zero byte.
    bool longLength(uint32_t& t, uint32_t base) {
        uint32_t byte = 0;
        if (!next(byte)) return false;
        while (byte == 0) {
            t += 255;
            if (!next(byte)) return false;
        }
        t += base + byte;
        return true;
    }
    bool literals(size_t n) {
        if (!haveInput(n)) return false;
        if (outLength - op < n) return fail(LzoUnpack::OutputOverrun);
        for (size_t i = 0; i < n; ++i) out[op++] = in[ip++];
        return true;
    }
    // Byte by byte: a reference may overlap what it writes (a run of one pattern).
    bool copyBack(size_t distance, size_t n) {
        if (distance == 0 || distance > op) return fail(LzoUnpack::LookBehindOverrun);
        if (outLength - op < n) return fail(LzoUnpack::OutputOverrun);
        for (size_t i = 0; i < n; ++i, ++op) out[op] = out[op - distance];
        return true;
    }
    bool offset14(size_t& value) {
        if (!haveInput(2)) return false;
        value = (in[ip] >> 2) + (size_t(in[ip + 1]) << 6);
        ip += 2;
        return true;
    }
    uint32_t trailingLiterals() const { return in[ip - 2] & 3; }

    // One reference beginning with instruction byte t (below 16: the two-byte short kind
    // that only follows a reference); sets `ended` at the end marker.
    bool reference(uint32_t t, bool& ended) {
        uint32_t extra = 0;
        size_t offset = 0;
        if (t >= 64) {
            if (!next(extra)) return false;
            return copyBack(1 + ((t >> 2) & 7) + (size_t(extra) << 3), (t >> 5) + 1);
        }
        if (t >= 32) {
            uint32_t length = t & 31;
            if (length == 0 && !longLength(length, 31)) return false;
            if (!offset14(offset)) return false;
            return copyBack(1 + offset, length + 2);
        }
        if (t >= 16) {
            size_t high = size_t(t & 8) << 11;
            uint32_t length = t & 7;
            if (length == 0 && !longLength(length, 7)) return false;
            if (!offset14(offset)) return false;
            if (high + offset == 0) {
                ended = true;
                return true;
            }
            return copyBack(high + offset + FarOffsetBase, length + 2);
        }
        if (!next(extra)) return false;
        return copyBack(1 + (t >> 2) + (size_t(extra) << 2), 2);
    }

    enum class Step { LiteralRun, AfterLiteralRun, ReadReference, Reference, AfterReference };

    // The first instruction byte of a literal run below 16 means a reference three bytes
    // long reaching past the two-byte references' window.
    bool referenceAfterRun(uint32_t t) {
        uint32_t extra = 0;
        if (!next(extra)) return false;
        return copyBack(1 + NearOffsetLimit + (t >> 2) + (size_t(extra) << 2), 3);
    }

    LzoUnpack run() {
        if (!haveInput(1)) return fault;
        uint32_t t = 0;
        bool ended = false;
        Step step = Step::LiteralRun;
        if (in[0] > FirstRunBias) {
            t = in[ip++] - FirstRunBias;
            if (!literals(t)) return fault;
            step = t < 4 ? Step::ReadReference : Step::AfterLiteralRun;
        }
        while (!ended) {
            switch (step) {
            case Step::LiteralRun:
                if (!next(t)) return fault;
                if (t >= 16) {
                    step = Step::Reference;
                    break;
                }
                if (t == 0 && !longLength(t, 15)) return fault;
                if (!literals(t + 3)) return fault;
                step = Step::AfterLiteralRun;
                break;
            case Step::AfterLiteralRun:
                if (!next(t)) return fault;
                if (t >= 16) {
                    step = Step::Reference;
                    break;
                }
                if (!referenceAfterRun(t)) return fault;
                step = Step::AfterReference;
                break;
            case Step::ReadReference:
                if (!next(t)) return fault;
                step = Step::Reference;
                break;
            case Step::Reference:
                if (!reference(t, ended)) return fault;
                step = Step::AfterReference;
                break;
            case Step::AfterReference: {
                uint32_t following = in[ip - 2] & 3;  // every reference read two bytes or more
                if (following == 0) {
                    step = Step::LiteralRun;
                    break;
                }
                if (!literals(following)) return fault;
                step = Step::ReadReference;
                break;
            }
            }
        }
        return ip < inLength ? LzoUnpack::InputNotConsumed : LzoUnpack::Done;
    }
};
}  // namespace

LzoUnpack unpackLzo1x(const uint8_t* in, size_t inLength, uint8_t* out, size_t* outLength) {
    Unpacker u{in, inLength, 0, out, *outLength};
    LzoUnpack result = u.run();
    *outLength = u.op;
    return result;
}
