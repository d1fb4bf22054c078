// Runs a program under test as a child process and collects what it wrote.

#ifndef TEST_PROCESS_H
#define TEST_PROCESS_H

#include <string>
#include <vector>

struct process_result {
    std::string out; // all of standard output
    std::string err; // all of standard error
    int status;      // the exit status, or 128 plus the signal that ended it
};

// Runs argv[0] with the arguments that follow, in the working directory cwd,
// with env added to the environment, and input as its standard input.
process_result run_process(const std::vector<std::string> &argv,
                           const std::string &cwd,
                           const std::vector<std::string> &env = {},
                           const std::string &input = "");

// A new empty directory under the system's temporary directory, and its
// removal with everything in it.
std::string make_temp_dir();
void remove_tree(const std::string &path);

// Writes bytes to path, replacing the file.
void write_file(const std::string &path, const std::string &bytes);

#endif
