// Time records and the formatting of times for display.
#include "reader_support.h"

#include <gtest/gtest.h>

using namespace readertest;

namespace {

// The reader's clock, statistics and unit.
std::string dumpClock(const TDF& reader)
{
    // Marks a value whose has_ flag is false. Without the mark, a time of 0 that was read would
    // look the same as the initial 0.
    auto flag = [](bool set) { return set ? "" : "(unset)"; };
    return "time=" + std::to_string(reader.time_) + " step=" + std::to_string(reader.time_step_)
        + " first=" + std::to_string(reader.first_time_) + flag(reader.has_first_time_)
        + " min=" + std::to_string(reader.min_time_) + flag(reader.has_min_time_)
        + " min_step=" + std::to_string(reader.min_time_step_) + flag(reader.has_min_time_step_)
        + " heap=" + std::to_string(reader.heap_size_) + " max_heap=" + std::to_string(reader.max_heap_size_)
        + flag(reader.has_heap_size_) + " unit=" + std::to_string(reader.time_unit_) + " "
        + quoted(reader.time_unit_name_);
}

// The smallest step starts at 2^64 - 1, so the first step read can replace it. The rows below keep
// pointers into this string, so it must be defined before them and must not change. The final null
// is a missing unit name, as opposed to a quoted text.
const std::string INITIAL = "time=0 step=0 first=0(unset) min=0(unset) min_step=18446744073709551615(unset) "
                            "heap=0 max_heap=0(unset) unit=0 null";

struct ClockRow {
    const char* name;
    const char* trace;
    const char* reports;
    const char* clock;
};

// Two numbers one space apart are the high and low 32 bits: TS 2 3 gives 2 * 4294967296 + 3 =
// 8589934595. A number alone is the whole value, and with two spaces between them the second is
// not read. If the low half is malformed, the error is reported and the first number is kept as
// the value. A TU without a quoted text forgets the earlier unit, while one with an unknown text
// keeps the text with unit 0.
const ClockRow CLOCK_ROWS[] = {
    { "Nothing", "", "", INITIAL.c_str() },
    { "UnitMicroseconds", "TU \"us\"\n", "",
        "time=0 step=0 first=0(unset) min=0(unset) min_step=18446744073709551615(unset) heap=0 "
        "max_heap=0(unset) "
        "unit=5 \"us\"" },
    { "UnitIsCaseSensitive", "TU \"US\"\n", "",
        "time=0 step=0 first=0(unset) min=0(unset) min_step=18446744073709551615(unset) heap=0 "
        "max_heap=0(unset) "
        "unit=0 \"US\"" },
    { "UnknownUnitKeepsText", "TU \"us\"\nTU \"sec\"\n", "",
        "time=0 step=0 first=0(unset) min=0(unset) min_step=18446744073709551615(unset) heap=0 "
        "max_heap=0(unset) "
        "unit=0 \"sec\"" },
    { "UnitMissing", "TU \"h\"\nTU h\n", "t.tdf:2:Can't read time unit.\n", INITIAL.c_str() },
    { "TimeTwice", "TM 5\nTM 3\nTM 4\n", "",
        "time=4 step=0 first=5 min=3 min_step=18446744073709551615(unset) heap=0 max_heap=0(unset) unit=0 "
        "null" },
    { "TimeHighAndLowHalves", "TM 1 0\n", "",
        "time=4294967296 step=0 first=4294967296 min=4294967296 min_step=18446744073709551615(unset) heap=0 "
        "max_heap=0(unset) unit=0 null" },
    { "LowHalfOnlyAfterOneSpace", "TM 1  0\n", "",
        "time=1 step=0 first=1 min=1 min_step=18446744073709551615(unset) heap=0 max_heap=0(unset) unit=0 "
        "null" },
    { "HexadecimalHalves", "TM 0ffh hff\n", "",
        "time=1095216660735 step=0 first=1095216660735 min=1095216660735 "
        "min_step=18446744073709551615(unset) heap=0 "
        "max_heap=0(unset) unit=0 null" },
    { "MalformedLowHalf", "TM 1 ff\n", "t.tdf:1:hexadecimal number must be terminated by 'h'\n",
        "time=1 step=0 first=1 min=1 min_step=18446744073709551615(unset) heap=0 max_heap=0(unset) unit=0 "
        "null" },
    { "TimeMissing", "TM\nTM x\n", "t.tdf:1:can't read time.\nt.tdf:2:can't read time.\n", INITIAL.c_str() },
    { "StepZero", "TS 0\n", "",
        "time=0 step=0 first=0(unset) min=0(unset) min_step=0 heap=0 max_heap=0(unset) unit=0 null" },
    { "StepKeepsSmallest", "TS 5\nTS 7\n", "",
        "time=0 step=7 first=0(unset) min=0(unset) min_step=5 heap=0 max_heap=0(unset) unit=0 null" },
    { "StepHalves", "TS 2 3\n", "",
        "time=0 step=8589934595 first=0(unset) min=0(unset) min_step=8589934595 heap=0 max_heap=0(unset) "
        "unit=0 null" },
    { "StepMissing", "TS \"1\"\n", "t.tdf:1:can't read time step.\n", INITIAL.c_str() },
    { "HeapKeepsLargest", "HS 100\nHS 50\n", "",
        "time=0 step=0 first=0(unset) min=0(unset) min_step=18446744073709551615(unset) heap=50 max_heap=100 "
        "unit=0 "
        "null" },
    { "HeapZeroIsSeen", "HS 0\n", "",
        "time=0 step=0 first=0(unset) min=0(unset) min_step=18446744073709551615(unset) heap=0 max_heap=0 "
        "unit=0 null" },
    { "HeapHalves", "HS 1 1\n", "",
        "time=0 step=0 first=0(unset) min=0(unset) min_step=18446744073709551615(unset) heap=4294967297 "
        "max_heap=4294967297 unit=0 null" },
    { "HeapMissing", "HS\n", "t.tdf:1:can't read heap size.\n", INITIAL.c_str() },
};

class TimeRecordTest : public ::testing::TestWithParam<ClockRow> { };

// Each row starts with a fresh harness, since the first, smallest and largest values build up over
// a trace and would carry over to the next row.
TEST_P(TimeRecordTest, MovesClockAndStatistics)
{
    const ClockRow& row = GetParam();
    ReaderHarness harness;
    harness.feed(row.trace);
    EXPECT_EQ(harness.reports(), row.reports);
    EXPECT_EQ(dumpClock(harness.reader), row.clock);
}

INSTANTIATE_TEST_SUITE_P(Records, TimeRecordTest, ::testing::ValuesIn(CLOCK_ROWS),
    [](const ::testing::TestParamInfo<ClockRow>& info) { return info.param.name; });

// The keywords must stand in the order of the enumerators, which run without gaps from HOUR = 1.
// So "us" at index 4 is unit 5, the value the UnitMicroseconds row expects.
TEST(TimeUnitTest, EveryKeyword)
{
    const char* const keywords[] = { "h", "mn", "s", "ms", "us", "ns", "ps" };
    ReaderHarness harness;
    for (int unit = HOUR; unit <= PICOSECOND; ++unit) {
        // One harness serves the whole loop, so each TU also has to replace the unit set before
        // it.
        harness.feed("TU \"" + std::string(keywords[unit - 1]) + "\"\n");
        EXPECT_EQ(harness.reader.time_unit_, unit) << keywords[unit - 1];
    }
    EXPECT_EQ(harness.reports(), "");
}

struct FormatRow {
    const char* name;
    const char* format;
    unsigned long long time;
    // The unit in which the time is counted, not the one to be shown.
    TDFTimeUnitType unit;
    const char* expected;
};

// Each directive takes the whole units of what is left, and the first takes the larger units too:
// 1234567 ns is 1 ms, then 234 us, then 567 ns, and 2 hours as %s is 7200. A zero component is
// dropped along with the text after it, unless it is written with %0 or is %p; if nothing else
// remains, the last one is shown, as in "0ms". White space at both ends is trimmed. An empty
// format or no unit gives the plain number.
const FormatRow FORMAT_ROWS[] = {
    { "MinuteAndSecond", "%Hh %Mmn %ss %mms", 61, SECOND, "1mn 1s" },
    { "HourDropsZeroTails", "%Hh %Mmn %ss %mms", 3600, SECOND, "1h" },
    { "AllZeroKeepsLastText", "%Hh %Mmn %ss %mms", 0, SECOND, "0ms" },
    { "ForcedZero", "%0Hh %Mmn", 60, SECOND, "0h 1mn" },
    { "ForcedZeroInMiddle", "%Hh %0Mmn %ss", 3601, SECOND, "1h 0mn 1s" },
    { "RawValue", "%v us", 12, MILLISECOND, "12 us" },
    { "SecondsTakeLargerUnits", "%s", 2, HOUR, "7200" },
    { "MillisecondsAndRest", "%ss %mms", 1500, MILLISECOND, "1s 500ms" },
    { "Picoseconds", "%p", 2, NANOSECOND, "2000" },
    { "PicosecondsAlwaysShown", "%nns %pps", 2, NANOSECOND, "2ns 0ps" },
    { "MicrosecondsLeft", "%mms %uus %nns", 1234567, NANOSECOND, "1ms 234us 567ns" },
    { "PercentLiteral", "%s%%", 5, SECOND, "5%" },
    { "OtherDirectiveCharacter", "%s%x", 5, SECOND, "5x" },
    { "TrailingPercent", "%s%", 5, SECOND, "5%" },
    { "TrailingForcedZero", "%ss %0", 5, SECOND, "5s %" },
    { "SingleSuppressedComponent", "%Hh", 59, SECOND, "0h" },
    { "LiteralOnly", "time", 5, SECOND, "time" },
    { "WhiteSpaceOnlyResult", "  ", 5, SECOND, "" },
    { "Trimmed", "  %ss  ", 5, SECOND, "5s" },
    { "EmptyFormat", "", 61, SECOND, "61" },
    { "NoUnit", "%ss", 61, NO_UNIT, "61" },
    { "PicosecondUnit", "%nns %pps", 1500, PICOSECOND, "1ns 500ps" },
};

class TimeFormatTest : public ::testing::TestWithParam<FormatRow> { };

TEST_P(TimeFormatTest, Formats)
{
    const FormatRow& row = GetParam();
    EXPECT_EQ(TDFTime2StringFormat(row.format, row.time, row.unit).toStdString(), row.expected);
}

INSTANTIATE_TEST_SUITE_P(Formats, TimeFormatTest, ::testing::ValuesIn(FORMAT_ROWS),
    [](const ::testing::TestParamInfo<FormatRow>& info) { return info.param.name; });

// ~0ULL is the largest 64-bit value and would come out as -1 if it were treated as signed. Unit 8
// is one past PICOSECOND, and a unit outside the known range falls back to the plain number
// despite the format.
TEST(TimeFormatPlainTest, DecimalWithoutSeparators)
{
    EXPECT_EQ(TDFTime2String(0), QString("0"));
    EXPECT_EQ(TDFTime2String(1234567), QString("1234567"));
    EXPECT_EQ(TDFTime2String(~0ULL), QString("18446744073709551615"));
    EXPECT_EQ(TDFTime2StringFormat("%ss", 5, static_cast<TDFTimeUnitType>(8)), QString("5"));
}

struct StrTimeRow {
    const char* name;
    const char* trace;
    const char* format; // null: none set
    unsigned long long time;
    const char* expected;
};

// The format is used when it is not empty and the unit is known: 75 s gives "1mn 15s". Otherwise
// the number is followed by the unit's text, even an unknown one such as "US", or stands alone if
// no unit was read.
const StrTimeRow STR_TIME_ROWS[] = {
    { "NoUnit", "", nullptr, 12, "12" },
    { "UnitNameWithoutFormat", "TU \"us\"\n", nullptr, 12, "12 us" },
    { "UnknownUnitName", "TU \"sec\"\n", nullptr, 12, "12 sec" },
    { "FormatWithUnit", "TU \"s\"\n", "%Mmn %ss", 75, "1mn 15s" },
    { "FormatWithUnknownUnit", "TU \"US\"\n", "%ss", 12, "12 US" },
    { "FormatWithoutUnit", "", "%ss", 12, "12" },
    { "EmptyFormatWithUnit", "TU \"ms\"\n", "", 12, "12 ms" },
};

class StrTimeTest : public ::testing::TestWithParam<StrTimeRow> { };

TEST_P(StrTimeTest, FormatsWithReaderUnit)
{
    const StrTimeRow& row = GetParam();
    ReaderHarness harness;
    harness.feed(row.trace);
    // A null format leaves the reader's initial one in place, which is a different case from
    // setting an empty format.
    if (row.format)
        harness.reader.setTimeFormat(row.format);
    EXPECT_EQ(harness.reader.strTime(row.time).toStdString(), row.expected);
}

INSTANTIATE_TEST_SUITE_P(Units, StrTimeTest, ::testing::ValuesIn(STR_TIME_ROWS),
    [](const ::testing::TestParamInfo<StrTimeRow>& info) { return info.param.name; });

// The format is a setting of the reader and outlives the reset, but the unit belongs to the trace
// and does not. With the unit gone, strTime gives "3" and not "3s", so the format has to be
// checked through its field.
TEST(TimeFormatPlainTest, FormatSurvivesReset)
{
    ReaderHarness harness;
    harness.reader.setTimeFormat("%ss");
    harness.feed("TU \"s\"\nTM 3\n");
    harness.reader.reset(true);
    EXPECT_EQ(harness.reader.time_format_, QString("%ss"));
    EXPECT_EQ(harness.reader.strTime(3).toStdString(), "3");
}

} // namespace
