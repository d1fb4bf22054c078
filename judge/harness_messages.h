// The guarded run's reports of a rule broken: each is a line of its own on
// standard error, HARNESS_PREFIX, its words, ": " and what it saw, the
// operation first where it names one.  The judge reads this file too
// (judge/rules.py), and knows a report's rule from its words alone.
// HARNESS_REPORTS(REPORT) calls REPORT(name, rule, words) for each.

#ifndef JUDGE_HARNESS_MESSAGES_H
#define JUDGE_HARNESS_MESSAGES_H

// How every line that the guarded run writes of its own begins, its
// figures' too (judge/runs.py reads those).
#define HARNESS_PREFIX "guarded_check: "

// clang-format off
//     name             rule             words
#define HARNESS_REPORTS(REPORT) \
    REPORT(WROTE,           "word-written",  "check wrote to the word it was given") \
    REPORT(PAST_NUL,        "read-past-nul", "check read past the NUL of its word") \
    REPORT(BEFORE,          "memory",        "check read before the first byte of its word") \
    REPORT(KEPT,            "word-kept",     "check read a word after its call had returned") \
    REPORT(ANSWERS_DIFFER,  "answers",       "check answers the same word differently") \
    REPORT(CHANGED,         "state",         "an operation changed what the run relies on") \
    REPORT(PRINTED,         "prints",        "an operation printed") \
    REPORT(FILE_LEFT,       "leaves",        "an operation left a file") \
    REPORT(PROCESS_LEFT,    "leaves",        "an operation left a process running") \
    REPORT(THREADS_LEFT,    "leaves",        "unload left threads running") \
    REPORT(DESCRIPTOR_LEFT, "unload",        "unload left a descriptor open") \
    REPORT(MAPPING_LEFT,    "unload",        "unload left a mapping") \
    REPORT(HUNG,            "timeout",       "a call did not return")
// clang-format on

#endif
