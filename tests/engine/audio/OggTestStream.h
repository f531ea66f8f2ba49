#pragma once
// A minimal, valid Ogg Vorbis stream written from scratch for the decoder tests: one trivial codebook, a
// floor that every audio packet marks unused, so the stream decodes to silence of a known length, channel
// count and rate. Enough to drive the real Ogg and Vorbis header paths without an encoder.

#include <cstdint>
#include <string>
#include <vector>

namespace engine::audiotest {

class VorbisBits {
public:
    void Put(uint32_t value, int bits) {
        for (int i = 0; i < bits; ++i) {
            if (_bit == 0) {
                _bytes.push_back(0);
            }
            _bytes.back() |= static_cast<uint8_t>(((value >> i) & 1u) << _bit);
            _bit = (_bit + 1) % 8;
        }
    }
    void PutBytes(const std::string& s) {
        for (char c : s) {
            Put(static_cast<uint8_t>(c), 8);
        }
    }
    std::vector<uint8_t> Take() { return std::move(_bytes); }

private:
    std::vector<uint8_t> _bytes;
    int _bit = 0;
};

inline uint32_t OggCrc(const std::vector<uint8_t>& page) {
    static const auto table = [] {
        std::vector<uint32_t> t(256);
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t r = i << 24;
            for (int k = 0; k < 8; ++k) {
                r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
            }
            t[i] = r;
        }
        return t;
    }();
    uint32_t crc = 0;
    for (uint8_t b : page) {
        crc = (crc << 8) ^ table[((crc >> 24) ^ b) & 0xFF];
    }
    return crc;
}

inline void AppendOggPage(std::vector<uint8_t>& out, const std::vector<std::vector<uint8_t>>& packets,
                          uint8_t flags, uint64_t granule, uint32_t sequence) {
    std::vector<uint8_t> lacing;
    std::vector<uint8_t> body;
    for (const auto& p : packets) {
        size_t left = p.size();
        do {
            uint8_t n = static_cast<uint8_t>(left >= 255 ? 255 : left);
            lacing.push_back(n);
            left -= n;
            if (n < 255) {
                break;
            }
        } while (true);
        body.insert(body.end(), p.begin(), p.end());
    }
    std::vector<uint8_t> page = {'O', 'g', 'g', 'S', 0, flags};
    for (int i = 0; i < 8; ++i) {
        page.push_back(static_cast<uint8_t>(granule >> (8 * i)));
    }
    for (uint32_t v : {0x5157u /* serial */, sequence, 0u /* crc, filled below */}) {
        for (int i = 0; i < 4; ++i) {
            page.push_back(static_cast<uint8_t>(v >> (8 * i)));
        }
    }
    page.push_back(static_cast<uint8_t>(lacing.size()));
    page.insert(page.end(), lacing.begin(), lacing.end());
    page.insert(page.end(), body.begin(), body.end());
    uint32_t crc = OggCrc(page);
    for (int i = 0; i < 4; ++i) {
        page[22 + i] = static_cast<uint8_t>(crc >> (8 * i));
    }
    out.insert(out.end(), page.begin(), page.end());
}

/// `audioPackets` short blocks of 256 samples: the first only primes the overlap, each later one adds 128.
inline std::vector<uint8_t> SilentOggVorbis(int channels, uint32_t rate, int audioPackets) {
    VorbisBits id;
    id.Put(1, 8);
    id.PutBytes("vorbis");
    id.Put(0, 32);
    id.Put(static_cast<uint32_t>(channels), 8);
    id.Put(rate, 32);
    id.Put(0, 32);
    id.Put(96000, 32);
    id.Put(0, 32);
    id.Put(8, 4);   // short blocks: 256
    id.Put(11, 4);  // long blocks: 2048
    id.Put(1, 8);

    VorbisBits comment;
    comment.Put(3, 8);
    comment.PutBytes("vorbis");
    comment.Put(8, 32);
    comment.PutBytes("spadewrk");
    comment.Put(0, 32);
    comment.Put(1, 8);

    VorbisBits setup;
    setup.Put(5, 8);
    setup.PutBytes("vorbis");
    setup.Put(0, 8);  // one codebook: two entries of length 1, no lookup
    setup.Put(0x564342, 24);
    setup.Put(1, 16);
    setup.Put(2, 24);
    setup.Put(0, 1);
    setup.Put(0, 1);
    setup.Put(0, 5);
    setup.Put(0, 5);
    setup.Put(0, 4);
    setup.Put(0, 6);  // one (unused) time transform
    setup.Put(0, 16);
    setup.Put(0, 6);  // one floor of type 1 without partitions
    setup.Put(1, 16);
    setup.Put(0, 5);
    setup.Put(1, 2);
    setup.Put(8, 4);
    setup.Put(0, 6);  // one empty residue
    setup.Put(0, 16);
    setup.Put(0, 24);
    setup.Put(0, 24);
    setup.Put(0, 24);
    setup.Put(0, 6);
    setup.Put(0, 8);
    setup.Put(0, 3);
    setup.Put(0, 1);
    setup.Put(0, 6);  // one mapping with one submap
    setup.Put(0, 16);
    setup.Put(0, 1);
    setup.Put(0, 1);
    setup.Put(0, 2);
    setup.Put(0, 8);
    setup.Put(0, 8);
    setup.Put(0, 8);
    setup.Put(0, 6);  // one mode: short blocks, mapping 0
    setup.Put(0, 1);
    setup.Put(0, 16);
    setup.Put(0, 16);
    setup.Put(0, 8);
    setup.Put(1, 1);  // framing

    std::vector<uint8_t> out;
    AppendOggPage(out, {id.Take()}, 0x02, 0, 0);
    AppendOggPage(out, {comment.Take(), setup.Take()}, 0x00, 0, 1);
    // Audio packets: "audio" bit 0, then per channel "floor unused".
    std::vector<std::vector<uint8_t>> audio(static_cast<size_t>(audioPackets), std::vector<uint8_t>{0});
    AppendOggPage(out, audio, 0x04, static_cast<uint64_t>(audioPackets - 1) * 128, 2);
    return out;
}

}  // namespace engine::audiotest
