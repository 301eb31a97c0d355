// vorn-tool balance: many whole periods played headless by the simulated player, spread
// over worker processes (the rules keep class-wide state, so each worker is a process of
// its own), summed up as a table, a JSON report and a PNG of the share curves.
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "state/contents_data.h"
#include "tools/balance_chart.h"
#include "tools/balance_player.h"
#include "tools/balance_report.h"
#include "tools/commands.h"
#include "tools/content_json_reader.h"
#include "tools/rules_session.h"

namespace vorn::tools {

namespace {

// A party of the player's own: no content party carries this tag.
constexpr const char* kOwnParty = "NEW";

// The defaults double as "not given": zero runs or an empty skill list makes parseOptions refuse,
// zero jobs becomes one worker per hardware thread, an empty party list becomes the own party plus
// the content's, and an empty records or success name means no such file is used.
struct BalanceOptions {
    int runs = 0;
    std::vector<float> skills;
    std::vector<std::string> parties;
    std::vector<std::string> strategies = {"random", "targeted"};
    unsigned seed = 1;
    int jobs = 0;
    std::string contentDir = "content";
    std::string jsonFile = "balance.json";
    std::string pngFile = "balance.png";
    std::string recordsFile;
    std::string successFile;
};

int usage() {
    std::fprintf(stderr,
                 "usage: vorn-tool balance --runs N --skill X[,Y...] [--party TAG[,TAG...]] [--seed S]\n"
                 "                         [--rivals random|targeted|both] [--jobs J] [--content DIR]\n"
                 "                         [--json FILE] [--png FILE] [--records FILE] [--success FILE]\n"
                 "  plays N whole first periods for every starting party (default: a party of the\n"
                 "  player's own, %s, and every content party), skill and rival strategy; prints\n"
                 "  the table, writes the JSON report (balance.json) and the share curves (balance.png);\n"
                 "  --records writes one JSON line per period; --success replaces the built-in table\n"
                 "  of the bots' mini-game results\n",
                 kOwnParty);
    return 2;
}

// Empty parts are dropped, so "0.3,,0.7" gives two parts and "," gives none; a --party value of
// commas alone therefore ends in the default parties.
std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, ',')) {
        if (!part.empty()) parts.push_back(part);
    }
    return parts;
}

// std::stof stops at the first character it cannot use, so the used count is held against the
// whole text: "0.5x" uses 3 of 4 characters and is refused. "nan" parses but fails the range
// check, and text without a number makes stof throw.
bool parseSkill(const std::string& text, float& out) {
    try {
        std::size_t used = 0;
        out = std::stof(text, &used);
        return used == text.size() && out >= 0.0f && out <= 1.0f;
    } catch (const std::exception&) {
        return false;
    }
}

// Flags and values are read in pairs, so a last flag without its value is refused. A number that
// does not parse or is out of range fails its own branch and falls through to the final else, like
// an unknown flag. A repeated --skill adds to the list; a repeated --party replaces it.
bool parseOptions(const std::vector<std::string>& args, BalanceOptions& options) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i + 1 >= args.size()) return false;
        const std::string& flag = args[i];
        const std::string& value = args[++i];
        long long number = 0;
        if (flag == "--runs" && parseWholeNumber(value, number) && number > 0 && number <= 1000000) {
            options.runs = static_cast<int>(number);
        } else if (flag == "--skill") {
            for (const auto& part : split(value)) {
                float skill = 0.0f;
                if (!parseSkill(part, skill)) return false;
                options.skills.push_back(skill);
            }
        } else if (flag == "--party") {
            options.parties = split(value);
        } else if (flag == "--seed" && parseWholeNumber(value, number) && number >= 0 && number <= 0xFFFFFFFFLL) {
            options.seed = static_cast<unsigned>(number);
        } else if (flag == "--rivals" && (value == "random" || value == "targeted" || value == "both")) {
            options.strategies = value == "both" ? std::vector<std::string>{"random", "targeted"} : std::vector<std::string>{value};
        } else if (flag == "--jobs" && parseWholeNumber(value, number) && number > 0 && number <= 1024) {
            options.jobs = static_cast<int>(number);
        } else if (flag == "--content") {
            options.contentDir = value;
        } else if (flag == "--json") {
            options.jsonFile = value;
        } else if (flag == "--png") {
            options.pngFile = value;
        } else if (flag == "--records") {
            options.recordsFile = value;
        } else if (flag == "--success") {
            options.successFile = value;
        } else {
            return false;
        }
    }
    return options.runs > 0 && !options.skills.empty();
}

// The seed of run `index`: the same for every party, skill and strategy, so the groups are
// compared on the same draws.
unsigned runSeed(unsigned seed, int index) {
    // The arithmetic wraps at 32 bits on purpose. Both the odd multipliers and the xor-shifts are
    // reversible, so under one base seed two different indexes cannot end in the same run seed,
    // while neighbouring indexes still land far apart in their bits.
    std::uint32_t z = seed * 0x9E3779B9u + static_cast<std::uint32_t>(index) * 0x85EBCA6Bu + 0x632BE5ABu;
    z = (z ^ (z >> 16)) * 0x7FEB352Du;
    z = (z ^ (z >> 15)) * 0x846CA68Bu;
    return z ^ (z >> 16);
}

struct Task {
    PeriodSetup setup;
};

// A task's place in this list is its identity between the processes, and the nesting also sets the
// order of the report's groups. With 2 strategies, 1 party, 2 skills and 10 runs, tasks 0 to 9 are
// the first skill, 10 to 19 the second, and 20 starts the second strategy.
std::vector<Task> tasksOf(const BalanceOptions& options) {
    std::vector<Task> tasks;
    for (const auto& strategy : options.strategies) {
        for (const auto& party : options.parties) {
            for (float skill : options.skills) {
                for (int run = 0; run < options.runs; ++run) {
                    tasks.push_back({{party, skill, strategy, runSeed(options.seed, run)}});
                }
            }
        }
    }
    return tasks;
}

// Worker `w` of `jobs` plays every task whose index it owns and writes "index<TAB>json" lines.
[[noreturn]] void work(int w, int jobs, const std::vector<Task>& tasks, const RulesDocuments& documents,
                       const BotSuccess& success, int out) {
    // Striding by the number of jobs deals the tasks out like cards: of 4 workers, number 1 plays
    // 1, 5, 9 and so on. No task is played twice, and each group's runs are spread over the
    // workers.
    for (std::size_t i = static_cast<std::size_t>(w); i < tasks.size(); i += static_cast<std::size_t>(jobs)) {
        const PeriodResult result = playPeriod(documents, tasks[i].setup, success);
        // dump() without an indent escapes control characters inside strings, so the first tab and
        // the closing newline are safe separators for the reader.
        const std::string line = std::to_string(i) + "\t" + periodToJson(result).dump() + "\n";
        std::size_t written = 0;
        // A pipe may take only part of a line at once, so the rest is written until nothing is
        // left.
        while (written < line.size()) {
            const ssize_t n = ::write(out, line.data() + written, line.size() - written);
            // _exit and not exit: the child is a copy of the tool and must not run its exit
            // handlers or flush its copied output buffers.
            if (n <= 0) ::_exit(1);
            written += static_cast<std::size_t>(n);
        }
    }
    ::close(out);
    ::_exit(0);
}

// Plays every task over `jobs` worker processes; the results in task order, or none when a
// worker failed.
std::optional<std::vector<PeriodResult>> playAll(const std::vector<Task>& tasks, int jobs, const RulesDocuments& documents,
                                                 const BotSuccess& success) {
    // Output still buffered would be copied into each child by fork and could then appear twice.
    std::fflush(nullptr);
    struct Worker {
        pid_t pid;
        int fd;
        std::string pending;
    };
    std::vector<Worker> workers;
    for (int w = 0; w < jobs; ++w) {
        int fds[2];
        if (::pipe(fds) != 0) return std::nullopt;
        const pid_t pid = ::fork();
        if (pid < 0) return std::nullopt;
        if (pid == 0) {
            ::close(fds[0]);
            // The fork also copied the read ends of the earlier workers' pipes; closing them
            // leaves the parent as the sole reader.
            for (const Worker& other : workers) ::close(other.fd);
            work(w, jobs, tasks, documents, success, fds[1]);
        }
        ::close(fds[1]);
        // The parent's copy of the write end is closed by now, so the worker holds the last one
        // and its exit shows as end of file below. A copy left open would keep that read loop
        // waiting.
        workers.push_back({pid, fds[0], {}});
    }
    std::vector<std::optional<PeriodResult>> results(tasks.size());
    std::vector<pollfd> open;
    for (const Worker& worker : workers) open.push_back({worker.fd, POLLIN, 0});
    bool broken = false;
    while (!open.empty()) {
        if (::poll(open.data(), open.size(), -1) < 0) return std::nullopt;
        for (std::size_t k = 0; k < open.size();) {
            // A worker that has finished may show as a hang-up without readable data, so that
            // counts as ready too; the read then returns 0 and the pipe is retired.
            if (!(open[k].revents & (POLLIN | POLLHUP | POLLERR))) {
                ++k;
                continue;
            }
            Worker& worker = *std::find_if(workers.begin(), workers.end(), [&](const Worker& w) { return w.fd == open[k].fd; });
            char buffer[65536];
            const ssize_t n = ::read(worker.fd, buffer, sizeof buffer);
            if (n <= 0) {
                ::close(worker.fd);
                // The next entry moves into place k, so k stays as it is.
                open.erase(open.begin() + static_cast<std::ptrdiff_t>(k));
                continue;
            }
            worker.pending.append(buffer, static_cast<std::size_t>(n));
            std::size_t end;
            // A read can end in the middle of a line or bring several. Whole lines are taken off
            // the front, and an unfinished tail waits in `pending` for the next read.
            while ((end = worker.pending.find('\n')) != std::string::npos) {
                const std::string line = worker.pending.substr(0, end);
                worker.pending.erase(0, end + 1);
                const std::size_t tab = line.find('\t');
                const std::size_t index = std::stoul(line.substr(0, tab));
                if (tab == std::string::npos || index >= results.size()) {
                    // The loop goes on reading after a bad line, since a worker blocked on a full
                    // pipe would not exit and the waitpid below would hang.
                    broken = true;
                    continue;
                }
                results[index] = periodFromJson(nlohmann::json::parse(line.substr(tab + 1)));
            }
            ++k;
        }
    }
    // Reached once the pipes are at their end. A worker that exited with an error or was killed by
    // a signal spoils the whole run, even if its lines arrived.
    for (const Worker& worker : workers) {
        int status = 0;
        ::waitpid(worker.pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) broken = true;
    }
    // Results came in whatever order the workers finished them; their slots put them back in task
    // order, and an empty slot means a task was lost.
    std::vector<PeriodResult> ordered;
    for (auto& result : results) {
        if (!result) return std::nullopt;
        ordered.push_back(std::move(*result));
    }
    if (broken) return std::nullopt;
    return ordered;
}

std::optional<BotSuccess> successTable(const std::string& file) {
    if (file.empty()) return BotSuccess::shipped();
    const JsonReadResult read = readJsonDocument(file);
    if (!read.document) {
        std::fprintf(stderr, "vorn-tool balance: %s\n", read.error.c_str());
        return std::nullopt;
    }
    std::string error;
    // The document goes through text to become the plain nlohmann::json that is handed to
    // fromJson.
    auto table = BotSuccess::fromJson(nlohmann::json::parse(read.document->dump()), error);
    if (!table) std::fprintf(stderr, "vorn-tool balance: %s: %s\n", file.c_str(), error.c_str());
    return table;
}

}  // namespace

// Returns 2 for bad options, 1 for input, worker or output failures and 0 on success. The
// documents and the success table are read before playAll forks, so the workers inherit them in
// memory and need not read the files again.
int runBalance(const std::vector<std::string>& args) {
    BalanceOptions options;
    if (!parseOptions(args, options)) return usage();
    RulesDocuments documents;
    if (!readRulesDocuments(options.contentDir, "balance", documents)) return 1;
    const std::optional<BotSuccess> success = successTable(options.successFile);
    if (!success) return 1;
    if (options.parties.empty()) {
        options.parties.push_back(kOwnParty);
        for (const auto& party : documents.content["parties"].keys()) options.parties.push_back(party);
    }
    // hardware_concurrency may answer 0 when the number is unknown; one worker is the least.
    if (options.jobs == 0) options.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));

    const std::vector<Task> tasks = tasksOf(options);
    // More workers than tasks would have nothing to play. The list is not empty here, as
    // parseOptions asks for a run and a skill, and parties and strategies are filled by now.
    options.jobs = std::min<int>(options.jobs, static_cast<int>(tasks.size()));
    const auto results = playAll(tasks, options.jobs, documents, *success);
    if (!results) {
        std::fprintf(stderr, "vorn-tool balance: a worker process failed\n");
        return 1;
    }
    if (!options.recordsFile.empty()) {
        std::ofstream records(options.recordsFile);
        for (const PeriodResult& result : *results) records << periodToJson(result).dump() << "\n";
        if (!records) {
            std::fprintf(stderr, "vorn-tool balance: cannot write %s\n", options.recordsFile.c_str());
            return 1;
        }
    }
    const BalanceReport report = BalanceReport::build(options.seed, options.runs, *results);
    std::printf("%s", report.table().c_str());
    std::ofstream json(options.jsonFile);
    json << report.toJson().dump(1) << "\n";
    if (!json) {
        std::fprintf(stderr, "vorn-tool balance: cannot write %s\n", options.jsonFile.c_str());
        return 1;
    }
    // The periods installed the documents in the worker processes, whose memory is apart from this
    // one. colourOf reads ContentsData here, so this process needs them installed before the chart
    // is drawn.
    installRulesDocuments(documents);
    const auto colourOf = [](const std::string& party) {
        const JsonNode content = ContentsData::json()["parties"][party];
        // The player's own party has no entry in the content and gets a dark grey.
        return content.exists() ? content["color"].color() : engine::Color{0.15f, 0.15f, 0.15f};
    };
    if (!writeShareChart(options.pngFile, report, colourOf)) return 1;
    return 0;
}

}  // namespace vorn::tools
