#include "console/whole_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <stdexcept>
#include <string>

#include "console/session_test_support.h"

namespace {

using tarvik_test::readFile;
using tarvik_test::ScratchDirectory;

// Writes the text and answers the stream's state, as the real writers do.
bool writeText(const std::string& fileName, const std::string& text)
{
    return writeFileWhole(fileName, [&](std::ostream& out) {
        out << text;
        return !out;
    });
}

class WholeFile : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(writeText("out.txt", "old\n")); }

    void expectOldFileAlone() const
    {
        EXPECT_EQ(readFile("out.txt"), "old\n");
        EXPECT_FALSE(std::filesystem::exists("out.txt.tmp"));
    }

    ScratchDirectory scratch;
};

TEST_F(WholeFile, ReplacesTheFileOnlyOnceAllIsWritten)
{
    EXPECT_EQ(readFile("out.txt"), "old\n");
    EXPECT_FALSE(writeText("out.txt", "new\n"));
    EXPECT_EQ(readFile("out.txt"), "new\n");
    EXPECT_FALSE(std::filesystem::exists("out.txt.tmp"));
}

TEST_F(WholeFile, AFailedWriteKeepsTheOldFile)
{
    const bool failed = writeFileWhole("out.txt", [](std::ostream& out) {
        out << "half";
        return true;
    });
    EXPECT_TRUE(failed);
    expectOldFileAlone();

    std::filesystem::create_directory("out.txt.tmp");  // no temporary file can be made
    EXPECT_TRUE(writeText("out.txt", "new\n"));
    EXPECT_EQ(readFile("out.txt"), "old\n");
}

TEST_F(WholeFile, AnExceptionWhileWritingKeepsTheOldFileAndPassesOn)
{
    const auto throwing = [](std::ostream& out) -> bool {
        out << "half";
        throw std::runtime_error("no text");
    };
    EXPECT_THROW(writeFileWhole("out.txt", throwing), std::runtime_error);
    expectOldFileAlone();
}

}  // namespace
