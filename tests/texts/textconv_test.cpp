// The converter and the namer stop the build on faulty sources and say
// where: the id, the language and what is wrong. Each converter case is a
// small set of four source files written to a scratch directory.
#include "../../firmware/display/languages.h"
#include <gtest/gtest.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <unistd.h>

namespace {

// Each member holds the whole content of one source file, written out byte for byte. The order en,
// ru, de, fr is fixed by the positional initialisers in Good and BadCases.
struct Sources {
    std::string en, ru, de, fr;
};

// A valid base: one translated text and one language-independent unit.
const Sources Good{
    "3\tMEASURING MODE\n514@\tm\n",
    "3\tВИД ИЗМЕРЕНИЯ\n",
    "3\tMESSFUNKTION\n",
    "3\tFONCTION DE MESURE\n",
};

struct Conversion {
    // What pclose returned, a wait status rather than a plain exit code. It is 0 only when the
    // command ended normally with exit code 0, so tests compare it with 0 and nothing else.
    int status;
    std::string output;     // stderr and stdout
    std::string generated;  // the written text_data.cpp, if any
};

// Runs a generator's command line, reads what it wrote to out and removes
// the folder its sources were put in.
Conversion RunAndRead(const std::string& command, const std::filesystem::path& out, const std::filesystem::path& dir) {
    // If popen fails, the status stays -1 and the output stays empty. A test that expects a
    // failure then still breaks, because its expected messages are not found.
    Conversion run{-1, {}, {}};
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buf[512];
        while (size_t n = fread(buf, 1, sizeof buf, pipe)) run.output.append(buf, n);
        // Reading to end of file first keeps the generator from blocking on a full pipe. pclose
        // then waits for it to end, so the output file is finished before it is opened below.
        run.status = pclose(pipe);
    }
    // A file that was never written leaves generated empty, which is how the failure tests see
    // that no output exists.
    if (std::ifstream in{out, std::ios::binary}) run.generated.assign(std::istreambuf_iterator<char>(in), {});
    // Must come after the read, since both callers put the output file inside this folder.
    std::filesystem::remove_all(dir);
    return run;
}

// Writes one file per language, runs the converter on the folder and hands the rest to RunAndRead.
// The languages beyond the four in Sources are filled in from the English text, so a case fails
// for its own fault and not for an absent file.
Conversion Convert(const Sources& s) {
    namespace fs = std::filesystem;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The test name and process id keep test processes running side by side out of each other's
    // folders.
    fs::path dir = fs::temp_directory_path() / ("textconv_" + std::string(info->name()) + "_" + std::to_string(getpid()));
    fs::remove_all(dir);
    // For a parameterised test the name contains a slash, as in NamesTheProblem/NoTab, so more
    // than one folder level has to be created.
    fs::create_directories(dir);
    const std::array<std::pair<const char*, const std::string*>, 4> files{
        {{"en.txt", &s.en}, {"ru.txt", &s.ru}, {"de.txt", &s.de}, {"fr.txt", &s.fr}}};
    // Each stream is a temporary that closes at the end of its statement, so the text is on disk
    // before the converter starts.
    for (const auto& [name, text] : files) std::ofstream(dir / name, std::ios::binary) << *text;
    // A language of the table these sources do not translate gets the
    // English texts as its own (no '@' marks outside en.txt).
    for (const LanguageRow& row : LanguageTable) {
        if (fs::exists(dir / row.file)) continue;
        std::string copy = s.en;
        // Drops the mark and keeps the tab: "514@\tm" becomes "514\tm". Each pass removes one
        // mark, so the loop ends.
        for (size_t at; (at = copy.find("@\t")) != std::string::npos;) copy.erase(at, 1);
        std::ofstream(dir / row.file, std::ios::binary) << copy;
    }
    fs::path out = dir / "text_data.cpp";
    // popen captures only standard output; the redirection brings the error messages into the same
    // string.
    std::string command = std::string(ZOLMAR_TEXTCONV_EXE) + " --texts " + dir.string() + " -o " + out.string() + " 2>&1";
    return RunAndRead(command, out, dir);
}

TEST(TextConv, GoodSourcesConvert) {
    Conversion run = Convert(Good);
    ASSERT_EQ(run.status, 0) << run.output;
    // Windows-1251 bytes for the Russian, the unit shared by all slots.
    EXPECT_NE(run.generated.find("'\\302','\\310','\\304',' ','\\310','\\307','\\314','\\305','\\320','\\305',"
                                 "'\\315','\\310','\\337','\\000',"),
              std::string::npos);
    // Text 0 is the empty string in every slot, one slot per row of the language table.
    std::string none = "{{0";
    // Starts at 1 because the string already holds slot 0. With four rows the result would be
    // "{{0, 0, 0, 0".
    for (size_t slot = 1; slot < LanguageTable.size(); ++slot) none += ", 0";
    EXPECT_NE(run.generated.find(none + "}},   // 0\n"), std::string::npos);
    EXPECT_NE(run.generated.find("// 514\n"), std::string::npos);
}

struct BadCase {
    // Becomes the last part of the test's name and so of its scratch folder. GoogleTest needs it
    // unique and made of letters, digits and underscores.
    const char* name;
    Sources sources;
    std::vector<std::string> expected;   // every one must appear in the messages
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class TextConvFails : public ::testing::TestWithParam<BadCase> {};

// A refused source must give a nonzero status, no output and every expected fragment. The
// fragments are searched for separately, so their order in the messages does not matter.
TEST_P(TextConvFails, NamesTheProblem) {
    const BadCase& c = GetParam();
    Conversion run = Convert(c.sources);
    EXPECT_NE(run.status, 0);
    EXPECT_TRUE(run.generated.empty()) << "no output may be left behind";
    for (const auto& e : c.expected) EXPECT_NE(run.output.find(e), std::string::npos) << e << "\nin:\n" << run.output;
}

// Copies Good and replaces one whole file, not one line. A case that changes English therefore
// repeats the 514 line unless leaving it out is intended.
Sources With(std::string Sources::*field, std::string text) {
    Sources s = Good;
    s.*field = std::move(text);
    return s;
}

// With reads Good while this array is initialised, so Good has to be defined earlier in the same
// file. Cases that need several files changed spell out all four. In PrintfChanged, Russian turns
// %3ld into %3d and French puts %% before %3ld, so both the type and the order of conversions are
// checked.
const BadCase BadCases[] = {
    {"EuroSignInGerman", With(&Sources::de, "3\tMESSFUNKTION €\n"),
     {"de.txt:1", "text 3 (de)", "U+20AC", "Windows-1252"}},
    {"GuillemetInFrench", With(&Sources::fr, "3\t«FONCTION»\n"), {"text 3 (fr)", "U+00AB"}},
    {"YoInRussian", With(&Sources::ru, "3\tЁМКОСТЬ\n"), {"text 3 (ru)", "U+0401", "Windows-1251"}},
    {"LatinAccentInRussian", With(&Sources::ru, "3\tÄ\n"), {"text 3 (ru)", "U+00C4"}},
    {"CyrillicInEnglish", With(&Sources::en, "3\tЖ\n514@\tm\n"), {"text 3 (en)", "U+0416"}},
    {"MultiplicationSignHasNoGlyph", With(&Sources::de, "3\t2×3\n"), {"text 3 (de)", "U+00D7"}},
    {"NoTab", With(&Sources::de, "3 MESSFUNKTION\n"), {"de.txt:1", "malformed line"}},
    {"IdOutsideRanges", With(&Sources::en, "3\tMEASURING MODE\n514@\tm\n800\tX\n"), {"text 800", "outside the ranges"}},
    {"IdsOutOfOrder", With(&Sources::en, "514@\tm\n3\tMEASURING MODE\n"), {"text 3 (en)", "out of order"}},
    {"MissingTranslation", With(&Sources::fr, "# nothing\n"), {"fr.txt", "text 3 (fr)", "no translation"}},
    {"TranslationWithoutEnglish", With(&Sources::ru, "3\tВИД\n4\tTDR\n"), {"text 4 (ru)", "not in en.txt"}},
    {"IndependentMarkOutsideEnglish", With(&Sources::de, "3\tMESSFUNKTION\n514@\tm\n"), {"text 514 (de)", "'@'"}},
    {"DeclaredEmptyListedInGerman", Sources{"3 MeasuringMode\tMEASURING MODE\n425 LanguageUnnamed\n", "3\tВИД\n",
                                            "3\tMESSFUNKTION\n425\tX\n", "3\tFONCTION\n"},
     {"de.txt:2", "text 425 (de)", "empty by definition"}},
    {"NameOutsideEnglish", With(&Sources::de, "3 MeasuringMode\tMESSFUNKTION\n"), {"de.txt:1", "malformed line"}},
    {"UnknownSymbol", With(&Sources::de, "3\tMESS{ohm}\n"), {"text 3 (de)", "unknown symbol {ohm}"}},
    {"UnknownEscape", With(&Sources::de, "3\tMESS\\q\n"), {"text 3 (de)", "unknown escape"}},
    {"TrailingBlank", With(&Sources::de, "3\tMESSFUNKTION \n"), {"de.txt:1", "\\s"}},
    {"PrintfChanged", Sources{"513\tMem:%3ld%%\n", "513\tПам:%3d%%\n", "513\tMem:%3ld%%\n", "513\tMem:%%%3ld\n"},
     {"text 513 (ru): printf conversions [%3d %%]", "text 513 (fr): printf conversions [%% %3ld]"}},
    {"OneLineTooLong", With(&Sources::de, "3\t" + std::string(128, 'X') + "\n"), {"text 3 (de)", "128 bytes"}},
    {"PictureMoved", Sources{"3396\t\\v010\\tCHEAD\\n\\b111,5,24;Text\n", "3396\t\\v010\\tCHEAD\\n\\b111,5,24;Текст\n",
                             "3396\t\\v010\\tCHEAD\\n\\b111,5,30;Text\n", "3396\t\\v010\\tCHEAD\\n\\b111,5,24;Texte\n"},
     {"text 3396 (de): picture and line commands [111,5,30]"}},
    {"RichWordTooLong", With(&Sources::en, "3\tMEASURING\\n" + std::string(64, 'W') + "\n514@\tm\n"),
     {"text 3 (en)", "a word of 64 bytes"}},
};

// The lambda names each test after its case, giving Sources/TextConvFails.NamesTheProblem/NoTab,
// so a single case can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Sources, TextConvFails, ::testing::ValuesIn(BadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The names: textnames writes the header the code names texts through, and
// refuses a master file whose names could not be used.
Conversion Name(const std::string& master) {
    namespace fs = std::filesystem;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    fs::path dir = fs::temp_directory_path() / ("textnames_" + std::string(info->name()) + "_" + std::to_string(getpid()));
    // Clears whatever an earlier run or an earlier call left: the tests below may call this
    // several times under one test name, which gives the same folder each time.
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "en.txt", std::ios::binary) << master;
    fs::path out = dir / "text_ids.h";
    std::string command =
        std::string(ZOLMAR_TEXTNAMES_EXE) + " --master " + (dir / "en.txt").string() + " -o " + out.string() + " 2>&1";
    return RunAndRead(command, out, dir);
}

TEST(TextNames, EveryNamedTextGetsItsConstant) {
    // Covers a comment line, a name without text, a text continued on a second line and a name
    // after the '@' mark.
    Conversion run = Name("# comment\n0 None\n441 Delete\tDELETE\n\tcontinued\n514@ UnitMetres\tm\n");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.generated.find("inline constexpr TextId Delete = 441;"), std::string::npos) << run.generated;
    EXPECT_NE(run.generated.find("inline constexpr TextId UnitMetres = 514;"), std::string::npos);
    // Only None has no text after its name, so it alone belongs in this list.
    EXPECT_NE(run.generated.find("EmptyByDefinition[] = {None};"), std::string::npos);
}

TEST(TextNames, RefusesMissingBadAndDoubleNames) {
    const struct {
        const char* master;
        std::vector<std::string> expected;
    } cases[] = {
        {"441 Delete\tDELETE\n442\tEMPTY\n", {"en.txt:2", "text 442 has no name"}},
        {"441 delete\tDELETE\n", {"en.txt:1", "'delete' is not a name"}},
        {"441 Delete\tDELETE\n442 Delete\tEMPTY\n", {"en.txt:2", "the name Delete is already text 441 (line 1)"}},
    };
    for (const auto& c : cases) {
        Conversion run = Name(c.master);
        // The master text is printed on failure because all cases share one test name.
        EXPECT_NE(run.status, 0) << c.master;
        EXPECT_TRUE(run.generated.empty()) << c.master;
        for (const auto& e : c.expected) EXPECT_NE(run.output.find(e), std::string::npos) << e << "\nin:\n" << run.output;
    }
}

}  // namespace
