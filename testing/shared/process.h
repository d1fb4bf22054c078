// Runs a program under test as a child process and collects what it wrote.

#ifndef TEST_PROCESS_H
#define TEST_PROCESS_H

#include <string>
#include <sys/types.h>
#include <vector>

struct process_result {
    std::string out; // all of standard output
    std::string err; // all of standard error
    int status;      // the exit status, or 128 plus the signal that ended it
    long max_rss_kb; // peak resident memory, in kilobytes, by run_measured
};

// A child started with pipes on its three standard streams.
struct child_process {
    pid_t pid;
    int in;  // its standard input, for writing
    int out; // its standard output, for reading
    int err; // its standard error, for reading
};

// Starts argv[0] with the arguments that follow, in the working directory
// cwd, with env added to the environment.
child_process spawn_process(const std::vector<std::string> &argv,
                            const std::string &cwd,
                            const std::vector<std::string> &env = {});

// "status N", or "status N, killed by SIGNAME" for 128 plus a signal's number.
std::string status_text(int status);

// Writes input to the child and closes its standard input, collects what it
// writes from now on, and waits for it to end.
process_result finish_process(child_process &child,
                              const std::string &input = "");

// Reads from fd until what was read holds text, the stream ends, or no byte
// comes for timeout_ms; returns what was read.
std::string read_until(int fd, const std::string &text, int timeout_ms);

// Runs argv[0] with the arguments that follow, in the working directory cwd,
// with env added to the environment, and input as its standard input.
process_result run_process(const std::vector<std::string> &argv,
                           const std::string &cwd,
                           const std::vector<std::string> &env = {},
                           const std::string &input = "");

// run_process under GNU time, which also finds the program's peak memory.
// The peak that wait4 reports of a child counts what it held before its
// exec: a forked child's copy of its parent's memory, or, for one that
// posix_spawn starts in its parent's memory, the parent's own peak. A child
// of the test, or of bench/run.py, would so count its parent's memory; GNU
// time's child counts only GNU time's, which is small.
process_result run_measured(const std::vector<std::string> &argv,
                            const std::string &cwd,
                            const std::vector<std::string> &env = {});

// A new empty directory under the system's temporary directory, and its
// removal with everything in it.
std::string make_temp_dir();
void remove_tree(const std::string &path);

// Writes bytes to path, replacing the file.
void write_file(const std::string &path, const std::string &bytes);

// Every byte of the file at path.
std::string read_file(const std::string &path);

#endif
