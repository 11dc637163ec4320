// textconv: turns the UTF-8 screen texts (firmware/display/texts/*.txt, one
// file per language) into the firmware's text table, text_data.cpp.
//
//   textconv --texts firmware/display/texts -o text_data.cpp
//
// It reads the file of every row of the language table (display/languages.h).
//
// The source format is described at the top of en.txt. The converter fails
// (exit status 1, every problem on stderr as "file:line: text <id>
// (<LANGUAGE>): ...") on anything a reviewer would miss: a character the
// language's code page or the LCD fonts cannot show, a malformed line, an id
// outside the three ranges or out of order, a missing translation, printf
// conversions or picture commands that differ from the English, a one-line
// text longer than the 127 bytes the print functions hold, and rich-text
// words or aligned lines longer than the renderer's 63 bytes.
//
// Output layout (see firmware/display/texts/text_data.h): one pool of
// distinct strings, each at an even offset and zero-padded to an even
// length, and per id the pool offsets of its language slots, one per row of
// the language table; ids no file lists are empty in every slot.
#include "display/code_pages.h"
#include "display/languages.h"
#include "display/rich_text.h"
#include "display/text.h"
#include "display/texts/text_data.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Messages name a language by its locale code.
using Language = LanguageRow;
constexpr const auto& Languages = LanguageTable;

constexpr uint32_t EnglishIndex = 0;
// The limits of the print functions' buffer and the renderer's word buffer.
constexpr size_t SingleLineLimit = PrintBufferSize - 1;
constexpr size_t RichWordLimit = RichTextWordCapacity - 1;

struct Source {
    std::string bytes;
    std::string file;
    int line = 0;
    bool independent = false;   // '@' in en.txt: other languages may take the English
};

using TextMap = std::map<uint32_t, Source>;

int ErrorCount = 0;
// Ids the master file names without a text.
std::set<uint32_t> DeclaredEmpty;

void Error(const std::string& file, int line, const std::string& message) {
    if (line > 0) std::fprintf(stderr, "textconv: %s:%d: %s\n", file.c_str(), line, message.c_str());
    else std::fprintf(stderr, "textconv: %s: %s\n", file.c_str(), message.c_str());
    ++ErrorCount;
}

std::string TextLabel(uint32_t id, const Language& lang) {
    return "text " + std::to_string(id) + " (" + lang.locale + ")";
}

bool IdInRanges(uint32_t id) {
    return (id < TextRange0First + TextRange0Count) ||
           (id >= TextRange1First && id < TextRange1First + TextRange1Count) ||
           (id >= TextRange2First && id < TextRange2First + TextRange2Count);
}

std::string CodePointText(char32_t c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", unsigned(c));
    std::string s = buf;
    if (c >= 0x20 && c != 0x7F) {
        std::string utf8;
        if (c < 0x80) utf8 += char(c);
        else if (c < 0x800) { utf8 += char(0xC0 | (c >> 6)); utf8 += char(0x80 | (c & 0x3F)); }
        else if (c < 0x10000) {
            utf8 += char(0xE0 | (c >> 12)); utf8 += char(0x80 | ((c >> 6) & 0x3F)); utf8 += char(0x80 | (c & 0x3F));
        } else {
            utf8 += char(0xF0 | (c >> 18)); utf8 += char(0x80 | ((c >> 12) & 0x3F));
            utf8 += char(0x80 | ((c >> 6) & 0x3F)); utf8 += char(0x80 | (c & 0x3F));
        }
        s += " '" + utf8 + "'";
    }
    return s;
}

// Reads one UTF-8 character at s[i]; advances i. Returns false when malformed.
bool NextCodePoint(const std::string& s, size_t& i, char32_t& c) {
    auto b = uint8_t(s[i]);
    int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0) return false;
    c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k <= extra; ++k) {
        if (i + size_t(k) >= s.size()) return false;
        auto n = uint8_t(s[i + size_t(k)]);
        if ((n & 0xC0) != 0x80) return false;
        c = (c << 6) | (n & 0x3F);
    }
    static constexpr char32_t Minimum[] = {0, 0x80, 0x800, 0x10000};
    if (c < Minimum[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    i += size_t(extra) + 1;
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Decodes the source form of (part of) a text into code-page bytes.
bool DecodeText(const std::string& src, const Language& lang, uint32_t id, const std::string& file, int line,
                std::string& out) {
    const auto& table = lang.codePage == CodePage::Cyrillic ? Windows1251Glyphs : Windows1252Glyphs;
    bool ok = true;
    auto fail = [&](const std::string& what) {
        Error(file, line, TextLabel(id, lang) + ": " + what);
        ok = false;
    };
    size_t i = 0;
    while (i < src.size()) {
        char ch = src[i];
        if (ch == '\\') {
            if (i + 1 >= src.size()) { fail("'\\' at the end of the line"); break; }
            char e = src[i + 1];
            i += 2;
            switch (e) {
            case 't': out += '\t'; break;
            case 'v': out += '\v'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'r': out += '\r'; break;
            case 'n': out += '\n'; break;
            case 's': out += ' '; break;
            case '\\': out += '\\'; break;
            case '{': out += '{'; break;
            case 'x': {
                int hi = i < src.size() ? HexDigit(src[i]) : -1;
                int lo = i + 1 < src.size() ? HexDigit(src[i + 1]) : -1;
                if (hi < 0 || lo < 0 || (hi == 0 && lo == 0)) { fail("\\x needs two hex digits other than 00"); break; }
                out += char(hi * 16 + lo);
                i += 2;
                break;
            }
            default: fail(std::string("unknown escape '\\") + e + "'"); break;
            }
            continue;
        }
        if (ch == '{') {
            size_t close = src.find('}', i);
            if (close == std::string::npos) { fail("'{' without '}' (write \\{ for a brace)"); break; }
            std::string_view name(src.data() + i + 1, close - i - 1);
            bool found = false;
            for (const auto& sym : SymbolNames)
                if (sym.name == name) { out += char(sym.code); found = true; break; }
            if (!found) fail("unknown symbol {" + std::string(name) + "}");
            i = close + 1;
            continue;
        }
        char32_t c = 0;
        if (!NextCodePoint(src, i, c)) { fail("malformed UTF-8"); break; }
        if (c < 0x20 || c == 0x7F) { fail("control character " + CodePointText(c) + " in the source; use an escape"); continue; }
        int32_t b = ByteForCharacter(table, c);
        if (b < 0) {
            fail("character " + CodePointText(c) + " has no place in " +
                 (lang.codePage == CodePage::Cyrillic ? "Windows-1251" : "Windows-1252") + " as the LCD fonts show it");
            continue;
        }
        out += char(b);
    }
    return ok;
}

std::string BaseName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool ParseFile(const std::string& path, const Language& lang, bool english, TextMap& texts) {
    std::ifstream in(path, std::ios::binary);
    if (!in) { Error(path, 0, "cannot read the file"); return false; }
    std::string file = BaseName(path);
    std::string raw;
    int lineNo = 0;
    Source* current = nullptr;
    uint32_t currentId = 0;
    bool haveLast = false;
    uint32_t lastId = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        if (!raw.empty() && raw.back() == '\r') { Error(file, lineNo, "carriage return at the end of the line"); raw.pop_back(); }
        if (raw.empty() || raw[0] == '#') { current = nullptr; continue; }
        if (raw.back() == ' ' || raw.back() == '\t') {
            Error(file, lineNo, "blank at the end of the line (write \\s for a trailing space)");
            continue;
        }
        if (raw[0] == '\t') {
            if (!current) { Error(file, lineNo, "continuation line without a text before it"); continue; }
            DecodeText(raw.substr(1), lang, currentId, file, lineNo, current->bytes);
            continue;
        }
        current = nullptr;
        size_t p = 0;
        uint64_t id = 0;
        while (p < raw.size() && raw[p] >= '0' && raw[p] <= '9' && id < 100000) id = id * 10 + uint64_t(raw[p++] - '0');
        bool independent = false;
        if (p < raw.size() && raw[p] == '@') { independent = true; ++p; }
        size_t digits = independent ? p - 1 : p;
        // The master file names each text ("<id> <Name><TAB><text>"); the
        // names are textnames' to check. A name without a text declares an
        // id empty in every language.
        bool declaredEmpty = false;
        if (english && digits > 0 && p < raw.size() && raw[p] == ' ') {
            size_t tab = raw.find('\t', p);
            declaredEmpty = tab == std::string::npos;
            p = declaredEmpty ? raw.size() : tab;
        }
        if (digits == 0 || (!declaredEmpty && (p >= raw.size() || raw[p] != '\t')) || (digits > 1 && raw[0] == '0')) {
            Error(file, lineNo, english ? "malformed line: expected <id> <Name><TAB><text>" : "malformed line: expected <id><TAB><text>");
            continue;
        }
        if (!IdInRanges(uint32_t(id))) {
            Error(file, lineNo, "text " + std::to_string(id) + " (" + lang.locale +
                                    "): id outside the ranges 0..712, 3000..3474, 6000..6062");
            continue;
        }
        auto tid = uint32_t(id);
        if (haveLast && tid <= lastId) {
            Error(file, lineNo, TextLabel(tid, lang) + ": " + (tid == lastId ? "listed twice" : "out of order (ids must ascend)"));
            continue;
        }
        haveLast = true;
        lastId = tid;
        if (independent && !english) {
            Error(file, lineNo, TextLabel(tid, lang) + ": '@' (language-independent) belongs in en.txt only");
            continue;
        }
        if (declaredEmpty) {
            if (independent) Error(file, lineNo, TextLabel(tid, lang) + ": an empty text needs no '@'");
            DeclaredEmpty.insert(tid);
            continue;
        }
        if (DeclaredEmpty.count(tid)) {
            Error(file, lineNo, TextLabel(tid, lang) + ": empty by definition in en.txt, must not be listed");
            continue;
        }
        Source& t = texts[tid];
        t.file = file;
        t.line = lineNo;
        t.independent = independent;
        DecodeText(raw.substr(p + 1), lang, tid, file, lineNo, t.bytes);
        current = &t;
        currentId = tid;
    }
    return true;
}

bool IsRichText(const std::string& s) {
    return s.find_first_of("\t\n\v\r") != std::string::npos;
}

// printf conversions in order; a '%' that starts none stands for itself.
std::vector<std::string> PrintfConversions(const std::string& s) {
    std::vector<std::string> list;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') continue;
        size_t j = i + 1;
        while (j < s.size() && std::string_view("-+ #0").find(s[j]) != std::string_view::npos) ++j;
        if (j < s.size() && s[j] == '*') ++j;
        else while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j;
        if (j < s.size() && s[j] == '.') {
            ++j;
            if (j < s.size() && s[j] == '*') ++j;
            else while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j;
        }
        while (j < s.size() && std::string_view("hlLqjzt").find(s[j]) != std::string_view::npos) ++j;
        if (j < s.size() && std::string_view("%diouxXeEfFgGaAcsp").find(s[j]) != std::string_view::npos) {
            list.push_back(s.substr(i, j - i + 1));
            i = j;
        } else {
            list.push_back("%");
        }
    }
    return list;
}

std::string JoinList(const std::vector<std::string>& list) {
    if (list.empty()) return "none";
    std::string s;
    for (const auto& e : list) s += (s.empty() ? "" : " ") + e;
    return s;
}

// Walks a rich text as the renderer does: collects its picture and line
// commands and reports over-long words and aligned lines.
std::vector<std::string> CheckRichText(const std::string& s, uint32_t id, const Language& lang, const Source& t) {
    std::vector<std::string> commands;
    size_t word = 0;
    auto endWord = [&] {
        if (word > RichWordLimit)
            Error(t.file, t.line, TextLabel(id, lang) + ": a word of " + std::to_string(word) + " bytes (at most " +
                                      std::to_string(RichWordLimit) + ")");
        word = 0;
    };
    for (size_t i = 0; i < s.size();) {
        auto c = uint8_t(s[i++]);
        switch (c) {
        case 8: {
            endWord();
            std::string cmd;
            int fields = 0, wanted = 3;
            while (fields < wanted && i < s.size()) {
                // A field ends at its terminator (consumed), after 7 bytes, or at the end.
                std::string field;
                char term = (fields + 1 == wanted) ? ';' : ',';
                while (i < s.size()) {
                    char ch = s[i++];
                    if (ch == term) break;
                    field += ch;
                    if (field.size() == 7) break;
                }
                if (fields == 0 && (field == "xln" || field == "yln")) wanted = 4;
                cmd += (fields ? "," : "") + field;
                ++fields;
            }
            commands.push_back(cmd);
            break;
        }
        case 9: {
            endWord();
            if (i < s.size() && std::string_view("clCL").find(s[i]) != std::string_view::npos) {
                size_t end = s.find('\n', i + 1);
                if (end == std::string::npos) end = s.size();
                size_t length = end - (i + 1);
                if (length > RichWordLimit)
                    Error(t.file, t.line, TextLabel(id, lang) + ": an aligned line of " + std::to_string(length) +
                                              " bytes (at most " + std::to_string(RichWordLimit) + ")");
                i = end;
            } else {
                i += 3;
            }
            break;
        }
        case 11: case 13: endWord(); i += 3; break;
        case 12: endWord(); i += 1; break;
        case 10: case 32: endWord(); break;
        default: ++word; break;
        }
    }
    endWord();
    return commands;
}

void CheckText(uint32_t id, const Language& lang, const Source& t, const Source* english) {
    if (t.bytes.empty()) {
        Error(t.file, t.line, TextLabel(id, lang) + ": empty text (leave an empty text out; unlisted ids are empty)");
        return;
    }
    if (IsRichText(t.bytes)) {
        auto commands = CheckRichText(t.bytes, id, lang, t);
        if (english && english != &t) {
            auto englishCommands = CheckRichText(english->bytes, id, Languages[EnglishIndex], *english);
            if (commands != englishCommands)
                Error(t.file, t.line, TextLabel(id, lang) + ": picture and line commands [" + JoinList(commands) +
                                          "] differ from the English [" + JoinList(englishCommands) + "]");
        }
    } else if (t.bytes.size() > SingleLineLimit) {
        Error(t.file, t.line, TextLabel(id, lang) + ": " + std::to_string(t.bytes.size()) +
                                  " bytes, more than a one-line text may hold (" + std::to_string(SingleLineLimit) + ")");
    }
    if (english && english != &t) {
        auto mine = PrintfConversions(t.bytes), theirs = PrintfConversions(english->bytes);
        if (mine != theirs)
            Error(t.file, t.line, TextLabel(id, lang) + ": printf conversions [" + JoinList(mine) +
                                      "] differ from the English [" + JoinList(theirs) + "]");
    }
}

struct Pool {
    std::string bytes;
    std::map<std::string, uint32_t> offsets;
    std::vector<std::pair<uint32_t, std::string>> order;   // offset, string

    uint32_t Add(const std::string& s) {
        auto it = offsets.find(s);
        if (it != offsets.end()) return it->second;
        auto offset = uint32_t(bytes.size());
        bytes += s;
        bytes += '\0';
        if (bytes.size() % 2) bytes += '\0';
        offsets.emplace(s, offset);
        order.emplace_back(offset, s);
        return offset;
    }
};

// One pool string with its fill bytes as a line of character literals. An
// array initialiser has no length limit, unlike a string literal.
std::string CharLine(const std::string& s, size_t paddedLength) {
    std::string out;
    for (size_t i = 0; i < paddedLength; ++i) {
        auto c = i < s.size() ? uint8_t(s[i]) : uint8_t(0);
        char buf[8];
        if (c >= 0x20 && c < 0x7F && c != '\'' && c != '\\') std::snprintf(buf, sizeof buf, "'%c',", c);
        else std::snprintf(buf, sizeof buf, "'\\%03o',", unsigned(c));
        out += buf;
    }
    return out;
}

std::string WriteOutput(const std::array<TextMap, Languages.size()>& texts) {
    Pool pool;
    pool.Add("");
    struct Range { const char* name; uint32_t first, count; };
    constexpr Range ranges[] = {
        {"TextRange0", TextRange0First, TextRange0Count},
        {"TextRange1", TextRange1First, TextRange1Count},
        {"TextRange2", TextRange2First, TextRange2Count},
    };
    std::ostringstream tables;
    for (const auto& r : ranges) {
        tables << "\nconst std::array<TextEntry, " << r.count << "> " << r.name << " = {{\n";
        for (uint32_t k = 0; k < r.count; ++k) {
            uint32_t id = r.first + k;
            const auto& english = texts[EnglishIndex];
            auto en = english.find(id);
            uint32_t slots[TextSlotCount] = {};
            if (en != english.end()) {
                uint32_t enOffset = pool.Add(en->second.bytes);
                slots[EnglishIndex] = enOffset;
                for (uint32_t l = 1; l < Languages.size(); ++l) {
                    auto tr = texts[l].find(id);
                    slots[l] = tr != texts[l].end() ? pool.Add(tr->second.bytes) : enOffset;
                }
            }
            tables << "    {{" << slots[0];
            for (uint32_t s = 1; s < TextSlotCount; ++s) tables << ", " << slots[s];
            tables << "}},   // " << id << "\n";
        }
        tables << "}};\n";
    }
    std::ostringstream out;
    out << "// Generated by tools/textconv from firmware/display/texts/*.txt. Do not edit.\n"
        << "#include \"display/texts/text_data.h\"\n\n"
        << "alignas(2) const char TextPool[] = {\n";
    for (const auto& [offset, s] : pool.order) {
        size_t padded = s.size() + 1 + ((s.size() + 1) % 2);
        out << "    // " << offset << "\n    " << CharLine(s, padded) << "\n";
    }
    out << "};\n"
        << "const uint32_t TextPoolSize = " << pool.bytes.size() << ";\n"
        << "static_assert(sizeof(TextPool) == " << pool.bytes.size() << ");\n"
        << tables.str();
    return out.str();
}

}  // namespace

int main(int argc, char** argv) {
    std::string dir, output;
    for (int a = 1; a + 1 < argc; a += 2) {
        std::string arg = argv[a];
        if (arg == "-o") output = argv[a + 1];
        else if (arg == "--texts") dir = argv[a + 1];
        else dir.clear(), a = argc;
    }
    if (argc != 5 || dir.empty() || output.empty()) {
        std::fprintf(stderr, "usage: textconv --texts DIR -o text_data.cpp\n");
        return 2;
    }
    std::array<std::string, Languages.size()> paths;
    for (size_t l = 0; l < Languages.size(); ++l) paths[l] = dir + "/" + Languages[l].file;

    std::array<TextMap, Languages.size()> texts;
    for (size_t l = 0; l < Languages.size(); ++l) ParseFile(paths[l], Languages[l], l == EnglishIndex, texts[l]);

    const auto& english = texts[EnglishIndex];
    for (const auto& [id, t] : english) CheckText(id, Languages[EnglishIndex], t, nullptr);
    for (size_t l = 1; l < Languages.size(); ++l) {
        const auto& lang = Languages[l];
        for (const auto& [id, t] : texts[l]) {
            auto en = english.find(id);
            if (en == english.end()) {
                Error(t.file, t.line, TextLabel(id, lang) + ": not in en.txt (English is the master list)");
                continue;
            }
            CheckText(id, lang, t, &en->second);
        }
        std::string file = BaseName(paths[l]);
        for (const auto& [id, t] : english)
            if (!t.independent && !texts[l].count(id))
                Error(file, 0, TextLabel(id, lang) + ": no translation (mark it '@' in en.txt if it is language-independent)");
    }
    if (ErrorCount) {
        std::fprintf(stderr, "textconv: %d error%s, no output written\n", ErrorCount, ErrorCount == 1 ? "" : "s");
        return 1;
    }

    std::string data = WriteOutput(texts);
    std::string temp = output + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary);
        out << data;
        if (!out) { std::fprintf(stderr, "textconv: cannot write %s\n", temp.c_str()); return 1; }
    }
    if (std::rename(temp.c_str(), output.c_str()) != 0) {
        std::fprintf(stderr, "textconv: cannot write %s\n", output.c_str());
        return 1;
    }
    return 0;
}
