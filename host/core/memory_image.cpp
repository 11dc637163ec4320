// Memory images: encoding, the checks of the reader and files. The change of
// memory asked for while the instrument runs is memory_change.cpp's.
#include "memory_image.h"
#include "atomic_file.h"
#include "host.h"
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// The constant false lets a check set its message and leave in one return statement; callers that
// want no message pass null.
bool Refuse(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
}

}  // namespace

std::vector<uint8_t> PackMemoryImage(std::span<const uint8_t> body) {
    uLongf deflated = compressBound(body.size());
    std::vector<uint8_t> packed(deflated);
    // Deflating into a buffer of compressBound bytes cannot fail.
    compress2(packed.data(), &deflated, body.data(), body.size(), Z_BEST_COMPRESSION);
    packed.resize(deflated);
    std::vector<uint8_t> out = MemoryImageHeaderFor(body, packed.size());
    out.insert(out.end(), packed.begin(), packed.end());
    return out;
}

std::vector<uint8_t> EncodeMemoryImage() { return PackMemoryImage(EncodeMemoryImageBody()); }

bool CheckMemoryImage(std::span<const uint8_t> image, std::vector<uint8_t>* body, std::string* error) {
    MemoryImageHeader header;
    if (!ReadMemoryImageHeader(image, &header, error)) return false;
    std::vector<uint8_t> unpacked(header.bodyBytes);
    uLongf unpackedBytes = unpacked.size();
    uLong packedBytes = header.packedBytes;
    // The output buffer holds exactly what the header says: a stream that
    // would give more, or less, or that does not use up its bytes, is not
    // this image.
    int z = uncompress2(unpacked.data(), &unpackedBytes, image.data() + header.headerBytes, &packedBytes);
    if (z != Z_OK || unpackedBytes != unpacked.size() || packedBytes != header.packedBytes)
        return Refuse(error, MemoryImageBodyDamage(header));
    return TakeMemoryImageBody(header, unpacked, body, error);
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
    std::vector<uint8_t> data(MemoryImageFileLimit());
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
