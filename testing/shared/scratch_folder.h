// A test fixture that gives each test a new empty folder of its own, removed
// with everything in it when the test ends.

#ifndef TEST_SCRATCH_FOLDER_H
#define TEST_SCRATCH_FOLDER_H

#include "process.h"

#include <gtest/gtest.h>
#include <string>

class ScratchFolderTest : public testing::Test {
  protected:
    void SetUp() override
    {
        dir_ = make_temp_dir();
    }

    void TearDown() override
    {
        remove_tree(dir_);
    }

    // Writes bytes to the file name in the folder, and returns its path.
    std::string write(const std::string &name, const std::string &bytes)
    {
        std::string path = dir_ + "/" + name;
        write_file(path, bytes);
        return path;
    }

    std::string dir_;
};

#endif
