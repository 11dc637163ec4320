// Memory images: encoding, the checks of the reader, files, and the change of
// memory the desktop asks for while the instrument runs.
#include "memory_image.h"
#include "atomic_file.h"
#include "host.h"
#include "../../firmware/params/params.h"
#include "../../firmware/retained_state.h"
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

std::string MemoryImagePath;

namespace {

constexpr size_t RegionEntryBytes = MemoryImageNameBytes + 4;
constexpr size_t FixedHeadBytes = 20;   // magic, version, key, count

std::optional<std::vector<uint8_t>> PendingBody;   // empty vector: clear
bool ChangePending = false;

uint32_t Crc32(const uint8_t* data, size_t size) {
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib takes the length as uInt; the body is far below 4 GiB, but feed it
    // in pieces all the same.
    while (size > 0) {
        uInt piece = size > (1u << 30) ? (1u << 30) : static_cast<uInt>(size);
        crc = crc32(crc, data, piece);
        data += piece;
        size -= piece;
    }
    return static_cast<uint32_t>(crc);
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

uint32_t Get32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

size_t BodyBytes() {
    size_t n = 0;
    for (const RetainedRegion& r : RetainedRegions) n += RetainedRegionBytes(r);
    return n;
}

uint8_t* FieldAt(const RetainedRegion& r, uint32_t element, const RetainedField& f) {
    return static_cast<uint8_t*>(r.base) + size_t{element} * r.stride + f.offset;
}

uint32_t ReadField(const uint8_t* p, uint8_t width) {
    switch (width) {
    case 1: return *p;
    case 2: {
        uint16_t v;
        std::memcpy(&v, p, 2);
        return v;
    }
    default: {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }
    }
}

void WriteField(uint8_t* p, uint8_t width, uint32_t v) {
    switch (width) {
    case 1: *p = static_cast<uint8_t>(v); break;
    case 2: {
        uint16_t w = static_cast<uint16_t>(v);
        std::memcpy(p, &w, 2);
        break;
    }
    default: std::memcpy(p, &v, 4); break;
    }
}

std::string Quoted(const uint8_t* name) {
    std::string s;
    for (size_t i = 0; i < MemoryImageNameBytes && name[i]; ++i)
        s += (name[i] >= 0x20 && name[i] < 0x7f) ? static_cast<char>(name[i]) : '?';
    return "'" + s + "'";
}

bool Refuse(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
}

// Whether a header that does not fit this program's layout is whole in
// itself: names printable and zero-padded, a file as long as it says, and a
// body that inflates to the sum of its region sizes with its CRC. Only such
// an image was made for another layout; any other is damaged.
bool HeaderHoldsTogether(const uint8_t* p, size_t size, uint32_t count) {
    if (count == 0 || count > 4096) return false;
    const size_t header = FixedHeadBytes + RegionEntryBytes * size_t{count} + 8;
    if (size < header) return false;
    uint64_t total = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* entry = p + FixedHeadBytes + size_t{i} * RegionEntryBytes;
        size_t length = 0;
        while (length < MemoryImageNameBytes && entry[length]) ++length;
        if (length == 0 || length == MemoryImageNameBytes) return false;
        for (size_t k = 0; k < MemoryImageNameBytes; ++k) {
            const uint8_t c = entry[k];
            if (k < length ? !(std::isalnum(c) || c == '_') : c != 0) return false;
        }
        total += Get32(entry + MemoryImageNameBytes);
    }
    // A memory many times this one's is no image of this instrument.
    if (total == 0 || total > 16 * uint64_t{BodyBytes()}) return false;
    const size_t packed = Get32(p + header - 8);
    if (header + packed != size) return false;
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return false;
    z.next_in = const_cast<Bytef*>(p + header);
    z.avail_in = static_cast<uInt>(packed);
    uint8_t out[16384];
    uint64_t produced = 0;
    uLong crc = crc32(0L, Z_NULL, 0);
    int r = Z_OK;
    while (r == Z_OK && produced <= total) {
        z.next_out = out;
        z.avail_out = sizeof out;
        r = inflate(&z, Z_NO_FLUSH);
        const size_t n = sizeof out - z.avail_out;
        crc = crc32(crc, out, static_cast<uInt>(n));
        produced += n;
        if (r == Z_BUF_ERROR && n == 0) break;
    }
    const bool whole = r == Z_STREAM_END && z.avail_in == 0;
    inflateEnd(&z);
    return whole && produced == total && static_cast<uint32_t>(crc) == Get32(p + header - 4);
}

const char* const DamagedHeader = "is damaged (its header does not hold together)";

std::string Truncated(size_t have, size_t want) {
    return "is truncated (" + std::to_string(have) + " of " + std::to_string(want) + " bytes)";
}

}  // namespace

size_t MemoryImageBodyBytes() { return BodyBytes(); }

size_t MemoryImageHeaderBytes() { return FixedHeadBytes + RegionEntryBytes * RetainedRegions.size() + 8; }

uint32_t MemoryImageLayoutKey() {
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < ParamCount; ++i) {
        Put32(bytes, ParamDescriptorTable[i].id);
        bytes.push_back(static_cast<uint8_t>(ParamRecordType(ParamDescriptorTable[i])));
    }
    return Crc32(bytes.data(), bytes.size());
}

std::vector<uint8_t> EncodeMemoryImage() {
    std::vector<uint8_t> body;
    body.reserve(BodyBytes());
    for (const RetainedRegion& r : RetainedRegions)
        for (uint32_t e = 0; e < r.count; ++e)
            for (const RetainedField& f : r.fields) {
                uint32_t v = ReadField(FieldAt(r, e, f), f.width);
                for (uint8_t b = 0; b < f.width; ++b) body.push_back(static_cast<uint8_t>(v >> (8 * b)));
            }

    std::vector<uint8_t> out(MemoryImageMagic, MemoryImageMagic + sizeof MemoryImageMagic);
    Put32(out, MemoryImageVersion);
    Put32(out, MemoryImageLayoutKey());
    Put32(out, static_cast<uint32_t>(RetainedRegions.size()));
    for (const RetainedRegion& r : RetainedRegions) {
        char name[MemoryImageNameBytes] = {};
        std::snprintf(name, sizeof name, "%s", r.name);
        out.insert(out.end(), name, name + sizeof name);
        Put32(out, RetainedRegionBytes(r));
    }
    uLongf deflated = compressBound(body.size());
    std::vector<uint8_t> packed(deflated);
    // Deflating into a buffer of compressBound bytes cannot fail.
    compress2(packed.data(), &deflated, body.data(), body.size(), Z_BEST_COMPRESSION);
    Put32(out, static_cast<uint32_t>(deflated));
    Put32(out, Crc32(body.data(), body.size()));
    out.insert(out.end(), packed.begin(), packed.begin() + static_cast<ptrdiff_t>(deflated));
    return out;
}

bool CheckMemoryImage(std::span<const uint8_t> image, std::vector<uint8_t>* body, std::string* error) {
    const size_t size = image.size();
    const uint8_t* p = image.data();
    if (size == 0) return Refuse(error, "is empty");
    if (size < sizeof MemoryImageMagic || std::memcmp(p, MemoryImageMagic, sizeof MemoryImageMagic) != 0)
        return Refuse(error, "is not a memory image");
    const size_t header = MemoryImageHeaderBytes();
    if (size < FixedHeadBytes) return Refuse(error, Truncated(size, header));
    uint32_t version = Get32(p + 8);
    if (version != MemoryImageVersion)
        return Refuse(error, "is a memory image of format version " + std::to_string(version) +
                                 "; this program reads version " + std::to_string(MemoryImageVersion));
    uint32_t count = Get32(p + 16);
    if (count != RetainedRegions.size() && !HeaderHoldsTogether(p, size, count)) return Refuse(error, DamagedHeader);
    if (count != RetainedRegions.size())
        return Refuse(error, "was made for another memory layout (" + std::to_string(count) +
                                 " regions where this program has " + std::to_string(RetainedRegions.size()) + ")");
    if (size < header) return Refuse(error, Truncated(size, header));
    for (size_t i = 0; i < RetainedRegions.size(); ++i) {
        const RetainedRegion& r = RetainedRegions[i];
        const uint8_t* entry = p + FixedHeadBytes + i * RegionEntryBytes;
        char name[MemoryImageNameBytes] = {};
        std::snprintf(name, sizeof name, "%s", r.name);
        uint32_t bytes = Get32(entry + MemoryImageNameBytes);
        if ((std::memcmp(entry, name, sizeof name) != 0 || bytes != RetainedRegionBytes(r)) &&
            !HeaderHoldsTogether(p, size, count))
            return Refuse(error, DamagedHeader);
        if (std::memcmp(entry, name, sizeof name) != 0 || bytes != RetainedRegionBytes(r))
            return Refuse(error, "was made for another memory layout (region " + std::to_string(i + 1) + " is " +
                                     Quoted(entry) + " of " + std::to_string(bytes) + " bytes where this program has '" +
                                     r.name + "' of " + std::to_string(RetainedRegionBytes(r)) + ")");
    }
    if (Get32(p + 12) != MemoryImageLayoutKey()) return Refuse(error, "was made for another parameter layout");
    const size_t packed = Get32(p + header - 8);
    if (packed > compressBound(BodyBytes())) return Refuse(error, "is damaged (its header gives an impossible size)");
    const size_t total = header + packed;
    if (size < total) return Refuse(error, Truncated(size, total));
    if (size > total) return Refuse(error, "is longer than its header says (" + std::to_string(total) + " bytes)");

    std::vector<uint8_t> unpacked(BodyBytes());
    uLongf unpackedBytes = unpacked.size();
    uLong packedBytes = packed;
    // The output buffer holds exactly the regions: a stream that would give
    // more, or less, or that does not use up its bytes, is not this image.
    int z = uncompress2(unpacked.data(), &unpackedBytes, p + header, &packedBytes);
    if (z != Z_OK || unpackedBytes != unpacked.size() || packedBytes != packed ||
        Crc32(unpacked.data(), unpacked.size()) != Get32(p + header - 4))
        return Refuse(error, "is damaged (its body does not match its CRC-32)");
    if (body) *body = std::move(unpacked);
    return true;
}

void ApplyMemoryImageBody(std::span<const uint8_t> body) {
    if (body.size() != BodyBytes()) return;   // not a verified body
    const uint8_t* p = body.data();
    for (const RetainedRegion& r : RetainedRegions)
        for (uint32_t e = 0; e < r.count; ++e)
            for (const RetainedField& f : r.fields) {
                uint32_t v = 0;
                for (uint8_t b = 0; b < f.width; ++b) v |= uint32_t{*p++} << (8 * b);
                WriteField(FieldAt(r, e, f), f.width, v);
            }
    AdoptRetainedState();
}

MemoryImageRead ReadMemoryImageFile(const std::string& path, std::vector<uint8_t>* body, std::string* error) {
    auto refused = [&](const std::string& why) {
        if (error) *error = "'" + path + "' " + why;
        return MemoryImageRead::Refused;
    };
    auto unreadable = [&](int err) {
        if (error) *error = "cannot read memory image '" + path + "'" + (err ? std::string(": ") + std::strerror(err) : "");
        return MemoryImageRead::Refused;
    };
    // Without blocking, and only a regular file: a FIFO would wait for ever.
    int fd = OpenRegularFile(path.c_str());
    if (fd < 0) {
        if (errno == ENOENT) return MemoryImageRead::Missing;
        if (errno == EISDIR) return refused("is a folder, not a memory image");
        if (errno == EINVAL) return refused("is not a regular file, not a memory image");
        return unreadable(errno);
    }
    // One byte more than an image can hold is enough to tell that a file is
    // too long; a huge file is never read whole.
    std::vector<uint8_t> data(MemoryImageHeaderBytes() + compressBound(BodyBytes()) + 1);
    size_t n = 0;
    int readError = 0;
    while (n < data.size()) {
        ssize_t got = ::read(fd, data.data() + n, data.size() - n);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) readError = errno;
        if (got <= 0) break;
        n += static_cast<size_t>(got);
    }
    ::close(fd);
    if (readError) return unreadable(readError);
    data.resize(n);
    std::string why;
    if (!CheckMemoryImage(data, body, &why)) return refused(why);
    return MemoryImageRead::Loaded;
}

bool WriteMemoryImageFile(const std::string& path, std::string* error) {
    std::vector<uint8_t> image = EncodeMemoryImage();
    return WriteFileAtomically(path.c_str(), image.data(), image.size(), error);
}

void LoadMemoryWhenOff(std::vector<uint8_t> body) {
    if (!FirmwareRunning()) {
        ApplyMemoryImageBody(body);
        return;
    }
    PendingBody = std::move(body);
    if (!ChangePending) PutKeyEvent(0);
    ChangePending = true;
}

void ClearMemoryWhenOff() {
    if (!FirmwareRunning()) {
        ClearRetainedState();
        return;
    }
    PendingBody.reset();
    if (!ChangePending) PutKeyEvent(0);
    ChangePending = true;
}

bool ApplyPendingMemoryChange() {
    if (!ChangePending) return false;
    if (PendingBody)
        ApplyMemoryImageBody(*PendingBody);
    else
        ClearRetainedState();
    PendingBody.reset();
    ChangePending = false;
    return true;
}

void MemoryImageResetForNewRun() {
    MemoryImagePath.clear();
    PendingBody.reset();
    ChangePending = false;
}

void MemoryImageCopyState(StateCopyOp op) { CopyState<MemoryImagePath, PendingBody, ChangePending>(op); }
