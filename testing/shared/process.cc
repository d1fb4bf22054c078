// Child processes for end-to-end tests: fork, exec, and both output streams
// drained through poll so that neither pipe can fill and stall the child.

#include "process.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

// A child is started on three pipes, and its pid and the parent's pipe ends travel in a
// child_process, which finish_process drains, closes and reaps; run_process does both steps in one
// call. A caller that talks to a running child uses spawn_process, may take early output with
// read_until, and then needs finish_process to reap it. run_measured sends the command through GNU
// time and reads the peak back from a temporary directory. The rest handles temporary directories,
// whole files and the wording of a status.
static std::vector<std::string>
merged_environment(const std::vector<std::string> &settings);
static std::vector<char *> pointers(std::vector<std::string> &strings);

child_process spawn_process(const std::vector<std::string> &argv,
                            const std::string &cwd,
                            const std::vector<std::string> &env)
{
    // A child that exits before it has read all its input must not take the
    // test down with it.
    signal(SIGPIPE, SIG_IGN);

    // Everything the child needs is built before the fork: another thread
    // may hold the allocator's lock at that moment, and the child, a copy
    // of this thread alone, would wait for it forever.
    std::vector<std::string> arg_strings = argv;
    std::vector<std::string> env_strings = merged_environment(env);
    // These arrays point into arg_strings and env_strings, which must stay unchanged until execve.
    // argv must hold at least the program, since args[0] is used as its path.
    std::vector<char *> args = pointers(arg_strings);
    std::vector<char *> envp = pointers(env_strings);

    // In each pair, element 0 is the read end and element 1 the write end.
    int in[2], out[2], err[2];
    if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0)
        throw std::runtime_error("pipe failed");

    pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        // An ignored signal stays ignored across exec, so the program would otherwise start
        // without the usual SIGPIPE behaviour.
        signal(SIGPIPE, SIG_DFL);
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        // Nothing of the test's own reaches the program: a descriptor open
        // in it is one that it opened itself.
        close_range(3, ~0U, 0);
        if (chdir(cwd.c_str()) != 0)
            _exit(126);
        // execve does not search PATH, and a relative argv[0] is resolved after the chdir, so
        // against cwd. Failure can be told only by exit status: 126 for the directory, 127 for the
        // exec.
        execve(args[0], args.data(), envp.data());
        _exit(127);
    }
    // While the parent held a write end of the output pipes, its reads would never reach end of
    // file and finish_process would not return.
    close(in[0]);
    close(out[1]);
    close(err[1]);
    return {pid, in[1], out[0], err[0]};
}

process_result finish_process(child_process &child, const std::string &input)
{
    process_result result{};
    size_t written = 0;
    if (input.empty()) {
        close(child.in);
        child.in = -1;
    }
    // Both outputs must still be open on entry, because the loop ends only after seeing the end of
    // each.
    int open_outputs = 2;
    while (open_outputs > 0) {
        // Rebuilt each round, since a finished stream's descriptor becomes -1, which poll ignores.
        pollfd fds[3] = {{child.out, POLLIN, 0},
                         {child.err, POLLIN, 0},
                         {child.in, POLLOUT, 0}};
        if (poll(fds, child.in >= 0 ? 3 : 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            throw std::runtime_error("poll failed");
        }
        for (int i = 0; i < 2; i++) {
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            char buffer[65536];
            ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                (i == 0 ? result.out : result.err).append(buffer, size_t(n));
            } else {
                close(fds[i].fd);
                (i == 0 ? child.out : child.err) = -1;
                open_outputs--;
            }
        }
        if (child.in >= 0 && fds[2].revents != 0) {
            ssize_t n =
                write(child.in, input.data() + written, input.size() - written);
            if (n > 0)
                written += size_t(n);
            // A failed write, such as to a child that has exited, ends the input quietly; the
            // output and status still count.
            if (n < 0 || written == input.size()) {
                close(child.in);
                child.in = -1;
            }
        }
    }
    // The child may close its outputs and still wait for input, so this must come before waitpid.
    if (child.in >= 0)
        close(child.in);

    int status = 0;
    while (waitpid(child.pid, &status, 0) < 0 && errno == EINTR)
        ;
    // Exit status 3 stays 3, while death by SIGSEGV, signal 11, gives 139.
    result.status =
        WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

process_result run_process(const std::vector<std::string> &argv,
                           const std::string &cwd,
                           const std::vector<std::string> &env,
                           const std::string &input)
{
    child_process child = spawn_process(argv, cwd, env);
    return finish_process(child, input);
}

std::string read_until(int fd, const std::string &text, int timeout_ms)
{
    std::string got;
    // The whole of got is searched, so text split between two reads is found. Bytes read beyond
    // text are returned too, and finish_process will not see them.
    while (got.find(text) == std::string::npos) {
        pollfd p = {fd, POLLIN, 0};
        // The timeout starts afresh for each wait; it does not limit the whole call.
        int ready = poll(&p, 1, timeout_ms);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        char buffer[4096];
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        got.append(buffer, size_t(n));
    }
    return got;
}

process_result run_measured(const std::vector<std::string> &argv,
                            const std::string &cwd,
                            const std::vector<std::string> &env)
{
    std::string report = make_temp_dir();
    // With -o the figure goes to a file, so it does not mix with the program's standard error.
    std::vector<std::string> timed{GNU_TIME, "-f", "%M", "-o",
                                   report + "/peak"};
    timed.insert(timed.end(), argv.begin(), argv.end());
    process_result result = run_process(timed, cwd, env);
    std::ifstream peak(report + "/peak");
    std::string line;
    // Stays -1 if the report is missing or empty.
    result.max_rss_kb = -1;
    while (std::getline(peak, line)) // the last line, after any notice
        result.max_rss_kb = std::atol(line.c_str());
    remove_tree(report);
    return result;
}

// This process's environment with each NAME=VALUE of settings put in,
// replacing a setting of the same name.
static std::vector<std::string>
merged_environment(const std::vector<std::string> &settings)
{
    std::vector<std::string> merged;
    for (char **e = environ; *e != nullptr; e++) {
        std::string entry = *e;
        // The name keeps its '=', so a setting HOMEDIR=/x does not replace HOME=/root.
        std::string name = entry.substr(0, entry.find('=') + 1);
        bool replaced = false;
        for (const std::string &setting : settings)
            replaced = replaced || setting.starts_with(name);
        if (!replaced)
            merged.push_back(entry);
    }
    merged.insert(merged.end(), settings.begin(), settings.end());
    return merged;
}

// The strings as the null-terminated array that execve takes; valid while
// strings lives unchanged.
static std::vector<char *> pointers(std::vector<std::string> &strings)
{
    std::vector<char *> array;
    // By reference, as pointers into copies would dangle.
    for (std::string &s : strings)
        array.push_back(s.data());
    array.push_back(nullptr);
    return array;
}

std::string make_temp_dir()
{
    std::string pattern =
        (std::filesystem::temp_directory_path() / "speller-test-XXXXXX")
            .string();
    // mkdtemp overwrites the X's in place, so pattern then holds the real path.
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    return pattern;
}

void remove_tree(const std::string &path)
{
    std::filesystem::remove_all(path);
}

void write_file(const std::string &path, const std::string &bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), std::streamsize(bytes.size()));
    if (!file)
        throw std::runtime_error("cannot write " + path);
}

std::string read_file(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error("cannot read " + path);
    // Stream buffer iterators keep white space, which formatted reading would skip.
    return {std::istreambuf_iterator<char>(file),
            std::istreambuf_iterator<char>()};
}

std::string status_text(int status)
{
    std::string text = "status " + std::to_string(status);
    // 139 gives "status 139, killed by SIGSEGV"; a number with no known signal gets no suffix.
    const char *name = status > 128 ? sigabbrev_np(status - 128) : nullptr;
    if (name != nullptr)
        text += std::string(", killed by SIG") + name;
    return text;
}
