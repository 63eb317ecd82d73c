// The exercise database's values: the forms read from a talk word's occurrence list, damaged
// lists included, the stored time of a hand-in and the edition label.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "playback/occurrencegroups.h"
#include "vocabulary/exercisedb.h"

namespace {

TEST(ExerciseDb, OccurrenceListsGiveTheirFormsAndDamagedOnesEnd)
{
    struct Case
    {
        const char *groups;
        std::vector<std::string> forms;
    } cases[] = {
        {"(made:1:5) (make:4:4)", {"made", "make"}},
        {"  (Running:2:16)(running:9:0)  ", {"Running", "running"}},
        {"(x:1:1)", {"x"}}, // a one-letter form; the build skips it
        {"(ab)", {""}},     // no ":": the empty form
        {"(a)()(b", {}},    // too short, empty, then unclosed: the scan ends
        {"(made:1:5)(run", {"made"}},
        {")(run:2:3)", {"run"}}, // a ")" before the "(" closes an empty group
        {"no groups", {}},
        {"", {}},
    };
    for (const Case &c : cases) {
        CStringArray forms;
        exercisedb::AppendOccurrenceForms(c.groups, forms);
        std::vector<std::string> got;
        for (int i = 0; i < forms.GetSize(); ++i)
            got.push_back(forms[i].GetString());
        EXPECT_EQ(got, c.forms) << c.groups;
    }
}

// A list past the length bound is refused whole; one of exactly the bound is read.
TEST(ExerciseDb, AnOverlongOccurrenceListIsRefused)
{
    std::string strList = "(made:1:5)";
    strList.resize(kMaxOccurrenceCellBytes, ' ');
    CStringArray forms;
    EXPECT_TRUE(exercisedb::AppendOccurrenceForms(strList.c_str(), forms));
    ASSERT_EQ(forms.GetSize(), 1);
    strList += "(make:4:4)";
    EXPECT_FALSE(exercisedb::AppendOccurrenceForms(strList.c_str(), forms));
    EXPECT_EQ(forms.GetSize(), 1);
}

TEST(ExerciseDb, HandInTimeEditionAndStoredText)
{
    SYSTEMTIME morning{2026, 3, 6, 7, 9, 5, 30, 0};
    EXPECT_EQ(exercisedb::HandInTime(morning), "2026-3-7  9:5:30");
    SYSTEMTIME night{2026, 12, 5, 25, 23, 59, 0, 999};
    EXPECT_EQ(exercisedb::HandInTime(night), "2026-12-25  23:59:0");

    EXPECT_EQ(exercisedb::EditionLabel("QRPRO"), "专业版");
    EXPECT_EQ(exercisedb::EditionLabel("qrpro"), ""); // exact comparison
    EXPECT_EQ(exercisedb::EditionLabel(""), "");
    EXPECT_EQ(exercisedb::StoredText("don't 'x'"), "don*t *x*");
}

} // namespace
