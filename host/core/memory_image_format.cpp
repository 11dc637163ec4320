// Memory images without their compression: headers, bodies, their checks,
// the bodies of version 1 turned into bodies of version 2, and the way of a
// body into the retained state.
#include "memory_image_format.h"
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

namespace {

// ---- bytes ----

constexpr std::array<uint32_t, 256> CrcTable = [] {
    // Entry n is what the reflected CRC-32 leaves of the byte n after eight shifts, low bit first.
    // For n = 128 seven shifts bring the bit down to 1 and the eighth gives 0xEDB88320, so t[128]
    // is the polynomial itself.
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[n] = c;
    }
    return t;
}();

// Shifting instead of copying memory makes the bytes little-endian on any host: 26 is written as
// 26, 0, 0, 0. Get32 is the counterpart, and the two must change together.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Reads byte by byte, so p needs no alignment. Each byte is widened before its shift, because p[3]
// << 24 in a signed int could overflow. The caller must have made sure that four bytes are there.
uint32_t Get32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// The field has a fixed width. snprintf cuts a longer name so that a zero still ends it, and the
// initializer zeroes the rest, so equal names always give equal bytes.
void PutName(std::vector<uint8_t>& out, const char* name) {
    char padded[MemoryImageNameBytes] = {};
    std::snprintf(padded, sizeof padded, "%s", name);
    out.insert(out.end(), padded, padded + sizeof padded);
}

// Stops at the end of the field as well as at a zero, so a damaged name without a terminator is
// not read past.
std::string NameAt(const uint8_t* p) {
    size_t n = 0;
    while (n < MemoryImageNameBytes && p[n]) ++n;
    return std::string(reinterpret_cast<const char*>(p), n);
}

// The name may come from a damaged file. Anything but printable ASCII becomes '?', which keeps the
// message to one readable line.
std::string Quoted(const std::string& name) {
    std::string s;
    for (char c : name) s += (c >= 0x20 && c < 0x7f) ? c : '?';
    return "'" + s + "'";
}

// Returns false in every case, so a check can set its message and fail in one statement. A null
// error is allowed; ApplyMemoryImageBody passes one.
bool Refuse(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
}

std::string Truncated(size_t have, size_t want) {
    return "is truncated (" + std::to_string(have) + " of " + std::to_string(want) + " bytes)";
}

// ---- the regions in an image: each element's fields, little-endian ----

uint8_t* FieldAt(const RetainedRegion& r, uint32_t element, const RetainedField& f) {
    // Elements lie stride bytes apart, and just the listed fields are reached, so padding between
    // them never gets into an image.
    return static_cast<uint8_t*>(r.base) + size_t{element} * r.stride + f.offset;
}

// Live memory is in the host's byte order, hence memcpy, which also copes with any alignment. Any
// width other than 1 or 2 is read as four bytes, so a field has to be 1, 2 or 4 wide.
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

// Goes element by element, then field by field, each low byte first: a two-byte 0x1234 becomes 34
// 12. WriteRegion walks in the same order, so a change to one needs the same change to the other.
void AppendRegion(std::vector<uint8_t>& out, const RetainedRegion& r) {
    for (uint32_t e = 0; e < r.count; ++e)
        for (const RetainedField& f : r.fields) {
            const uint32_t v = ReadField(FieldAt(r, e, f), f.width);
            for (uint8_t b = 0; b < f.width; ++b) out.push_back(static_cast<uint8_t>(v >> (8 * b)));
        }
}

// p moves on by each field's width with no end to check against. CheckSections must have matched
// the section's size with the region's before this runs, or the read could leave the section.
void WriteRegion(const RetainedRegion& r, const uint8_t* p) {
    for (uint32_t e = 0; e < r.count; ++e)
        for (const RetainedField& f : r.fields) {
            uint32_t v = 0;
            for (uint8_t b = 0; b < f.width; ++b) v |= uint32_t{*p++} << (8 * b);
            WriteField(FieldAt(r, e, f), f.width, v);
        }
}

// ---- the body of version 2 ----

constexpr char LayoutSection[] = "ParamLayout";
constexpr char ValuesSection[] = "ParamValues";
constexpr char TextsSection[] = "ParamTexts";
// The id takes four bytes, the type one and the slot words one.
constexpr size_t LayoutEntryBytes = 6;
// Every record has a value, a Text record too, so the value of record j is found at 4 * j without
// looking at the types.
constexpr size_t ValueBytes = 4;
// Far more records than a parameter table holds; keeps a body's look-ups
// short whatever it claims.
constexpr size_t MaxRecords = 4096;

// A section is its name field, a 32-bit length and its bytes, with no padding before the next one.
// SplitMemoryImageBody depends on exactly this.
void AppendSection(std::vector<uint8_t>& out, const char* name, std::span<const uint8_t> bytes) {
    PutName(out, name);
    Put32(out, static_cast<uint32_t>(bytes.size()));
    out.insert(out.end(), bytes.begin(), bytes.end());
}

// The pointer leads into the vector and holds only while that is left unchanged. Of two sections
// with one name the first would win, which is why CheckSections refuses duplicates.
const MemoryImageSection* Find(const std::vector<MemoryImageSection>& sections, const char* name) {
    for (const MemoryImageSection& s : sections)
        if (s.name == name) return &s;
    return nullptr;
}

// The division drops an incomplete last entry: 14 bytes would give two records. CheckSections
// therefore tests the remainder before it calls this.
std::vector<RetainedSetting> LayoutOf(const MemoryImageSection& layout) {
    std::vector<RetainedSetting> records(layout.bytes.size() / LayoutEntryBytes);
    for (size_t j = 0; j < records.size(); ++j) {
        const uint8_t* p = layout.bytes.data() + j * LayoutEntryBytes;
        records[j] = {Get32(p), p[4], p[5]};
    }
    return records;
}

// The texts section has one block of RetainedTextBytes per Text record, in layout order, and
// nothing for the other types. This count gives its expected size.
size_t TextRecords(const std::vector<RetainedSetting>& records) {
    return static_cast<size_t>(std::count_if(records.begin(), records.end(),
                                             [](const RetainedSetting& r) { return r.type == RetainedTextType; }));
}

// Everything ApplyMemoryImageBody relies on.
bool CheckSections(const std::vector<MemoryImageSection>& sections, std::string* error) {
    for (size_t i = 0; i < sections.size(); ++i)
        for (size_t k = i + 1; k < sections.size(); ++k)
            if (sections[i].name == sections[k].name)
                return Refuse(error, "is damaged (it holds " + Quoted(sections[i].name) + " twice)");
    // The code below dereferences Find's result for these three names without another test, so
    // their presence has to be settled first.
    for (const char* name : {LayoutSection, ValuesSection, TextsSection})
        if (!Find(sections, name)) return Refuse(error, "was made for another memory layout (it has no '" + std::string(name) + "')");
    // Each region of this program must be present in its exact size, since WriteRegion does not
    // check bounds. A section whose name is not known here does not make the image fail.
    for (const RetainedRegion& r : RetainedRegions) {
        const MemoryImageSection* s = Find(sections, r.name);
        if (!s) return Refuse(error, "was made for another memory layout (it has no '" + std::string(r.name) + "')");
        if (s->bytes.size() != RetainedRegionBytes(r))
            return Refuse(error, "was made for another memory layout (" + Quoted(r.name) + " of " +
                                     std::to_string(s->bytes.size()) + " bytes where this program has " +
                                     std::to_string(RetainedRegionBytes(r)) + ")");
    }
    const MemoryImageSection& layout = *Find(sections, LayoutSection);
    if (layout.bytes.size() % LayoutEntryBytes != 0 || layout.bytes.size() / LayoutEntryBytes > MaxRecords)
        return Refuse(error, "is damaged (its parameter layout is not whole)");
    const std::vector<RetainedSetting> records = LayoutOf(layout);
    // Values and texts have no count of their own; the layout gives it. Three records, one of them
    // a Text, need 12 value bytes and one text block.
    if (Find(sections, ValuesSection)->bytes.size() != records.size() * ValueBytes ||
        Find(sections, TextsSection)->bytes.size() != TextRecords(records) * RetainedTextBytes)
        return Refuse(error, "is damaged (its parameter values do not match its layout)");
    return true;
}

// ---- version 1 ----
//
// A header with a table of regions, and a body of the regions below in this
// order: the parameter records whole, their text buffers by the number a
// Text record holds as its value, then the regions version 2 has as well.

constexpr uint32_t Version1 = 1;
constexpr uint32_t V1Records = 73;   // the 72 records and the terminator
// By these widths the value starts at offset 8 and the flags at offset 24, the places ConvertV1
// reads.
constexpr uint32_t V1RecordBytes = 26;   // id, help, value, lower, upper, unit (4 each), flags (2)
constexpr uint32_t V1TextBuffers = 8;

struct V1Region {
    const char* name;
    uint32_t bytes;
};
// The order is part of the format. ConvertV1 finds a region by adding up the sizes before it, so
// the text buffers start 73 * 26 = 1898 bytes in, and it picks the first three by their position
// here.
constexpr std::array<V1Region, 7> V1Regions = {{
    {"ParamStore", V1Records * V1RecordBytes},
    {"ParamTextBuffers", V1TextBuffers * RetainedTextBytes},
    {"StoredBuildStamp", 21},
    {"NvStore", 0x40000 * 2},
    {"ResultDirectory", 100 * 10},
    {"SetupCount", 4},
    {"ScratchMarker", 4},
}};
constexpr size_t V1RegionEntryBytes = MemoryImageNameBytes + 4;
constexpr size_t V1FixedHeadBytes = 20;   // magic, version, layout key, region count
// The 8 bytes after the table are the deflated size and the body's CRC-32, four bytes each.
constexpr size_t V1HeaderBytes = V1FixedHeadBytes + V1RegionEntryBytes * V1Regions.size() + 8;

constexpr size_t V1BodyBytes() {
    size_t n = 0;
    for (const V1Region& r : V1Regions) n += r.bytes;
    return n;
}

// The words a record took in a setup slot of that version, by its type
// code; 0 for buttons, sub-forms and codes of no type.
constexpr uint8_t V1SlotWords(uint8_t type) {
    switch (type) {
    case 1: case 3: case 4: case 13: return 1;   // Number, Switch, Choice, Fixed
    case 7: return 2;                            // DateTime
    case 2: return 16;                           // Text
    default: return 0;
    }
}

const char* const DamagedHeader = "is damaged (its header does not hold together)";

// Whether a table of regions that is not version 1's is whole in itself:
// names printable and zero-padded, sizes that add up to a plausible memory,
// a file as long as it says. Such an image was made for another layout once
// its body inflates to those sizes with its CRC; any other is damaged.
bool V1TableHoldsTogether(std::span<const uint8_t> image, uint32_t count, size_t* total) {
    const uint8_t* p = image.data();
    // The count comes from the file, so it is bounded before it sizes the header and drives the
    // loop.
    if (count == 0 || count > 4096) return false;
    const size_t header = V1FixedHeadBytes + V1RegionEntryBytes * size_t{count} + 8;
    if (image.size() < header) return false;
    uint64_t sum = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* entry = p + V1FixedHeadBytes + size_t{i} * V1RegionEntryBytes;
        size_t length = 0;
        while (length < MemoryImageNameBytes && entry[length]) ++length;
        // A length of the whole field means that no zero ends the name.
        if (length == 0 || length == MemoryImageNameBytes) return false;
        for (size_t k = 0; k < MemoryImageNameBytes; ++k) {
            const uint8_t c = entry[k];
            const bool nameChar = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
            // Up to the first zero each byte must be a name character, after it each must be zero:
            // 'A', 'B', 0, 'C' fails at the fourth byte.
            if (k < length ? !nameChar : c != 0) return false;
        }
        // The sum has 64 bits, so 4096 sizes of 32 bits each stay below 2^44 and cannot wrap round
        // to a plausible total.
        sum += Get32(entry + MemoryImageNameBytes);
    }
    if (sum == 0 || sum > MemoryImageBodyLimit) return false;
    const size_t packed = Get32(p + header - 8);
    if (header + packed != image.size() || packed > MemoryImagePackedLimit(sum)) return false;
    *total = static_cast<size_t>(sum);
    return true;
}

// Reads the header once the caller has matched magic and version. A table that differs from
// V1Regions but is whole in itself is no failure yet: the reason goes into header->foreign, and
// TakeMemoryImageBody reports it after the body has matched its size and CRC. That way a damaged
// file is not mistaken for one of another layout.
bool ReadV1Header(std::span<const uint8_t> image, MemoryImageHeader* header, std::string* error) {
    const uint8_t* p = image.data();
    if (image.size() < V1FixedHeadBytes) return Refuse(error, Truncated(image.size(), V1HeaderBytes));
    const uint32_t count = Get32(p + 16);
    std::string foreign;
    if (count != V1Regions.size()) {
        foreign = "was made for another memory layout (" + std::to_string(count) + " regions where version 1 has " +
                  std::to_string(V1Regions.size()) + ")";
    } else {
        if (image.size() < V1HeaderBytes) return Refuse(error, Truncated(image.size(), V1HeaderBytes));
        for (size_t i = 0; i < V1Regions.size() && foreign.empty(); ++i) {
            const uint8_t* entry = p + V1FixedHeadBytes + i * V1RegionEntryBytes;
            const uint32_t bytes = Get32(entry + MemoryImageNameBytes);
            // The expected name is padded with zeros like the stored one, so the memcmp also
            // covers the bytes after the name.
            char name[MemoryImageNameBytes] = {};
            std::snprintf(name, sizeof name, "%s", V1Regions[i].name);
            if (std::memcmp(entry, name, sizeof name) != 0 || bytes != V1Regions[i].bytes)
                foreign = "was made for another memory layout (region " + std::to_string(i + 1) + " is " +
                          Quoted(NameAt(entry)) + " of " + std::to_string(bytes) + " bytes where version 1 has '" +
                          V1Regions[i].name + "' of " + std::to_string(V1Regions[i].bytes) + ")";
        }
    }
    size_t bodyBytes = V1BodyBytes();
    // Runs the plausibility check just for a foreign table, and its success replaces bodyBytes
    // with the sum of that table's own sizes.
    if (!foreign.empty() && !V1TableHoldsTogether(image, count, &bodyBytes)) return Refuse(error, DamagedHeader);
    // Uses the file's count, as a foreign table can be longer or shorter than version 1's. Either
    // path above has made sure that the image holds this many bytes.
    const size_t headerBytes = V1FixedHeadBytes + V1RegionEntryBytes * size_t{count} + 8;
    header->version = Version1;
    header->headerBytes = headerBytes;
    header->packedBytes = Get32(p + headerBytes - 8);
    header->bodyBytes = bodyBytes;
    header->bodyCrc = Get32(p + headerBytes - 4);
    header->layoutKey = Get32(p + 12);
    header->foreign = foreign;
    return true;
}

// A body of version 1 as a body of version 2. The parameter records carry
// their ids and types; the header's layout key, the CRC-32 of those in store
// order, says they are the ones it was written with.
bool ConvertV1(const MemoryImageHeader& header, std::span<const uint8_t> v1, std::vector<uint8_t>* body,
               std::string* error) {
    // These point into v1, which must be exactly V1BodyBytes() long. TakeMemoryImageBody sees to
    // that by checking the size and turning foreign images away before it calls this.
    std::array<const uint8_t*, V1Regions.size()> at{};
    const uint8_t* p = v1.data();
    for (size_t i = 0; i < V1Regions.size(); p += V1Regions[i].bytes, ++i) at[i] = p;
    const uint8_t* store = at[0];
    const uint8_t* buffers = at[1];
    const bool setUp = at[2][0] != 0;   // the stamp

    std::vector<uint8_t> layout, values, texts, key;
    for (uint32_t k = 0; k < V1Records; ++k) {
        const uint8_t* record = store + k * V1RecordBytes;
        const uint32_t id = Get32(record);
        // An id of 0 ends the records; without one the loop stops after V1Records.
        if (id == 0) break;
        // The type is the low five bits of the flags: 0x0022 gives 2, a Text.
        const uint8_t type = static_cast<uint8_t>(Get16(record + 24) & 0x1F);
        // The key takes in every record, also those skipped just below for having no slot words.
        // Moving these two lines after that test would make the comparison with the layout key
        // fail for a store with buttons or sub-forms.
        Put32(key, id);
        key.push_back(type);
        const uint8_t words = V1SlotWords(type);
        if (words == 0) continue;
        Put32(layout, id);
        layout.push_back(type);
        layout.push_back(words);
        const uint32_t value = Get32(record + 8);
        // A Text's value was the number of its buffer, which means nothing once the text itself is
        // stored, so 0 takes its place.
        Put32(values, type == RetainedTextType ? 0 : value);
        if (type == RetainedTextType) {
            // A buffer number of 8 or more has no buffer to copy. Zeros are added instead, because
            // CheckSections wants one block for each Text record.
            if (value < V1TextBuffers)
                texts.insert(texts.end(), buffers + value * RetainedTextBytes, buffers + (value + 1) * RetainedTextBytes);
            else
                texts.insert(texts.end(), RetainedTextBytes, 0);
        }
    }
    // A store never set up holds nothing to check, and nothing of it is kept.
    if (setUp && MemoryImageCrc32(key) != header.layoutKey)
        return Refuse(error, "is damaged (its parameter records do not match its layout key)");

    std::vector<uint8_t> out;
    AppendSection(out, LayoutSection, layout);
    AppendSection(out, ValuesSection, values);
    AppendSection(out, TextsSection, texts);
    // Starts at 2 because the records and their text buffers have just been turned into the three
    // sections above. The rest keeps its names and bytes.
    for (size_t i = 2; i < V1Regions.size(); ++i)
        AppendSection(out, V1Regions[i].name, std::span<const uint8_t>(at[i], V1Regions[i].bytes));
    *body = std::move(out);
    return true;
}

}  // namespace

// The register starts with all bits set and is inverted at the end, as in the usual CRC-32: the
// text 123456789 gives 0xCBF43926, and empty input gives 0.
uint32_t MemoryImageCrc32(std::span<const uint8_t> bytes) {
    uint32_t c = 0xFFFFFFFFu;
    for (uint8_t b : bytes) c = CrcTable[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Takes the larger of the two versions' longest files, worked out from the limits the header
// checks use, so a changed limit carries over to the read buffer.
size_t MemoryImageFileLimit() {
    return std::max(V1HeaderBytes + MemoryImagePackedLimit(V1BodyBytes()),
                    MemoryImageHeaderBytes + MemoryImagePackedLimit(MemoryImageBodyLimit)) +
           1;
}

// Goes from the cheapest doubt to the dearest: empty, magic, version, that version's header, then
// the sizes both share. Each step makes sure the bytes the next one reads are there. *header is
// written only on success and may be null.
bool ReadMemoryImageHeader(std::span<const uint8_t> image, MemoryImageHeader* header, std::string* error) {
    const size_t size = image.size();
    const uint8_t* p = image.data();
    if (size == 0) return Refuse(error, "is empty");
    if (size < sizeof MemoryImageMagic || std::memcmp(p, MemoryImageMagic, sizeof MemoryImageMagic) != 0)
        return Refuse(error, "is not a memory image");
    // Eight bytes of magic and four of version are needed before the version can be read.
    if (size < 12) return Refuse(error, Truncated(size, MemoryImageHeaderBytes));
    MemoryImageHeader h;
    const uint32_t version = Get32(p + 8);
    if (version == Version1) {
        if (!ReadV1Header(image, &h, error)) return false;
    } else if (version == MemoryImageVersion) {
        if (size < MemoryImageHeaderBytes) return Refuse(error, Truncated(size, MemoryImageHeaderBytes));
        // The CRC at offset 24 covers the 24 bytes before it, so damaged sizes are found before
        // they are used.
        if (MemoryImageCrc32(image.first(24)) != Get32(p + 24))
            return Refuse(error, "is damaged (its header does not match its CRC-32)");
        h.version = version;
        h.headerBytes = MemoryImageHeaderBytes;
        h.bodyBytes = Get32(p + 12);
        h.packedBytes = Get32(p + 16);
        h.bodyCrc = Get32(p + 20);
        if (h.bodyBytes > MemoryImageBodyLimit) return Refuse(error, "is damaged (its header gives an impossible size)");
    } else {
        return Refuse(error, "is a memory image of format version " + std::to_string(version) +
                                 "; this program reads versions 1 and " + std::to_string(MemoryImageVersion));
    }
    // The limit grows with the body size, so a small body cannot claim a huge deflated one. This
    // holds for both versions.
    if (h.packedBytes > MemoryImagePackedLimit(h.bodyBytes))
        return Refuse(error, "is damaged (its header gives an impossible size)");
    const size_t total = h.headerBytes + h.packedBytes;
    if (size < total) return Refuse(error, Truncated(size, total));
    if (size > total) return Refuse(error, "is longer than its header says (" + std::to_string(total) + " bytes)");
    if (header) *header = h;
    return true;
}

// With a foreign table the expected size and CRC come from a header that matches no known layout,
// so a mismatch is put down to the header and not to the body.
std::string MemoryImageBodyDamage(const MemoryImageHeader& header) {
    return header.foreign.empty() ? "is damaged (its body does not match its CRC-32)" : DamagedHeader;
}

// The size and CRC come first, then the foreign reason, then the conversion of version 1. Both
// versions end in the same section checks, so a converted body must meet the same rules as a
// version 2 one. *body is set only when all of them pass.
bool TakeMemoryImageBody(const MemoryImageHeader& header, std::span<const uint8_t> inflated, std::vector<uint8_t>* body,
                         std::string* error) {
    if (inflated.size() != header.bodyBytes || MemoryImageCrc32(inflated) != header.bodyCrc)
        return Refuse(error, MemoryImageBodyDamage(header));
    if (!header.foreign.empty()) return Refuse(error, header.foreign);
    std::vector<uint8_t> taken;
    if (header.version == Version1) {
        if (!ConvertV1(header, inflated, &taken, error)) return false;
    } else {
        taken.assign(inflated.begin(), inflated.end());
    }
    std::vector<MemoryImageSection> sections;
    if (!SplitMemoryImageBody(taken, &sections)) return Refuse(error, "is damaged (its body does not hold together)");
    if (!CheckSections(sections, error)) return false;
    if (body) *body = std::move(taken);
    return true;
}

// One walk over RetainedSettings fills layout, values and texts side by side, so position j means
// the same record in the first two, while texts advance only at Text records. The regions follow
// under their own names.
std::vector<uint8_t> EncodeMemoryImageBody() {
    std::vector<uint8_t> layout, values, texts;
    for (size_t i = 0; i < RetainedSettings.size(); ++i) {
        const RetainedSetting& s = RetainedSettings[i];
        Put32(layout, s.id);
        layout.push_back(s.type);
        layout.push_back(s.slotWords);
        Put32(values, RetainedSettingValue(i));
        if (s.type != RetainedTextType) continue;
        const char* text = RetainedSettingText(i);
        // The whole buffer is copied, including what lies after a terminator. A null text still
        // yields its block of zeros; leaving it out would shift the later texts and fail the size
        // check.
        for (uint32_t b = 0; b < RetainedTextBytes; ++b) texts.push_back(text ? static_cast<uint8_t>(text[b]) : 0);
    }
    std::vector<uint8_t> body;
    AppendSection(body, LayoutSection, layout);
    AppendSection(body, ValuesSection, values);
    AppendSection(body, TextsSection, texts);
    for (const RetainedRegion& r : RetainedRegions) {
        std::vector<uint8_t> bytes;
        bytes.reserve(RetainedRegionBytes(r));
        AppendRegion(bytes, r);
        AppendSection(body, r.name, bytes);
    }
    return body;
}

std::vector<uint8_t> MemoryImageHeaderFor(std::span<const uint8_t> body, size_t packedBytes) {
    std::vector<uint8_t> out(MemoryImageMagic, MemoryImageMagic + sizeof MemoryImageMagic);
    Put32(out, MemoryImageVersion);
    Put32(out, static_cast<uint32_t>(body.size()));
    Put32(out, static_cast<uint32_t>(packedBytes));
    Put32(out, MemoryImageCrc32(body));
    // The CRC is computed before Put32 appends it, so it covers the 24 bytes written so far, as
    // ReadMemoryImageHeader expects.
    Put32(out, MemoryImageCrc32(out));
    return out;
}

// Splits and checks the body again, whatever the caller did, and returns without a message if it
// fails. Both checks come before the first write, so a refused body leaves the memory as it was,
// and the Find calls below cannot return null.
void ApplyMemoryImageBody(std::span<const uint8_t> body) {
    std::vector<MemoryImageSection> sections;
    if (!SplitMemoryImageBody(body, &sections) || !CheckSections(sections, nullptr)) return;
    for (const RetainedRegion& r : RetainedRegions) WriteRegion(r, Find(sections, r.name)->bytes.data());
    const std::vector<RetainedSetting> records = LayoutOf(*Find(sections, LayoutSection));
    const std::vector<uint8_t>& valueBytes = Find(sections, ValuesSection)->bytes;
    std::vector<uint32_t> values(records.size());
    for (size_t j = 0; j < values.size(); ++j) values[j] = Get32(valueBytes.data() + j * ValueBytes);
    // Hands over records and values of equal length, with the texts of the Text records one after
    // another in record order.
    AdoptRetainedState({records, values, Find(sections, TextsSection)->bytes});
}

// Walks the sections end to end and succeeds only if the last one stops exactly at the body's end.
// An empty body gives no sections and is no failure here; CheckSections then misses the required
// ones. The sections own copies of their bytes, so they may outlive the body.
bool SplitMemoryImageBody(std::span<const uint8_t> body, std::vector<MemoryImageSection>* sections) {
    std::vector<MemoryImageSection> out;
    size_t at = 0;
    while (at < body.size()) {
        if (body.size() - at < MemoryImageNameBytes + 4) return false;
        const size_t size = Get32(body.data() + at + MemoryImageNameBytes);
        const size_t from = at + MemoryImageNameBytes + 4;
        // Compares with what is left instead of adding size to from, since a size near 2^32 could
        // overflow that sum where size_t has 32 bits.
        if (size > body.size() - from) return false;
        out.push_back({NameAt(body.data() + at), std::vector<uint8_t>(body.begin() + static_cast<ptrdiff_t>(from),
                                                                      body.begin() + static_cast<ptrdiff_t>(from + size))});
        at = from + size;
    }
    if (sections) *sections = std::move(out);
    return true;
}

// The reverse of SplitMemoryImageBody, keeping the order of the sections. A name as long as the
// whole field loses its last character, because PutName keeps room for a zero.
std::vector<uint8_t> JoinMemoryImageBody(const std::vector<MemoryImageSection>& sections) {
    std::vector<uint8_t> body;
    for (const MemoryImageSection& s : sections) AppendSection(body, s.name.c_str(), s.bytes);
    return body;
}
