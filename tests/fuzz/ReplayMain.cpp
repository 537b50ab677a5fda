// ReplayMain — the main of a fuzz target where libFuzzer is not at hand (GCC builds).
//
//   fuzz_NAME [-max_total_time=S] [-runs=N] [-seed=N] [-max_len=N] [-artifact_prefix=P]
//             FILE-OR-FOLDER...
//
// Runs every input of the files and folders given, then inputs made from them by seeded
// mutations (bit flips, changed, inserted and removed bytes, pieces of another input, the tokens
// saved values and content files are made of) until -runs inputs in all or -max_total_time
// seconds; with neither it only replays. It takes the libFuzzer flags that CTest and
// scripts/fuzz pass (others are ignored), so both kinds of program are called alike, and it
// writes nothing into the folders. Without coverage feedback it finds less than libFuzzer, but
// it runs every known input under the build's sanitizers and shakes them a little.
//
// On a failure (a sanitizer report, an abort, a failed check, a crash) the input is written to
// <artifact_prefix>crash-<hash>, as libFuzzer does, and the path is printed.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Settings {
    double maxSeconds = 0.0;  // 0: no time limit
    long long runs = -1;      // -1: no limit
    std::uint64_t seed = 1;
    std::size_t maxLength = 0;  // 0: 4096 or the longest input
    std::string artifactPrefix = "./";
    std::vector<std::string> paths;
};

// ---- the input being run, for the failure handlers ---------------------------------------------

const Bytes* current = nullptr;
char artifactPath[4096];

/// Writes the current input to its artifact path; only async-signal-safe calls.
void SaveCurrentInput() {
    if (current == nullptr) {
        return;
    }
    const int fd = ::open(artifactPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        std::size_t done = 0;
        while (done < current->size()) {
            const ssize_t n = ::write(fd, current->data() + done, current->size() - done);
            if (n <= 0) {
                break;
            }
            done += static_cast<std::size_t>(n);
        }
        ::close(fd);
    }
    constexpr char kSaved[] = "==replay== the input that failed is kept in ";
    [[maybe_unused]] ssize_t ignored = ::write(STDERR_FILENO, kSaved, sizeof kSaved - 1);
    ignored = ::write(STDERR_FILENO, artifactPath, std::strlen(artifactPath));
    ignored = ::write(STDERR_FILENO, "\n", 1);
    current = nullptr;
}

void OnFatalSignal(int signal) {
    SaveCurrentInput();
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

void InstallFailureHandlers() {
    for (const int signal : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL}) {
        ::signal(signal, OnFatalSignal);
    }
    if (__sanitizer_set_death_callback != nullptr) {
        __sanitizer_set_death_callback(SaveCurrentInput);
    }
}

std::uint64_t Fnv1a(const Bytes& bytes) {
    std::uint64_t hash = 1469598103934665603ULL;
    for (const std::uint8_t b : bytes) {
        hash = (hash ^ b) * 1099511628211ULL;
    }
    return hash;
}

/// Runs the target on `input`; a failure on the way keeps it at <prefix>crash-<hash>.
void RunOne(const Bytes& input, const std::string& prefix) {
    std::snprintf(artifactPath, sizeof artifactPath, "%scrash-%016llx", prefix.c_str(),
                  static_cast<unsigned long long>(Fnv1a(input)));
    current = &input;
    // A copy of exactly the input's size, so a read past its end is a sanitizer report.
    const auto copy = std::make_unique<std::uint8_t[]>(input.empty() ? 1 : input.size());
    std::copy(input.begin(), input.end(), copy.get());
    LLVMFuzzerTestOneInput(copy.get(), input.size());
    current = nullptr;
}

// ---- command line
// --------------------------------------------------------------------------------

Settings Parse(int argc, char** argv) {
    Settings s;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (!arg.starts_with("-")) {
            s.paths.emplace_back(arg);
            continue;
        }
        const auto eq = arg.find('=');
        if (eq == std::string_view::npos) {
            continue;
        }
        const std::string_view name = arg.substr(1, eq - 1);
        const std::string value(arg.substr(eq + 1));
        if (name == "max_total_time") {
            s.maxSeconds = std::strtod(value.c_str(), nullptr);
        } else if (name == "runs") {
            s.runs = std::strtoll(value.c_str(), nullptr, 10);
        } else if (name == "seed") {
            s.seed = std::strtoull(value.c_str(), nullptr, 10);
        } else if (name == "max_len") {
            s.maxLength = std::strtoull(value.c_str(), nullptr, 10);
        } else if (name == "artifact_prefix") {
            s.artifactPrefix = value;
        }
    }
    return s;
}

std::vector<Bytes> ReadInputs(const std::vector<std::string>& paths) {
    std::vector<std::filesystem::path> files;
    for (const std::string& path : paths) {
        std::error_code ec;
        if (std::filesystem::is_directory(path, ec)) {
            std::vector<std::filesystem::path> found;
            for (const auto& entry : std::filesystem::directory_iterator(path, ec)) {
                if (entry.is_regular_file()) {
                    found.push_back(entry.path());
                }
            }
            std::sort(found.begin(), found.end());
            files.insert(files.end(), found.begin(), found.end());
        } else if (std::filesystem::is_regular_file(path, ec)) {
            files.emplace_back(path);
        } else {
            std::fprintf(stderr, "==replay== no such file or folder: %s\n", path.c_str());
            std::exit(2);
        }
    }
    std::vector<Bytes> inputs;
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        inputs.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return inputs;
}

// ---- mutations
// -----------------------------------------------------------------------------------

/// Pieces of the forms the targets read: numbers at their limits, dates, separators, JSON.
const std::vector<std::string_view>& Tokens() {
    static const std::vector<std::string_view> tokens = {"nan",
                                                         "inf",
                                                         "-inf",
                                                         "1e400",
                                                         "1e308",
                                                         "-1",
                                                         "-0",
                                                         "0",
                                                         "1",
                                                         "9",
                                                         ".5",
                                                         "5.",
                                                         "e5",
                                                         "1.5E+16",
                                                         "0x10",
                                                         "2147483647",
                                                         "2147483648",
                                                         "-2147483649",
                                                         "/",
                                                         "0/",
                                                         "\n",
                                                         "\xEF\xBC\x91",
                                                         "\xFF\xFE",
                                                         "null",
                                                         "true",
                                                         "\"\"",
                                                         "{}",
                                                         "[]",
                                                         "{\"",
                                                         "\":",
                                                         "0001-01-01T00:00:00Z",
                                                         "9999-12-31T23:59:59Z"};
    return tokens;
}

class Mutator {
public:
    Mutator(std::uint64_t seed, const std::vector<Bytes>& inputs, std::size_t maxLength)
        : random_(seed), inputs_(inputs), maxLength_(maxLength) {}

    Bytes Next() {
        Bytes out = inputs_.empty() ? Bytes{} : inputs_[Below(inputs_.size())];
        const std::size_t steps = 1 + Below(4);
        for (std::size_t i = 0; i < steps; ++i) {
            Step(out);
        }
        if (out.size() > maxLength_) {
            out.resize(maxLength_);
        }
        return out;
    }

private:
    std::size_t Below(std::size_t n) { return n == 0 ? 0 : random_() % n; }
    std::uint8_t Byte() { return static_cast<std::uint8_t>(random_()); }

    void Step(Bytes& b) {
        const std::size_t at = Below(b.size() + 1);
        switch (Below(9)) {
            case 0:  // flip a bit
                if (!b.empty()) {
                    b[Below(b.size())] ^= static_cast<std::uint8_t>(1u << Below(8));
                }
                break;
            case 1:  // change a byte
                if (!b.empty()) {
                    b[Below(b.size())] = Byte();
                }
                break;
            case 2:  // insert a byte
                b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), Byte());
                break;
            case 3:  // remove a run
                if (at < b.size()) {
                    const std::size_t n = std::min(b.size() - at, 1 + Below(8));
                    b.erase(b.begin() + static_cast<std::ptrdiff_t>(at),
                            b.begin() + static_cast<std::ptrdiff_t>(at + n));
                }
                break;
            case 4:  // repeat a run
                if (at < b.size()) {
                    const std::size_t n = std::min(b.size() - at, 1 + Below(16));
                    const Bytes run(b.begin() + static_cast<std::ptrdiff_t>(at),
                                    b.begin() + static_cast<std::ptrdiff_t>(at + n));
                    b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), run.begin(), run.end());
                }
                break;
            case 5:
            case 6: {  // insert a token
                const std::string_view token = Tokens()[Below(Tokens().size())];
                b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), token.begin(), token.end());
                break;
            }
            case 7: {  // a piece of another input in place of a run of this one
                if (inputs_.empty()) {
                    break;
                }
                const Bytes& other = inputs_[Below(inputs_.size())];
                const std::size_t from = Below(other.size() + 1);
                const std::size_t n = Below(other.size() - from + 1);
                const std::size_t cut = std::min(b.size() - at, Below(16));
                b.erase(b.begin() + static_cast<std::ptrdiff_t>(at),
                        b.begin() + static_cast<std::ptrdiff_t>(at + cut));
                b.insert(b.begin() + static_cast<std::ptrdiff_t>(at),
                         other.begin() + static_cast<std::ptrdiff_t>(from),
                         other.begin() + static_cast<std::ptrdiff_t>(from + n));
                break;
            }
            default:  // cut the end off
                b.resize(at);
                break;
        }
    }

    std::mt19937_64 random_;
    const std::vector<Bytes>& inputs_;
    std::size_t maxLength_;
};

}  // namespace

int main(int argc, char** argv) {
    Settings settings = Parse(argc, argv);
    if (LLVMFuzzerInitialize != nullptr) {
        LLVMFuzzerInitialize(&argc, &argv);
    }
    const std::vector<Bytes> inputs = ReadInputs(settings.paths);
    std::size_t longest = 0;
    for (const Bytes& input : inputs) {
        longest = std::max(longest, input.size());
    }
    const std::size_t maxLength =
        settings.maxLength > 0 ? settings.maxLength : std::max<std::size_t>(4096, longest);

    InstallFailureHandlers();
    const auto start = std::chrono::steady_clock::now();
    const auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    long long done = 0;
    const auto execute = [&](const Bytes& input) {
        RunOne(input, settings.artifactPrefix);
        ++done;
    };
    for (const Bytes& input : inputs) {
        execute(input);
    }
    std::fprintf(stderr, "==replay== %zu inputs replayed\n", inputs.size());
    const bool mutate = settings.maxSeconds > 0.0 || settings.runs >= 0;
    Mutator mutator(settings.seed, inputs, maxLength);
    while (mutate && (settings.runs < 0 || done < settings.runs) &&
           (settings.maxSeconds <= 0.0 || elapsed() < settings.maxSeconds)) {
        execute(mutator.Next());
    }
    const double seconds = elapsed();
    std::fprintf(stderr, "stat::number_of_executed_units: %lld\n", done);
    std::fprintf(stderr, "stat::average_exec_per_sec: %lld\n",
                 static_cast<long long>(seconds > 0.0 ? static_cast<double>(done) / seconds : 0.0));
    std::fprintf(stderr, "Done %lld runs in %lld second(s)\n", done,
                 static_cast<long long>(seconds));
    return 0;
}
