// tarnel-register: shows the register "FileList.Qdx" of a question set as the editor reads it,
// enlarges it, on Linux where the game's own register tool does not run, and checks the set.
#include <getopt.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "AnswerBalance.h"
#include "Cp1250.h"
#include "ExistenceTest.h"
#include "FileBytes.h"
#include "FileNames.h"
#include "FileRegister.h"
#include "Interchange.h"
#include "IoFailure.h"
#include "Question.h"
#include "RegisterEnlargement.h"
#include "SetCheck.h"
#include "SetTransfer.h"
#include "Synchronize.h"
#include "System.h"
#include "WorkingFolder.h"

namespace {

using namespace std::string_view_literals;

constexpr std::size_t kMostNamesPerCall = 100'000;
// The seeds chosen for printed groups: short enough to type from a key page.
constexpr std::uint32_t kNewSeeds = 1'000'000;
constexpr const char* kProgram = "tarnel-register";

const char* const kUsage =
    "Použití: tarnel-register [SLOŽKA]\n"
    "        tarnel-register --add POČET [SLOŽKA]\n"
    "        tarnel-register --check [SLOŽKA]\n"
    "        tarnel-register --balance-answers [SLOŽKA]\n"
    "        tarnel-register --import SOUBOR [--format F] [--author JMÉNO] [--skip-refused]\n"
    "                        [--skip-duplicates] [SLOŽKA]\n"
    "        tarnel-register --export SOUBOR [--format F] [SLOŽKA]\n"
    "        tarnel-register --export TEST.pdf [--variants N] [--seed S] [SLOŽKA]\n"
    "\n"
    "Ukáže rejstřík FileList.Qdx sady otázek ve SLOŽCE (bez ní v aktuální složce) tak, jak ho\n"
    "čte editor otázek: kolik má jmen, kolik z nich už má soubor s otázkou, kolik je volných\n"
    "a které jméno dostane příští uložená otázka.\n"
    "\n"
    "  --add POČET   přidá do rejstříku POČET nových jmen (1 až 100000), nebo rejstřík s tolika\n"
    "                jmény vytvoří, když ve složce není. Nová jména pokračují v číslování\n"
    "                posledního jména s číslem (q0100.txt, q0101.txt, ...), jinak q0001.txt.\n"
    "                Jména, která už v rejstříku jsou nebo která už má soubor či složka, "
    "přeskočí.\n"
    "  --check       zkontroluje sadu otázek: vypíše každý problém na jeden řádek\n"
    "                (JMÉNO: problém) v pořadí rejstříku, pak řádek s počty. Najde prázdné\n"
    "                a poškozené soubory, správnou odpověď mimo 1 až 4, prázdné a stejné\n"
    "                odpovědi, stejná znění otázek, otázku čekající v ~CREATOR.QDX, jména\n"
    "                vedoucí mimo složku sady a seznam SO.Qdx a souhrn Po.Qdx, které\n"
    "                neodpovídají souborům. Pak řekne, jak jsou správné odpovědi\n"
    "                rozložené mezi A až D, a varuje, když jedno písmeno má víc než polovinu.\n"
    "  --balance-answers\n"
    "                přeuspořádá odpovědi co nejmenšího počtu otázek tak, aby se počty\n"
    "                správných odpovědí A, B, C a D lišily nejvýš o jednu. Znění, odpovědi\n"
    "                ani to, která je správná, se nemění; mění se jen jejich pořadí. Soubor,\n"
    "                který se mezitím změnil, nechá být. Pak zapíše SO.Qdx a Po.Qdx.\n"
    "  --import SOUBOR\n"
    "                naimportuje otázky ze SOUBORU (CSV, Aiken, GIFT, Moodle XML, .xlsx nebo\n"
    "                .ods, z prvního listu) pod první\n"
    "                volná jména rejstříku, jako je ukládá editor, a zapíše SO.Qdx a Po.Qdx.\n"
    "                Buď všechny, nebo žádnou: když některou otázku nejde převzít nebo je\n"
    "                v rejstříku málo volných jmen, nezapíše nic a vypíše proč (s řádkem).\n"
    "                Otázku se stejným zněním, jaké už má soubor sady nebo dřívější otázka\n"
    "                souboru, vypíše (SOUBOR:ŘÁDEK: stejné znění otázky jako q0003.txt).\n"
    "                CSV: otázka, odpovědi 1 až 4, správná odpověď (1-4 nebo A-D), autor\n"
    "                (nepovinný); oddělovač ; , nebo tabulátor. Řádek záhlaví (otázka,\n"
    "                odpověď 1 až 4 nebo A až D, správná odpověď, autor, česky i anglicky)\n"
    "                určí sloupce v libovolném pořadí; řádky nad ním a jiné sloupce (číslo,\n"
    "                poznámka) přeskočí.\n"
    "  --skip-refused\n"
    "                naimportuje otázky, které převzít jde, a odmítnuté vypíše\n"
    "                (SOUBOR:ŘÁDEK: důvod); stav 0, když přišla aspoň jedna.\n"
    "  --skip-duplicates\n"
    "                otázky se stejným zněním jako v sadě nebo dříve v souboru vynechá.\n"
    "  --export SOUBOR\n"
    "                zapíše všechny otázky sady v pořadí rejstříku do SOUBORU (UTF-8);\n"
    "                poškozené soubory vynechá a vypíše.\n"
    "  --variants N  test k vytištění (.pdf) ve N skupinách (1 až 10, bez volby 1): Skupina A,\n"
    "                B, ... má otázky v jiném pořadí a odpovědi zamíchané, každá svůj klíč.\n"
    "  --seed S      číslo, ze kterého se pořadí skupin počítá (0 až 4294967295): stejné\n"
    "                číslo vytiskne stejné skupiny. Bez volby se zvolí a vytiskne na klíči.\n"
    "  --format F    formát souboru: csv, aiken, gift, moodle, xlsx, ods nebo pdf; bez volby\n"
    "                podle přípony (.csv, .txt = Aiken, .gift, .xml = Moodle XML, .xlsx, .ods,\n"
    "                .pdf = test k vytištění s klíčem odpovědí, jen pro --export).\n"
    "  --author JMÉNO\n"
    "                autor importovaných otázek, u kterých ho soubor neuvádí (jinak unknown).\n"
    "  --help        vypíše tuto nápovědu.\n"
    "\n"
    "Stav je 0, když vše proběhlo, a 1 při chybě; při chybě se nic nezapíše. Volba --check\n"
    "vrací 0, když sada nemá žádný problém, 2, když nějaké našla, a 1, když ji nešlo\n"
    "zkontrolovat.\n";

// A wrong use or a failure: one line on standard error, exit status 1.
struct TUsageError {
    std::string message;
};

int Fail(const std::string& message) {
    std::cerr << kProgram << ": " << message << '\n';
    return 1;
}

std::string Quoted(std::string_view text) {
    return "„" + std::string(text) + "“";
}

// Paths are UTF-8 here on every platform; std::filesystem takes them so only as char8_t.
std::filesystem::path PathOfUtf8(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8OfPath(const std::filesystem::path& path) {
    const std::u8string utf8 = path.u8string();
    return std::string(utf8.begin(), utf8.end());
}

// The register of the working folder, as a full path for the author to find it.
std::string RegisterPath() {
    const std::string folder = tarnel::TWorkingFolder().Path();
    return Utf8OfPath(PathOfUtf8(folder.empty() ? "." : folder) / tarnel::kRegisterName);
}

std::string Shown(const std::string& name) {
    return name.empty() ? "(prázdný řádek)" : tarnel::Cp1250ToUtf8(name);
}

struct TArguments {
    std::optional<std::size_t> add;
    bool check = false;
    bool balanceAnswers = false;
    std::optional<std::string> import;
    std::optional<std::string> exportTo;
    std::size_t variants = 1;
    std::optional<std::uint32_t> seed;
    std::optional<tarnel::TFormat> format;
    std::string author = "unknown";
    bool skipRefused = false;
    bool skipDuplicates = false;
    std::string folder = ".";
    bool help = false;
};

// A whole number from `least` to `most`; otherwise a TUsageError saying `expected`.
template <typename TNumber>
TNumber ParseNumber(std::string_view text, TNumber least, TNumber most, const char* expected) {
    TNumber number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        number < least || number > most) {
        throw TUsageError{std::string(expected) + ", ne " + Quoted(text) +
                          " (viz tarnel-register --help)"};
    }
    return number;
}

std::size_t ParseCount(std::string_view text) {
    std::size_t count = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || count == 0 ||
        count > kMostNamesPerCall) {
        throw TUsageError{"počet jmen musí být celé číslo od 1 do 100000, ne " + Quoted(text) +
                          " (viz tarnel-register --help)"};
    }
    return count;
}

enum TOption : int {
    kAdd = 256,
    kCheck,
    kBalanceAnswers,
    kImport,
    kExport,
    kFormat,
    kVariants,
    kSeed,
    kAuthor,
    kSkipRefused,
    kSkipDuplicates,
    kHelp
};

constexpr option kOptions[] = {
    {"add", required_argument, nullptr, kAdd},
    {"check", no_argument, nullptr, kCheck},
    {"balance-answers", no_argument, nullptr, kBalanceAnswers},
    {"import", required_argument, nullptr, kImport},
    {"export", required_argument, nullptr, kExport},
    {"format", required_argument, nullptr, kFormat},
    {"variants", required_argument, nullptr, kVariants},
    {"seed", required_argument, nullptr, kSeed},
    {"author", required_argument, nullptr, kAuthor},
    {"skip-refused", no_argument, nullptr, kSkipRefused},
    {"skip-duplicates", no_argument, nullptr, kSkipDuplicates},
    {"help", no_argument, nullptr, kHelp},
};

const option* OptionNamed(std::string_view name) {
    for (const option& known : kOptions) {
        if (name == known.name) {
            return &known;
        }
    }
    return nullptr;
}

// getopt_long takes an unambiguous beginning of an option's name for the option; this tool
// takes only whole names, so that a mistyped option is never a different one.
void RefuseUnknownOptions(const std::vector<std::string>& arguments) {
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (argument == "--"sv) {
            return;
        }
        if (!argument.starts_with('-') || argument == "-"sv) {
            continue;
        }
        const std::size_t equals = argument.find('=');
        const option* known =
            argument.starts_with("--"sv)
                ? OptionNamed(argument.substr(
                      2, equals == std::string_view::npos ? std::string_view::npos : equals - 2))
                : nullptr;
        if (known == nullptr) {
            throw TUsageError{"neznámá volba " + Quoted(argument) +
                              " (viz tarnel-register --help)"};
        }
        if (known->has_arg == required_argument && equals == std::string_view::npos) {
            ++i;  // its value, whatever it looks like
        }
    }
}

TArguments ParseArguments(const std::vector<std::string>& given) {
    RefuseUnknownOptions(given);
    std::vector<std::string> copies = given;
    std::vector<char*> argv;
    for (std::string& argument : copies) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    const int argc = static_cast<int>(given.size());

    TArguments arguments;
    ::opterr = 0;
    ::optind = 0;  // GNU's way to start afresh
    for (;;) {
        const int found = ::getopt_long(argc, argv.data(), ":", kOptions, nullptr);
        if (found == -1) {
            break;
        }
        const std::string value = ::optarg != nullptr ? ::optarg : "";
        switch (found) {
            case kHelp:
                arguments.help = true;
                break;
            case kAdd:
                arguments.add = ParseCount(value);
                break;
            case kCheck:
                arguments.check = true;
                break;
            case kBalanceAnswers:
                arguments.balanceAnswers = true;
                break;
            case kImport:
                arguments.import = value;
                break;
            case kExport:
                arguments.exportTo = value;
                break;
            case kAuthor:
                arguments.author = value;
                break;
            case kSkipRefused:
                arguments.skipRefused = true;
                break;
            case kSkipDuplicates:
                arguments.skipDuplicates = true;
                break;
            case kVariants:
                arguments.variants = ParseNumber<std::size_t>(
                    value, 1, tarnel::kMostVariants, "počet skupin musí být celé číslo od 1 do 10");
                break;
            case kSeed:
                arguments.seed = ParseNumber<std::uint32_t>(
                    value, 0, UINT32_MAX, "--seed musí být celé číslo od 0 do 4294967295");
                break;
            case kFormat:
                arguments.format = tarnel::FormatOfName(value);
                if (!arguments.format) {
                    throw TUsageError{"neznámý formát " + Quoted(value) +
                                      ", čeká se csv, aiken, gift, moodle, xlsx, ods nebo pdf"};
                }
                break;
            case ':': {
                const std::string option = argv[::optind - 1];
                throw TUsageError{option == "--add"
                                      ? "za --add chybí počet jmen (viz tarnel-register --help)"
                                      : "za " + option +
                                            " chybí hodnota (viz tarnel-register --help)"};
            }
            default:
                throw TUsageError{"neznámá volba " + Quoted(argv[::optind - 1]) +
                                  " (viz tarnel-register --help)"};
        }
    }
    // What is left, once the options are taken out, is the folder.
    for (int i = ::optind; i < argc; ++i) {
        if (i > ::optind) {
            throw TUsageError{"nejvýš jedna složka, ne i " + Quoted(argv[i]) +
                              " (viz tarnel-register --help)"};
        }
        arguments.folder = argv[i];
    }
    const int actions = (arguments.check ? 1 : 0) + (arguments.balanceAnswers ? 1 : 0) +
                        (arguments.add ? 1 : 0) + (arguments.import ? 1 : 0) +
                        (arguments.exportTo ? 1 : 0);
    if (actions > 1) {
        throw TUsageError{
            "--add, --check, --balance-answers, --import a --export nejdou spolu "
            "(viz tarnel-register --help)"};
    }
    const std::optional<std::string>& file =
        arguments.import ? arguments.import : arguments.exportTo;
    if (file && !arguments.format) {
        arguments.format = tarnel::FormatOfPath(*file);
        if (!arguments.format) {
            throw TUsageError{"formát souboru " + Quoted(*file) +
                              " nepoznám podle přípony; zvolte ho volbou --format"};
        }
    }
    const bool grouped = arguments.variants > 1 || arguments.seed.has_value();
    if (grouped && (!arguments.exportTo || arguments.format != tarnel::TFormat::Pdf)) {
        throw TUsageError{"--variants a --seed platí jen pro test k vytištění (--export TEST.pdf)"};
    }
    return arguments;
}

void EnterFolder(const std::string& folder, bool forWriting) {
    switch (register_tool::EnterFolder(folder, forWriting)) {
        case register_tool::TFolderEntry::Entered:
            return;
        case register_tool::TFolderEntry::Missing:
            throw TUsageError{"složka " + Quoted(folder) + " neexistuje"};
        case register_tool::TFolderEntry::NotEnterable:
            throw TUsageError{"do složky " + Quoted(folder) + " nelze vstoupit"};
        case register_tool::TFolderEntry::TooLong:
            throw TUsageError{"do složky " + Quoted(folder) +
                              " nelze vstoupit: Windows pracuje jen ve složkách s cestou nejvýš "
                              "258 znaků, dokud správce nezapne dlouhé cesty (zásada "
                              "LongPathsEnabled)"};
        case register_tool::TFolderEntry::NotWritable:
            throw TUsageError{"do složky " + Quoted(folder) + " nelze zapisovat"};
    }
}

// The register in the working folder; a TUsageError when it cannot be read.
tarnel::TRegisterContents ReadRegister() {
    try {
        return tarnel::ReadRegister();
    } catch (const tarnel::TIoFailure& failure) {
        throw TUsageError{"rejstřík " + Quoted(RegisterPath()) +
                          " nelze přečíst: " + failure.Message()};
    }
}

int ShowRegister(const std::string& folder) {
    const tarnel::TRegisterContents contents = ReadRegister();
    if (!contents.exists) {
        return Fail("ve složce " + Quoted(folder) +
                    " není rejstřík FileList.Qdx (vytvoří ho tarnel-register --add 100)");
    }
    // Counted as End counts: a long register is answered from one listing of the folder.
    tarnel::TExistenceTest existence(
        tarnel::TExistenceTest::TAbsentNames::ConfirmWhereCaseIsIgnored);
    std::size_t withQuestion = 0;
    for (const std::string& name : contents.names) {
        withQuestion += existence.Exists(name) ? 1 : 0;
    }
    const std::optional<std::string> next = tarnel::FindFreeFileName();
    std::cout << "Rejstřík: " << RegisterPath() << '\n'
              << "Jmen: " << contents.names.size() << '\n'
              << "S otázkou: " << withQuestion << '\n'
              << "Volných: " << contents.names.size() - withQuestion << '\n'
              << "Příští jméno: "
              << (next ? Shown(*next) : "žádné, rejstřík je plný (zvětšíte ho volbou --add)")
              << '\n';
    return 0;
}

// Exit status of --check for a set with problems.
constexpr int kProblemsFound = 2;

void PrintProblems(const std::string& name, const std::vector<tarnel::TProblem>& problems) {
    for (const tarnel::TProblem& problem : problems) {
        std::cout << name << ": " << tarnel::DescribeProblem(problem) << '\n';
    }
}

// The set in the working folder, checked; a TUsageError when it has no register or the register
// cannot be read.
tarnel::TSetCheck CheckedSet(const std::string& folder) {
    if (!tarnel::NameExists(tarnel::kRegisterName)) {
        throw TUsageError{"ve složce " + Quoted(folder) +
                          " není rejstřík FileList.Qdx (vytvoří ho tarnel-register --add 100)"};
    }
    try {
        return tarnel::CheckQuestionSet();
    } catch (const tarnel::TIoFailure& failure) {
        throw TUsageError{"rejstřík " + Quoted(RegisterPath()) +
                          " nelze přečíst: " + failure.Message()};
    }
}

// The spread of the right answers over A to D, with its warning, on lines of their own.
void PrintSpread(const tarnel::TAnswerSpread& spread) {
    const std::string described = tarnel::DescribeSpread(spread);
    if (!described.empty()) {
        std::cout << described << '\n';
    }
    if (const std::optional<std::string> warning = tarnel::SpreadWarning(spread)) {
        std::cout << "Varování: " << *warning << "; vyrovná je tarnel-register --balance-answers\n";
    }
}

int CheckSet(const std::string& folder) {
    const tarnel::TSetCheck check = CheckedSet(folder);
    for (const tarnel::TEntryCheck& entry : check.entries) {
        PrintProblems(Shown(entry.name), entry.problems);
    }
    if (check.fallback) {
        PrintProblems(tarnel::kFallbackName, check.fallback->problems);
    }
    PrintProblems(tarnel::kListName, check.listProblems);
    PrintProblems(tarnel::kSummaryName, check.summaryProblems);
    std::cout << tarnel::DescribeCounts(check) << '\n';
    PrintSpread(tarnel::SpreadOf(check));
    return check.ProblemCount() == 0 ? 0 : kProblemsFound;
}

std::string Letter(int number) {
    return std::string(1, static_cast<char>('A' + number - 1));
}

int BalanceAnswers(const std::string& folder) {
    const tarnel::TSetCheck check = CheckedSet(folder);
    const std::vector<tarnel::TAnswerMove> moves = tarnel::PlanAnswerBalance(check);
    if (moves.empty()) {
        std::cout << "Správné odpovědi jsou rozložené rovnoměrně, není co měnit.\n";
        PrintSpread(tarnel::SpreadOf(check));
        return 0;
    }
    tarnel::TBalanceResult result;
    try {
        result = tarnel::BalanceAnswers(moves);
    } catch (const tarnel::TIoFailure& failure) {
        throw TUsageError{"přeuspořádání se zastavilo: " + failure.Message() +
                          "; otázky přeuspořádané před tím zůstávají"};
    }
    for (const tarnel::TBalancedQuestion& moved : result.moved) {
        std::cout << Shown(moved.move.name) << ": správná odpověď " << Letter(moved.move.from)
                  << " → " << Letter(moved.move.to) << '\n';
    }
    for (const tarnel::TAnswerMove& move : result.changedMeanwhile) {
        std::cerr << kProgram << ": " << Shown(move.name)
                  << ": soubor se mezitím změnil, nechávám ho, jak je\n";
    }
    std::cout << "Přeuspořádáno otázek: " << result.moved.size() << '\n';
    PrintSpread(tarnel::SpreadOf(tarnel::CheckQuestionSet()));
    return result.changedMeanwhile.empty() ? 0 : 1;
}

// A path given before entering the set's folder, as the program sees it from there.
std::string FromStartingFolder(const std::string& path, const std::string& start) {
    return PathOfUtf8(path).is_absolute() ? path : Utf8OfPath(PathOfUtf8(start) / PathOfUtf8(path));
}

std::string ReadWholeFile(const std::string& path) {
    try {
        return tarnel::ReadFileBytes(path);
    } catch (const tarnel::TIoFailure& failure) {
        throw TUsageError{"soubor " + Quoted(path) + " nelze přečíst: " + failure.Message()};
    }
}

// Why an import wrote nothing: the failure it threw.
std::string WhyNotImported(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const tarnel::TTooFewNames& tooFew) {
        return "nic jsem nenaimportoval: rejstřík má volných jmen " + std::to_string(tooFew.free) +
               ", otázek je " + std::to_string(tooFew.needed) + "; chybí " +
               std::to_string(tooFew.needed - tooFew.free) + " (přidá je tarnel-register --add " +
               std::to_string(tooFew.needed - tooFew.free) + ")";
    } catch (const tarnel::TIoFailure& failure) {
        return failure.Message();
    }
}

// What an import leaves out, and why.
struct TImportChoice {
    bool skipRefused = false;
    bool skipDuplicates = false;
};

std::string FileLine(const std::string& path, std::size_t line) {
    return path + (line > 0 ? ":" + std::to_string(line) : "");
}

// `path` is read; `shown`, the path as the author gave it, names the file's lines.
int ImportFile(const std::string& path, const std::string& shown, tarnel::TFormat format,
               const std::string& author, TImportChoice choice) {
    const tarnel::TIncoming incoming = tarnel::ReadQuestions(format, ReadWholeFile(path), author);
    for (const tarnel::TRefusal& refusal : incoming.refusals) {
        std::cerr << FileLine(shown, refusal.line) << ": " << refusal.reason << '\n';
    }
    if (!incoming.refusals.empty() && (!choice.skipRefused || incoming.questions.empty())) {
        return Fail("nic jsem nenaimportoval: " + std::to_string(incoming.refusals.size()) +
                    " z otázek souboru nejde převzít (viz výše)" +
                    (incoming.questions.empty() ? std::string()
                                                : "; ostatní naimportuje volba --skip-refused"));
    }
    if (!tarnel::NameExists(tarnel::kRegisterName)) {
        return Fail("ve složce není rejstřík FileList.Qdx (vytvoří ho tarnel-register --add 100)");
    }
    // Questions the set or the file holds already are named; imported unless asked otherwise.
    std::vector<tarnel::TIncomingQuestion> questions;
    std::vector<bool> duplicate(incoming.questions.size(), false);
    for (const tarnel::TDuplicate& found : tarnel::FindDuplicates(
             incoming.questions, tarnel::TextsOfSet(tarnel::CheckQuestionSet()))) {
        duplicate[found.index] = true;
        std::cerr << FileLine(shown, incoming.questions[found.index].line) << ": "
                  << tarnel::DescribeDuplicate(found)
                  << (choice.skipDuplicates ? " (vynechávám)" : "") << '\n';
    }
    for (std::size_t i = 0; i < incoming.questions.size(); ++i) {
        if (!choice.skipDuplicates || !duplicate[i]) {
            questions.push_back(incoming.questions[i]);
        }
    }
    if (questions.empty()) {
        std::cout << "Importováno otázek: 0 (sada už má všechny)\n";
        return 0;
    }
    std::vector<std::string> names;
    try {
        names = tarnel::ImportQuestions(questions);
    } catch (const tarnel::TImportNotUndone& notUndone) {
        std::string left;
        for (const std::string& name : notUndone.left) {
            left += (left.empty() ? "" : ", ") + Shown(name);
        }
        return Fail(WhyNotImported(notUndone.cause) +
                    "; tyto otázky se nepodařilo odstranit a zůstaly v sadě: " + left);
    } catch (...) {
        return Fail(WhyNotImported(std::current_exception()));
    }
    std::cout << "Importováno otázek: " << names.size() << '\n';
    for (const std::string& name : names) {
        std::cout << Shown(name) << '\n';
    }
    return 0;
}

int ExportFile(const std::string& path, tarnel::TFormat format, std::size_t variants,
               std::optional<std::uint32_t> seed) {
    if (!tarnel::NameExists(tarnel::kRegisterName)) {
        return Fail("ve složce není rejstřík FileList.Qdx");
    }
    const tarnel::TOutgoingSet set = tarnel::GatherQuestions(format);
    for (const tarnel::TSkippedFile& skipped : set.skipped) {
        std::cerr << kProgram << ": vynechávám " << skipped.name << ": " << skipped.reason << '\n';
    }
    // A printable test is titled with the set's name: its folder's.
    tarnel::TExportDetails details;
    details.title = Utf8OfPath(std::filesystem::current_path().filename());
    details.variants = variants;
    // Without a seed, one is chosen; the key pages print it, so the groups can be printed again.
    details.seed = seed.value_or(std::random_device()() % kNewSeeds);
    try {
        tarnel::WriteWholeFile(path, tarnel::WriteQuestions(format, set.questions, details));
    } catch (const tarnel::TIoFailure& failure) {
        throw TUsageError{"soubor " + Quoted(path) + " nelze zapsat: " + failure.Message()};
    } catch (const std::exception& failure) {
        // A writer's own failure (a zip archive that cannot be made), in its words.
        throw TUsageError{"soubor " + Quoted(path) + " nelze zapsat: " + failure.what()};
    }
    std::cout << "Exportováno otázek: " << set.questions.size() << " ("
              << tarnel::FormatName(format) << ", " << path << ")\n";
    if (variants > 1) {
        std::cout << "Skupin: " << variants << " (znovu je vytiskne --variants " << variants
                  << " --seed " << details.seed << ")\n";
    }
    return 0;
}

int AddNames(std::size_t count) {
    tarnel::TEnlargement enlargement;
    try {
        enlargement = tarnel::EnlargeRegister(count);
    } catch (const tarnel::TRegisterUnreadable& failure) {
        throw TUsageError{"rejstřík " + Quoted(RegisterPath()) +
                          " nelze přečíst: " + failure.Message()};
    } catch (const tarnel::TRegisterLocked& locked) {
        throw TUsageError{locked.what()};
    } catch (const tarnel::TIoFailure& failure) {
        throw TUsageError{"rejstřík " + Quoted(RegisterPath()) +
                          " nelze zapsat: " + failure.Message()};
    }
    const std::vector<std::string>& added = enlargement.added;
    std::cout << "Rejstřík: " << RegisterPath() << '\n'
              << (enlargement.created ? "Vytvořen se jmény: " : "Přidáno jmen: ") << added.size()
              << " (" << Shown(added.front()) << " až " << Shown(added.back()) << ")\n";
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    try {
        const TArguments arguments = ParseArguments(register_tool::Utf8Arguments(argc, argv));
        if (arguments.help) {
            std::cout << kUsage;
            return 0;
        }
        const std::string start = tarnel::TWorkingFolder().Path();
        EnterFolder(arguments.folder, arguments.add.has_value() || arguments.import.has_value() ||
                                          arguments.balanceAnswers);
        if (arguments.check) {
            return CheckSet(arguments.folder);
        }
        if (arguments.balanceAnswers) {
            return BalanceAnswers(arguments.folder);
        }
        if (arguments.import) {
            return ImportFile(
                FromStartingFolder(*arguments.import, start), *arguments.import, *arguments.format,
                arguments.author,
                {.skipRefused = arguments.skipRefused, .skipDuplicates = arguments.skipDuplicates});
        }
        if (arguments.exportTo) {
            return ExportFile(FromStartingFolder(*arguments.exportTo, start), *arguments.format,
                              arguments.variants, arguments.seed);
        }
        return arguments.add ? AddNames(*arguments.add) : ShowRegister(arguments.folder);
    } catch (const TUsageError& error) {
        return Fail(error.message);
    } catch (const tarnel::TIoFailure& failure) {
        return Fail(failure.Message());
    }
}
