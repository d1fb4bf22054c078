// Tests of get_int: which lines it takes for a number, and its prompt.

#include "scratch_folder.h"
#include "vorel.h"
#include "vorel_internal.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>

namespace {

// Lets a failed comparison print the verdict's name rather than a bare number. The final return
// serves a value outside the enumeration.
const char *name_of(answer a)
{
    switch (a) {
    case ANSWER_NUMBER:
        return "number";
    case ANSWER_REFUSED:
        return "refused";
    case ANSWER_END:
        return "end";
    }
    return "?";
}

TEST(ReadAnswerTest, Lines)
{
    const std::string megabyte(1 << 20, '9');
    // The value of a row counts only when its result is ANSWER_NUMBER; the other rows carry 0 to
    // fill the place. The input is a std::string so that a row can hold a NUL byte, given with an
    // explicit length.
    struct {
        const char *name;
        std::string input;
        answer result;
        int value;
    } cases[] = {
        {"plain", "5\n", ANSWER_NUMBER, 5},
        {"blanks around, minus", " \t-12 \t\n", ANSWER_NUMBER, -12},
        {"plus sign", "+7\n", ANSWER_NUMBER, 7},
        {"leading zeros", "007\n", ANSWER_NUMBER, 7},
        {"minus zero", "-0\n", ANSWER_NUMBER, 0},
        {"INT_MAX", "2147483647\n", ANSWER_NUMBER, INT_MAX},
        {"INT_MIN", "-2147483648\n", ANSWER_NUMBER, INT_MIN},
        {"CR LF", "12\r\n", ANSWER_NUMBER, 12},
        {"last line without a line end", "12", ANSWER_NUMBER, 12},
        {"CR at the end of the input", "12\r", ANSWER_NUMBER, 12},
        {"a megabyte of zeros before a digit",
         std::string(1 << 20, '0') + "3\n", ANSWER_NUMBER, 3},
        {"one past INT_MAX", "2147483648\n", ANSWER_REFUSED, 0},
        {"one past INT_MIN", "-2147483649\n", ANSWER_REFUSED, 0},
        // A magnitude that stopped growing a digit early would read these
        // two as INT_MIN.
        {"INT_MIN with a digit more", "-21474836480\n", ANSWER_REFUSED, 0},
        {"INT_MIN with three digits more", "-2147483648000\n", ANSWER_REFUSED,
         0},
        {"INT_MIN after zeros", "-0002147483648\n", ANSWER_NUMBER, INT_MIN},
        {"far out of range", "99999999999\n", ANSWER_REFUSED, 0},
        {"a megabyte of digits", megabyte + "\n", ANSWER_REFUSED, 0},
        {"a megabyte of letters", std::string(1 << 20, 'x') + "\n",
         ANSWER_REFUSED, 0},
        {"empty line", "\n", ANSWER_REFUSED, 0},
        {"empty line with CR LF", "\r\n", ANSWER_REFUSED, 0},
        {"blanks only", "  \t\n", ANSWER_REFUSED, 0},
        {"letters", "abc\n", ANSWER_REFUSED, 0},
        {"trailing junk", "12abc\n", ANSWER_REFUSED, 0},
        {"decimal fraction", "3.5\n", ANSWER_REFUSED, 0},
        {"sign alone", "-\n", ANSWER_REFUSED, 0},
        {"blank after the sign", "- 5\n", ANSWER_REFUSED, 0},
        {"two signs", "--5\n", ANSWER_REFUSED, 0},
        {"two numbers", "5 5\n", ANSWER_REFUSED, 0},
        {"hexadecimal", "0x10\n", ANSWER_REFUSED, 0},
        {"CR inside the line", "1\r2\n", ANSWER_REFUSED, 0},
        {"NUL byte",
         std::string("1\0"
                     "2\n",
                     4),
         ANSWER_REFUSED, 0},
        {"vertical tab is no blank", "\v5\n", ANSWER_REFUSED, 0},
        {"nothing left", "", ANSWER_END, 0},
        {"refused last line without a line end", "abc", ANSWER_END, 0},
        {"empty last line ended by CR alone", "\r", ANSWER_END, 0},
        {"refused last line ended by CR alone", "x\r", ANSWER_END, 0},
        {"out of range at the end of the input", "99999999999", ANSWER_END, 0},
    };
    for (const auto &c : cases) {
        // Names the row in the message of any failure below, since all rows share the same checks.
        SCOPED_TRACE(c.name);
        // The length passed is the string's own, so a NUL inside it is read as data and the
        // closing one is left out. The cast only satisfies the parameter's type: a stream opened
        // with "r" does not write to the buffer.
        FILE *in =
            fmemopen(const_cast<char *>(c.input.data()), c.input.size(), "r");
        ASSERT_NE(in, nullptr);
        int value = 0;
        answer a = read_answer(in, &value);
        EXPECT_STREQ(name_of(a), name_of(c.result));
        // read_answer stores a value only with this verdict. For "-2147483648" the magnitude
        // reaches 2147483648, one more than INT_MAX, and fits an int only once negated.
        if (a == ANSWER_NUMBER) {
            EXPECT_EQ(value, c.value);
        }
        fclose(in);
    }
}

// A refused line must be consumed up to and including its line feed, and an accepted one no
// further. If the refusal of "x" left its line feed behind, the second call would see an empty
// line and refuse it instead of returning 42.
TEST(ReadAnswerTest, ReadsOneLineAtATime)
{
    char input[] = "x\n42\n7\n";
    // One byte less than the array, to keep the literal's closing NUL out of the input.
    FILE *in = fmemopen(input, sizeof input - 1, "r");
    ASSERT_NE(in, nullptr);
    int value = 0;
    EXPECT_EQ(read_answer(in, &value), ANSWER_REFUSED);
    EXPECT_EQ(read_answer(in, &value), ANSWER_NUMBER);
    EXPECT_EQ(value, 42);
    EXPECT_EQ(read_answer(in, &value), ANSWER_NUMBER);
    EXPECT_EQ(value, 7);
    EXPECT_EQ(read_answer(in, &value), ANSWER_END);
    fclose(in);
}

// get_int takes no stream and reads the process's standard input, so these tests put a file in its
// place, kept in the scratch folder.
class GetIntTest : public ScratchFolderTest {
  protected:
    // Points standard input at a file that holds input.
    void answer_with(const std::string &input)
    {
        // Reopening keeps stdin itself, which get_int names, and clears the end-of-file state that
        // an earlier test may have left. A failed ASSERT returns only from this helper, not from
        // the test that called it.
        ASSERT_NE(freopen(write("input", input).c_str(), "r", stdin), nullptr);
    }
};

// "many" and the empty line are both refused and 9 is taken, so the prompt appears three times.
// Its arguments must come out the same each time, which needs a fresh va_start for every pass.
TEST_F(GetIntTest, FormatsPromptAndAsksAgainAfterRefusal)
{
    answer_with("many\n\n9\n");
    testing::internal::CaptureStdout();
    int value = get_int("%s %d: ", "row", 3);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "row 3: row 3: row 3: ");
    EXPECT_EQ(value, 9);
}

// Both lines end in a line feed, so each is merely refused; the third read meets the end of the
// input at once. Hence three prompts before INT_MIN.
TEST_F(GetIntTest, EndOfInputGivesIntMin)
{
    answer_with("x\ny\n");
    testing::internal::CaptureStdout();
    EXPECT_EQ(get_int("? "), INT_MIN);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "? ? ? ");
}

// glibc's printf prints nothing for a null format either, but fails with
// EINVAL: errno shows whether get_int handed the format on.
TEST_F(GetIntTest, NullFormatPrintsNothing)
{
    answer_with("4\n");
    testing::internal::CaptureStdout();
    // Cleared so that an EINVAL left by earlier calls is not blamed on get_int.
    errno = 0;
    EXPECT_EQ(get_int(nullptr), 4);
    // Saved before the captured output is fetched, as that work may itself change errno.
    const int error = errno;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_NE(error, EINVAL) << "the null format reached printf";
}

} // namespace
